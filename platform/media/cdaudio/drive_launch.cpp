#include "platform/media/cdaudio/drive_launch.h"

#include "platform/base/path.h"
#include "platform/desktop/launch.h"
#include "platform/desktop/library.h"
#include "platform/desktop/socket.h"

#include <fcntl.h>
#include <sys/file.h>

namespace cdaudio {

UniqueFd ConnectToDrive(const std::string& drivePath)
{
    const std::string name = "drive-" + std::to_string(std::hash<std::string>{}(drivePath));
    const std::string socketPath = JoinPath(desktop::GetRuntimeFolder(), name);
    // Two openers at the same moment must not start a process each.
    const UniqueFd lock(open((socketPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (TEMP_FAILURE_RETRY(flock(lock.Get(), LOCK_EX)) != 0)
        return {};
    if (UniqueFd connection = desktop::Connect(name))
        return connection;

    // The process inherits the socket with our connection waiting, so there is no start-up to wait out.
    unlink(socketPath.c_str());
    const UniqueFd listener = desktop::Listen(name);
    UniqueFd connection = desktop::Connect(name);
    if (!connection ||
        !desktop::Launch({JoinPath(desktop::GetLibraryFolder(), "qvcddrive"), drivePath}, listener))
        return {};
    return connection;
}

} // namespace cdaudio
