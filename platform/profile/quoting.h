#pragma once

#include <string>
#include <string_view>

// A name or value that would not read back as it is stands in double quotes. Inside them a backslash
// escapes a line end, a quote or a backslash.
namespace ini {

// Quotes the text when it needs that, or holds one of the `reserved` characters.
std::string Quote(std::string_view text, std::string_view reserved = {});
// The length of the quoted string that the text begins with, or 0.
std::size_t QuotedLength(std::string_view text);
// The trimmed text; what the quotes hold when it is one quoted string.
std::string Unquote(std::string_view text);

} // namespace ini
