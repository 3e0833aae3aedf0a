#pragma once

#include "platform/base/unique_fd.h"

#include <string>

namespace cdaudio {

// A connection to the drive's process, which is started if there is none.
UniqueFd ConnectToDrive(const std::string& drivePath);

} // namespace cdaudio
