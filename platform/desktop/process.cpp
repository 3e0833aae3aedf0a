#include "platform/base/path.h"
#include "platform/desktop/shared_segment.h"

#include <fcntl.h>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

// A process's token is the number of a byte that it keeps locked in one common file. The kernel
// drops the lock however the process ends, and anybody can ask whether it is still there.
namespace desktop {
namespace {

constexpr ProcessToken kHighestToken = 0x7FFFFFFF;
constexpr int kTokenAttempts = 8;

bool MakePrivateFolder(const std::string& path)
{
    mkdir(path.c_str(), S_IRWXU);
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid())
        return false;
    return (status.st_mode & ACCESSPERMS) == S_IRWXU || chmod(path.c_str(), S_IRWXU) == 0;
}

struct flock ByteOf(ProcessToken token)
{
    return {.l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = token, .l_len = 1};
}

struct Presence {
    // Never closed, as that would drop the lock.
    int file = -1;
    ProcessToken token = 0;

    void TakeToken()
    {
        std::random_device random;
        for (int attempt = 0; attempt < kTokenAttempts; ++attempt) {
            token = random() % kHighestToken + 1;
            if (auto byte = ByteOf(token); fcntl(file, F_SETLK, &byte) == 0)
                return;
        }
    }
};

Presence& GetPresence()
{
    static Presence presence = [] {
        Presence joined;
        if (const std::string folder = GetRuntimeFolder(); !folder.empty())
            joined.file = open(JoinPath(folder, "processes").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        joined.TakeToken();
        pthread_atfork(nullptr, nullptr, [] { GetPresence().TakeToken(); });
        return joined;
    }();
    return presence;
}

} // namespace

std::string GetRuntimeFolder()
{
    if (const char* base = getenv("XDG_RUNTIME_DIR"); base && base[0] == '/') {
        if (std::string folder = JoinPath(base, "trivane"); MakePrivateFolder(folder))
            return folder;
    }
    const char* base = getenv("TMPDIR");
    std::string folder =
        JoinPath(base && base[0] == '/' ? base : "/tmp", "trivane-" + std::to_string(geteuid()));
    return MakePrivateFolder(folder) ? folder : std::string();
}

ProcessToken ThisProcess()
{
    return GetPresence().token;
}

bool IsAlive(ProcessToken process)
{
    if (process == 0 || process == ThisProcess())
        return process != 0;
    auto byte = ByteOf(process);
    return fcntl(GetPresence().file, F_GETLK, &byte) == 0 && byte.l_type != F_UNLCK;
}

} // namespace desktop
