#pragma once

#include "platform/base/unique_fd.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A profile as a file: read without a lock, and only ever replaced whole.
namespace ini {

// Tells one state of a file from the next; all zero for a missing file.
struct FileStamp {
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::chrono::nanoseconds changed{};

    static FileStamp Of(const std::string& path);
    // The file clock is coarse: a change that follows closely on another may leave the same stamp.
    bool IsSettled() const;
    bool operator==(const FileStamp&) const = default;
};

// A missing file is empty. Nothing when there is one that cannot be read.
std::optional<std::string> ReadFile(const std::string& path);

// The right to replace a file, held by one process at a time. It is not to be had in a read-only
// folder, nor from a holder that has frozen.
class WriteLock {
public:
    explicit WriteLock(const std::string& path);

    // Leaves the old file or the new one, whenever the process or the machine dies.
    bool Replace(std::string_view text) const;

private:
    std::string m_path;
    UniqueFd m_lock;
};

// Removes the drafts that writers of the folder's profiles left when they were killed. A draft that
// a live writer holds stays.
void RemoveDeadDrafts(const std::string& folder);

} // namespace ini
