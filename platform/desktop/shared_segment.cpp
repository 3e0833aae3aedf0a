#include "platform/desktop/shared_segment.h"

#include "platform/base/path.h"
#include "platform/base/unique_fd.h"

#include <atomic>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <thread>

using namespace std::chrono_literals;

namespace desktop {
namespace {

// The lock is held for microseconds. Whoever keeps it this long has frozen, and loses it.
constexpr auto kFrozenAfter = 2s;
constexpr auto kLockRetry = 200us;

struct alignas(std::max_align_t) Header {
    // 0 when free, else the holder's token above a number that tells its holdings apart.
    std::atomic<std::uint64_t> holding;
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

bool LockFile(const UniqueFd& file, int command, short type)
{
    struct flock range = {.l_type = type, .l_whence = SEEK_SET};
    return TEMP_FAILURE_RETRY(fcntl(file.Get(), command, &range)) == 0;
}

// Every user keeps a read lock on the file, so one that gets the write lock is the first.
UniqueFd JoinFile(std::string_view name, std::size_t size)
{
    const std::string folder = GetRuntimeFolder();
    if (folder.empty())
        return {};
    UniqueFd file(open(JoinPath(folder, name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!file || (LockFile(file, F_OFD_SETLK, F_WRLCK) && ftruncate(file.Get(), 0) != 0))
        return {};
    if (!LockFile(file, F_OFD_SETLKW, F_RDLCK) ||
        posix_fallocate(file.Get(), 0, static_cast<off_t>(size)) != 0)
        return {};
    return file;
}

struct Unmapper {
    std::size_t size;
    void operator()(void* memory) const { munmap(memory, size); }
};
using Mapping = std::unique_ptr<void, Unmapper>;

// Null when it cannot be had.
Mapping Map(std::size_t size, int flags, int fd = -1)
{
    void* const memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, fd, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    return Mapping(memory, Unmapper{size});
}

} // namespace

struct SharedSegment::State {
    UniqueFd file;
    Mapping memory;
    std::atomic<std::uint32_t> holdings = 0;

    std::atomic<std::uint64_t>& Holding() const { return static_cast<Header*>(memory.get())->holding; }
};

SharedSegment::SharedSegment(std::string_view name, std::size_t size) : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    const std::size_t whole = sizeof(Header) + size;
    state.file = JoinFile(name, whole);
    if (state.file)
        state.memory = Map(whole, MAP_SHARED, state.file.Get());
    if (!state.memory) {
        state.file.Reset();
        state.memory = Map(whole, MAP_PRIVATE | MAP_ANONYMOUS);
    }
    if (!state.memory)
        throw std::bad_alloc();
}

SharedSegment::~SharedSegment() = default;

void* SharedSegment::Data() const
{
    return static_cast<Header*>(m_state->memory.get()) + 1;
}

void SharedSegment::lock()
{
    const std::uint64_t mine = std::uint64_t{ThisProcess()} << 32 | ++m_state->holdings;
    std::uint64_t watched = 0;
    std::chrono::steady_clock::time_point watchedSince;
    for (std::uint64_t found = 0; !m_state->Holding().compare_exchange_strong(found, mine);) {
        const auto now = std::chrono::steady_clock::now();
        if (std::exchange(watched, found) != found)
            watchedSince = now;
        // Otherwise the next round takes the lock from the holder that was found.
        if (IsAlive(static_cast<ProcessToken>(found >> 32)) && now - watchedSince < kFrozenAfter) {
            std::this_thread::sleep_for(kLockRetry);
            found = 0;
        }
    }
}

void SharedSegment::unlock()
{
    if (std::uint64_t found = m_state->Holding(); found >> 32 == ThisProcess())
        m_state->Holding().compare_exchange_strong(found, 0);
}

} // namespace desktop
