#pragma once

#include <string>
#include <string_view>

// The file-name part of a path: "Song.wav" of "/music/Song.wav".
std::string GetFileTitle(std::string_view path);
// The file title up to its last ".".
std::string GetFileStem(std::string_view path);
// What follows the file title's last ".", or nothing.
std::string GetFileExtension(std::string_view path);
// The folder that holds the file: "/music", or "/" for a file at the root.
std::string GetFolder(std::string_view path);
std::string JoinPath(std::string_view folder, std::string_view name);
