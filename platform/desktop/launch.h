#pragma once

#include "platform/base/unique_fd.h"

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Starts a program, never through a shell, and does not watch it. The first argument names it; one
// without a "/" is looked for on PATH. False when it could not be started. Its standard input
// is `input`, or empty.
bool Launch(const std::vector<std::string>& arguments, const UniqueFd& input = {});

// The words of a configured command. One that names an existing file as a whole is one word; any
// other is split at blanks outside double quotes.
std::vector<std::string> SplitCommand(std::string_view command);

} // namespace desktop
