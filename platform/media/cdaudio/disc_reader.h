#pragma once

#include "platform/base/unique_fd.h"
#include "platform/media/cdaudio/mechanism.h"
#include "platform/media/cdaudio/route.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace cdaudio {

// Works a drive's mechanism on a thread of its own: watches the tray and reads ahead along a route.
// No member waits for the mechanism, and each may be called on any thread; m_mutex guards all
// data and is never held while the mechanism works. With nothing to read, the thread sleeps until a
// member wants it or the mechanism signals a change.
class DiscReader {
public:
    static constexpr int kAttemptsPerSector = 3;

    // `onChange` runs on the reader's thread when the contents have changed.
    DiscReader(std::unique_ptr<Mechanism> mechanism, std::function<void()> onChange);
    ~DiscReader();

    // Nothing until the first look has ended.
    std::optional<Contents> GetContents() const;
    void MoveTray(bool open);

    // Drops what was read so far. An empty route lets the drive rest.
    void Follow(Route route);
    // The route's next bytes, as many as are at hand. A sector that cannot be read is silence.
    std::size_t Take(std::span<std::byte> sound);
    bool IsAllTaken() const;

private:
    using Clock = std::chrono::steady_clock;
    using Lock = std::unique_lock<std::mutex>;

    void Run();
    void Wake();
    void AwaitChange(Lock& lock);
    void Look(Lock& lock);
    void ReadAhead(Lock& lock);
    void ReadOrSkip(Sector start, std::span<std::byte> sound, std::uint64_t routeSerial);
    bool IsFollowing(std::uint64_t routeSerial) const;
    bool WantsSound() const;

    const std::unique_ptr<Mechanism> m_mechanism;
    const std::function<void()> m_onChange;

    const UniqueFd m_wake;

    mutable std::mutex m_mutex;
    std::optional<Contents> m_contents;
    std::optional<bool> m_trayRequest;
    // By the mechanism's signal, and when its patience runs out.
    bool m_lookDue = true;
    std::optional<Clock::time_point> m_nextLook;
    Route m_route;
    std::uint64_t m_routeSerial = 0;
    Sector m_sectorsRead = 0;
    std::deque<std::vector<std::byte>> m_blocks;
    std::size_t m_takenOfFirstBlock = 0;
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace cdaudio
