#pragma once

#include <cstdint>
#include <string>

// Both are about the file system that holds an existing file.

// 0 when it cannot be asked.
std::uint64_t GetFreeSpace(const std::string& path);
std::string GetMountPoint(const std::string& path);

// The share of the free space at the start that has gone since, from 0 to 100.
int GetPercentUsed(std::uint64_t freeAtStart, std::uint64_t freeNow);
