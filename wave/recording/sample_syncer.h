#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Makes a growing file's samples durable on a thread of its own, and only once they are, has the
// sizes that count them written. So the sizes on disk never count a sample that a power cut could
// take, and the thread that writes the samples never waits for the disk.
//
// Threads: Request and Stop are called on the owner's thread. `sync` and `writeSizes` run on the
// syncer's thread, one after the other; they must touch only what the owner leaves alone until Stop
// has returned. m_mutex guards the request, the failure and the quit flag, and is never held while
// the disk works.
class SampleSyncer {
public:
    // True when everything written so far is on the disk.
    using Sync = std::function<bool()>;
    using WriteSizes = std::function<void(std::uint64_t dataSize)>;

    SampleSyncer(Sync sync, WriteSizes writeSizes);
    SampleSyncer(const SampleSyncer&) = delete;
    ~SampleSyncer() { Stop(); }

    // The samples up to `dataSize` have been written. Requests that come while a sync runs are
    // merged into the next one.
    void Request(std::uint64_t dataSize);
    // Waits for a sync that runs, drops one that is due, and ends the thread. False when a sync
    // failed: the disk may have lost samples that a write took.
    bool Stop();

private:
    using Lock = std::unique_lock<std::mutex>;

    void Run();

    const Sync m_sync;
    const WriteSizes m_writeSizes;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<std::uint64_t> m_due;
    bool m_failed = false;
    bool m_quit = false;
    // Last, so that the rest is there for the thread.
    std::thread m_thread;
};
