/*
 * Reads profiles and replaces them whole while other processes may do the same. A writer
 * constructs a WriteLock and calls Replace, which fills a draft beside the file and renames it
 * into place, so that a reader finds either the old text or the new. FileStamp shows whether a
 * file has changed, to callers that want to spare a read and to writers waiting for the lock.
 * RemoveDeadDrafts clears up after killed writers, and takes the writers' locks to learn that none
 * is at work.
 */
#include "platform/profile/profile_file.h"

#include "platform/base/path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace ini {
namespace {

constexpr auto kFileClockStep = 50ms;
constexpr auto kLockPatience = 5s;
constexpr auto kLockRetry = 1ms;
constexpr int kMostLinks = 40;

constexpr const char* kDraftSuffix = ".new";
constexpr std::string_view kProfileExtension = ".ini";

std::string HiddenSibling(const std::string& path, const char* suffix)
{
    return JoinPath(GetFolder(path), '.' + GetFileTitle(path) + suffix);
}

// Writers of a file under any of its names agree on nothing but this file's lock.
UniqueFd OpenLock(const std::string& path)
{
    // The profile cannot carry the lock itself: Replace puts a new file in its place, and a lock
    // on the old one would not hold back those who open the new one.
    return UniqueFd(open(HiddenSibling(path, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
}

// Also where the last link names a file that does not exist yet.
std::string FollowLinks(std::filesystem::path path)
{
    // Renaming a draft onto a link would replace the link, not the file it leads to. A relative
    // target counts from the link's own folder, while an absolute one replaces the whole path. The
    // limit ends a ring of links.
    for (int i = 0; i < kMostLinks; ++i) {
        std::error_code noLink;
        const auto target = std::filesystem::read_symlink(path, noLink);
        if (noLink)
            break;
        path = path.parent_path() / target;
    }
    return path;
}

// Waits for as long as the other writers get somewhere.
bool WaitForLock(int lock, const std::string& path)
{
    FileStamp seen;
    auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    while (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return false;
        const auto now = std::chrono::steady_clock::now();
        // A new stamp means that another writer has finished, so the five seconds start again.
        if (const FileStamp stamp = FileStamp::Of(path); std::exchange(seen, stamp) != stamp)
            deadline = now + kLockPatience;
        if (now > deadline)
            return false;
        std::this_thread::sleep_for(kLockRetry);
    }
    return true;
}

bool WriteAll(int file, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = TEMP_FAILURE_RETRY(write(file, text.data(), text.size()));
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncFolder(const std::string& path)
{
    // The new name is sure to survive a power cut only once the folder is on disk as well. Failure
    // is ignored, as the file is already replaced.
    if (const UniqueFd folder{open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)})
        fsync(folder.Get());
}

} // namespace

FileStamp FileStamp::Of(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return {};
    return {status.st_ino, status.st_size, status.st_ctim.tv_sec * 1s + status.st_ctim.tv_nsec * 1ns};
}

bool FileStamp::IsSettled() const
{
    // File times come from a clock that moves in steps, so two changes within one step can carry
    // the same time. A stamp this fresh could hide a later change of the same size.
    return std::chrono::abs(std::chrono::system_clock::now().time_since_epoch() - changed) > kFileClockStep;
}

std::optional<std::string> ReadFile(const std::string& path)
{
    const UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // A missing file reads as empty, so that it can be created. Other failures stay distinct,
    // since a caller that took them for empty would write over what the file holds.
    if (!file)
        return errno == ENOENT ? std::optional<std::string>("") : std::nullopt;
    std::string text;
    char block[16384];
    while (const ssize_t count = TEMP_FAILURE_RETRY(read(file.Get(), block, sizeof block))) {
        if (count < 0)
            return std::nullopt;
        text.append(block, static_cast<std::size_t>(count));
    }
    return text;
}

WriteLock::WriteLock(const std::string& path) : m_path(FollowLinks(path)), m_lock(OpenLock(path))
{
    // An empty m_lock stands for a lock that was not obtained, and makes Replace refuse.
    if (m_lock && !WaitForLock(m_lock.Get(), m_path))
        m_lock.Reset();
}

bool WriteLock::Replace(std::string_view text) const
{
    struct stat old;
    const bool exists = stat(m_path.c_str(), &old) == 0;
    // A rename needs write access to the folder only, so a read-only profile would be replaced
    // without this check.
    if (!m_lock || (exists && (!S_ISREG(old.st_mode) || access(m_path.c_str(), W_OK) != 0)))
        return false;

    // The name is always the same, so writers that were killed leave no pile of drafts.
    const std::string draft = HiddenSibling(m_path, kDraftSuffix);
    unlink(draft.c_str());
    const UniqueFd file(open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file)
        return false;
    // The mode given to open is cut by the umask; this one is not.
    if (exists)
        fchmod(file.Get(), old.st_mode & ACCESSPERMS);
    // The order matters: renamed before its data is on disk, the draft could leave an empty
    // profile after a power cut. Until the rename succeeds the old file is untouched.
    if (!WriteAll(file.Get(), text) || fsync(file.Get()) != 0 || rename(draft.c_str(), m_path.c_str()) != 0) {
        unlink(draft.c_str());
        return false;
    }
    SyncFolder(GetFolder(m_path));
    return true;
}

void RemoveDeadDrafts(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Listed beforehand, because the loop below creates lock files and deletes drafts in this same
    // folder.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename());
    for (const std::string& name : names) {
        if (!name.starts_with('.') || !name.ends_with(kDraftSuffix))
            continue;
        // Takes off the leading dot and the suffix: ".kdwin.ini.new" has 14 characters, and the 9
        // from the second on are "kdwin.ini".
        const std::string_view file =
            std::string_view(name).substr(1, name.size() - 1 - strlen(kDraftSuffix));
        if (!file.ends_with(kProfileExtension))
            continue;
        const std::string draft = JoinPath(folder, name);
        // The file is written under its own name, and through any link of the folder that leads to it.
        std::vector<std::string> writers{JoinPath(folder, file)};
        for (const std::string& other : names) {
            const std::string link = JoinPath(folder, other);
            if (fs::is_symlink(link, error) &&
                fs::equivalent(HiddenSibling(FollowLinks(link), kDraftSuffix), draft, error))
                writers.push_back(link);
        }
        // Held until the draft is gone, so that no writer can start on it in between. One busy
        // lock leaves this list shorter than `writers`, and the draft stays.
        std::vector<UniqueFd> locks;
        for (const std::string& writer : writers) {
            UniqueFd lock = OpenLock(writer);
            if (!lock || flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
                break;
            locks.push_back(std::move(lock));
        }
        // With none of them writing, the draft is what a killed one left.
        if (locks.size() == writers.size())
            unlink(draft.c_str());
    }
}

} // namespace ini
