/*
 * Keeps a queue of sound and the latest contents of a drive at hand while its mechanism works.
 * Callers change the shared state under the mutex and write to an eventfd; the loop in Run then
 * looks, reads or sleeps. Looks and reads let go of the lock, so each checks afterwards whether a
 * caller has asked for something else meanwhile.
 */
#include "platform/media/cdaudio/disc_reader.h"

#include <algorithm>
#include <poll.h>
#include <sys/eventfd.h>
#include <utility>

namespace cdaudio {
namespace {

// At 75 sectors a second a block is a third of a second, and twelve blocks are 300 sectors.
constexpr Sector kSectorsPerBlock = 25;
// Four seconds.
constexpr std::size_t kBlocksAhead = 12;

} // namespace

DiscReader::DiscReader(std::unique_ptr<Mechanism> mechanism, std::function<void()> onChange)
    : m_mechanism(std::move(mechanism)), m_onChange(std::move(onChange)),
      m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_thread([this] { Run(); })
{
}

DiscReader::~DiscReader()
{
    Lock lock(m_mutex);
    m_quit = true;
    Wake();
    // Run needs the mutex to see m_quit, so joining with it held would never end.
    lock.unlock();
    m_thread.join();
}

std::optional<Contents> DiscReader::GetContents() const
{
    const Lock lock(m_mutex);
    return m_contents;
}

void DiscReader::MoveTray(bool open)
{
    const Lock lock(m_mutex);
    m_trayRequest = open;
    // Callers see the tray open, or closed with no disc known yet, before the mechanism has moved.
    // Closing a tray that is not known to be open keeps the contents.
    if (open || (m_contents && m_contents->trayOpen))
        m_contents = Contents{open};
    Wake();
}

void DiscReader::Follow(Route route)
{
    const Lock lock(m_mutex);
    m_route = std::move(route);
    // A block still being read for the old route belongs to the old serial, and ReadAhead drops
    // it.
    ++m_routeSerial;
    m_sectorsRead = 0;
    m_blocks.clear();
    m_takenOfFirstBlock = 0;
    Wake();
}

std::size_t DiscReader::Take(std::span<std::byte> sound)
{
    const Lock lock(m_mutex);
    std::size_t taken = 0;
    while (taken < sound.size() && !m_blocks.empty()) {
        const auto rest = std::span(m_blocks.front()).subspan(m_takenOfFirstBlock);
        const std::size_t count = std::min(rest.size(), sound.size() - taken);
        std::ranges::copy(rest.first(count), sound.subspan(taken).begin());
        taken += count;
        m_takenOfFirstBlock += count;
        if (count == rest.size()) {
            m_blocks.pop_front();
            m_takenOfFirstBlock = 0;
            // The thread sleeps when the queue is full, so it must be told of new room.
            Wake();
        }
    }
    return taken;
}

bool DiscReader::IsAllTaken() const
{
    const Lock lock(m_mutex);
    // An empty queue alone may only mean that reading has fallen behind.
    return m_blocks.empty() && m_sectorsRead == m_route.Length();
}

void DiscReader::Run()
{
    Lock lock(m_mutex);
    while (!m_quit) {
        if (m_trayRequest || m_lookDue || (m_nextLook && Clock::now() >= *m_nextLook))
            Look(lock);
        else if (WantsSound())
            ReadAhead(lock);
        else
            AwaitChange(lock);
    }
}

void DiscReader::Wake()
{
    eventfd_write(m_wake.Get(), 1);
}

void DiscReader::AwaitChange(Lock& lock)
{
    // In milliseconds; -1 is for ever.
    int patience = -1;
    if (m_nextLook) {
        // Rounded up, since 0.4 ms cut to 0 would make poll return at once, again and again, until
        // the time came.
        const auto rest = std::chrono::ceil<std::chrono::milliseconds>(*m_nextLook - Clock::now());
        patience = static_cast<int>(std::max<std::int64_t>(rest.count(), 0));
    }
    lock.unlock();
    // A Wake that comes after the unlock is not lost: the eventfd stays readable until it is read
    // below.
    pollfd sources[] = {{m_wake.Get(), POLLIN}, {m_mechanism->GetChangeSignal(), POLLIN}};
    TEMP_FAILURE_RETRY(poll(sources, std::size(sources), patience));
    if (eventfd_t count = 0; sources[0].revents)
        eventfd_read(m_wake.Get(), &count);
    lock.lock();
    m_lookDue = sources[1].revents != 0;
}

void DiscReader::Look(Lock& lock)
{
    const std::optional<bool> trayRequest = std::exchange(m_trayRequest, {});
    lock.unlock();
    if (trayRequest)
        m_mechanism->MoveTray(*trayRequest);
    const Contents contents = m_mechanism->Look();
    lock.lock();
    m_lookDue = false;
    m_nextLook.reset();
    if (const auto patience = m_mechanism->GetLookPatience())
        m_nextLook = Clock::now() + *patience;
    // A tray that is about to move makes this look stale.
    if (m_trayRequest || std::exchange(m_contents, contents) == contents)
        return;
    // Between two discs the mechanism finds none first, so a change is looked at again at once.
    m_lookDue = true;
    // The callback may call the reader's members, which take this mutex.
    lock.unlock();
    m_onChange();
    lock.lock();
}

void DiscReader::ReadAhead(Lock& lock)
{
    const std::uint64_t routeSerial = m_routeSerial;
    const Extent ahead = m_route.Ahead(m_sectorsRead);
    const Sector count = std::min(ahead.Length(), kSectorsPerBlock);
    lock.unlock();
    std::vector<std::byte> block(count * kSectorBytes);
    // Only when the read of the whole block fails are its sectors tried singly. One bad sector
    // among 25 then costs 1 + 24 + 3 reads, 28 in all, if the others succeed at once.
    if (!m_mechanism->Read(ahead.start, block))
        ReadOrSkip(ahead.start, block, routeSerial);
    lock.lock();
    if (routeSerial != m_routeSerial)
        return;
    m_blocks.push_back(std::move(block));
    m_sectorsRead += count;
}

// Sector by sector, so that a scratch costs no more than it covers.
void DiscReader::ReadOrSkip(Sector start, std::span<std::byte> sound, std::uint64_t routeSerial)
{
    for (; !sound.empty() && IsFollowing(routeSerial); ++start, sound = sound.subspan(kSectorBytes)) {
        const auto sector = sound.first(kSectorBytes);
        bool isRead = false;
        for (int attempt = 0; attempt < kAttemptsPerSector && !isRead; ++attempt)
            isRead = m_mechanism->Read(start, sector);
        if (!isRead)
            std::ranges::fill(sector, std::byte{});
    }
}

bool DiscReader::IsFollowing(std::uint64_t routeSerial) const
{
    const Lock lock(m_mutex);
    return routeSerial == m_routeSerial;
}

// The caller must hold the mutex, unlike with IsFollowing, which takes it.
bool DiscReader::WantsSound() const
{
    return m_blocks.size() < kBlocksAhead && m_sectorsRead < m_route.Length();
}

} // namespace cdaudio
