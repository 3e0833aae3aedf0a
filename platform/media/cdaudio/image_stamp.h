#pragma once

#include <string>
#include <sys/stat.h>
#include <tuple>
#include <utility>

namespace cdaudio {

// What tells one version of an image from another without reading it: its sheet and its data file
// by their names, renamed over, rewritten or gone. A file that is not there stamps as nothing.
using FileStamp = std::tuple<ino_t, off_t, time_t, long>;
using ImageStamp = std::pair<FileStamp, FileStamp>;

inline FileStamp StampFile(const std::string& path)
{
    struct stat file {};
    if (stat(path.c_str(), &file) != 0)
        return {};
    return {file.st_ino, file.st_size, file.st_mtim.tv_sec, file.st_mtim.tv_nsec};
}

inline ImageStamp StampImage(const std::string& sheetPath, const std::string& dataPath)
{
    return {StampFile(sheetPath), StampFile(dataPath)};
}

} // namespace cdaudio
