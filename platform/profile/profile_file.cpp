#include "platform/profile/profile_file.h"

#include "platform/base/path.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;

namespace ini {
namespace {

constexpr auto kFileClockStep = 50ms;
constexpr auto kLockPatience = 5s;
constexpr auto kLockRetry = 1ms;
constexpr int kMostLinks = 40;

std::string HiddenSibling(const std::string& path, const char* suffix)
{
    return JoinPath(GetFolder(path), '.' + GetFileTitle(path) + suffix);
}

// Also where the last link names a file that does not exist yet.
std::string FollowLinks(std::filesystem::path path)
{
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
    return std::chrono::abs(std::chrono::system_clock::now().time_since_epoch() - changed) > kFileClockStep;
}

std::optional<std::string> ReadFile(const std::string& path)
{
    const UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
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

WriteLock::WriteLock(const std::string& path)
    : m_path(FollowLinks(path)),
      m_lock(open(HiddenSibling(path, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
    if (m_lock && !WaitForLock(m_lock.Get(), m_path))
        m_lock.Reset();
}

bool WriteLock::Replace(std::string_view text) const
{
    struct stat old;
    const bool exists = stat(m_path.c_str(), &old) == 0;
    if (!m_lock || (exists && (!S_ISREG(old.st_mode) || access(m_path.c_str(), W_OK) != 0)))
        return false;

    // The name is always the same, so writers that were killed leave no pile of drafts.
    const std::string draft = HiddenSibling(m_path, ".new");
    unlink(draft.c_str());
    const UniqueFd file(open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file)
        return false;
    if (exists)
        fchmod(file.Get(), old.st_mode & ACCESSPERMS);
    if (!WriteAll(file.Get(), text) || fsync(file.Get()) != 0 || rename(draft.c_str(), m_path.c_str()) != 0) {
        unlink(draft.c_str());
        return false;
    }
    SyncFolder(GetFolder(m_path));
    return true;
}

} // namespace ini
