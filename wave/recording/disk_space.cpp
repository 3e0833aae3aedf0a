/*
 * Measures the room on the file system that holds a recording, and finds its mount point by
 * climbing folders until the device number changes.
 */
#include "wave/recording/disk_space.h"

#include "platform/base/path.h"

#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

dev_t GetDevice(const std::string& path)
{
    // Zeroed, so a path that cannot be read gives device 0.
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_dev;
}

} // namespace

std::uint64_t GetFreeSpace(const std::string& path)
{
    struct statvfs status {};
    // f_bavail leaves out blocks reserved for the superuser. It is widened before the
    // multiplication.
    return statvfs(path.c_str(), &status) == 0 ? std::uint64_t{status.f_bavail} * status.f_frsize : 0;
}

std::string GetMountPoint(const std::string& path)
{
    std::error_code error;
    const std::string resolved = std::filesystem::canonical(path, error);
    std::string folder = GetFolder(error ? path : resolved);
    while (folder.size() > 1 && GetDevice(GetFolder(folder)) == GetDevice(folder))
        folder = GetFolder(folder);
    return folder;
}

int GetPercentUsed(std::uint64_t freeAtStart, std::uint64_t freeNow)
{
    // The first test also covers a start of 0, which would otherwise be a divisor.
    return freeNow >= freeAtStart ? 0 : static_cast<int>((freeAtStart - freeNow) * 100 / freeAtStart);
}
