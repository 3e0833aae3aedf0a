#include "wave/recording/sample_syncer.h"

#include <utility>

SampleSyncer::SampleSyncer(Sync sync, WriteSizes writeSizes)
    : m_sync(std::move(sync)), m_writeSizes(std::move(writeSizes)), m_thread([this] { Run(); })
{
}

void SampleSyncer::Request(std::uint64_t dataSize)
{
    const Lock lock(m_mutex);
    m_due = dataSize;
    m_wake.notify_one();
}

bool SampleSyncer::Stop()
{
    Lock lock(m_mutex);
    m_quit = true;
    m_wake.notify_one();
    lock.unlock();
    if (m_thread.joinable())
        m_thread.join();
    return !m_failed;
}

void SampleSyncer::Run()
{
    Lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_quit || m_due; });
        if (m_quit)
            return;
        const std::uint64_t dataSize = *std::exchange(m_due, std::nullopt);
        const bool failedBefore = m_failed;
        lock.unlock();
        // After a failed sync, a later one that succeeds no longer vouches for the samples before
        // it, so the sizes stay where they were.
        const bool synced = !failedBefore && m_sync();
        if (synced)
            m_writeSizes(dataSize);
        lock.lock();
        m_failed = !synced;
    }
}
