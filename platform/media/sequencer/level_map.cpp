#include "platform/media/sequencer/level_map.h"

#include "platform/media/sequencer/song_renderer.h"
#include "platform/media/sequencer/synth.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <malloc.h>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sequencer {
namespace {

// A song's levels are found a little at a time, so that one that is left stops soon.
constexpr std::size_t kFramesPerStep = 16 * Limiter::kBlockFrames;
// Below the program's own threads, so that on a busy machine the music plays before this is found.
constexpr int kNiceness = 10;
// Far longer than songs are, and found in some seconds: a file whose events lie hours apart is not
// played through for hours, nor its levels kept. Past this, a seek is turned down as it would be
// before the levels are found.
constexpr Time kLongestFound = std::chrono::minutes(40);

class Finder {
public:
    // At the program's exit, which does not wait for the thread: on a busy machine, where it runs
    // last, the block in hand or a SoundFont being loaded, which the library cannot be told to stop,
    // may take it a long while. It touches nothing that the exit destroys, and ends with the process.
    void Stop()
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
    }

    void Add(std::shared_ptr<LevelMap> map)
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_waiting.push_front(std::move(map));
            if (!m_running) {
                std::thread(&Finder::Run, this).detach();
                m_running = true;
            }
        }
        m_wake.notify_all();
    }

    void WaitUntilIdle()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [&] { return m_waiting.empty() && !m_busy; });
    }

private:
    void Run()
    {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNiceness);
        for (;;) {
            std::shared_ptr<LevelMap> map;
            {
                std::unique_lock lock(m_mutex);
                m_busy = false;
                m_idle.notify_all();
                m_wake.wait(lock, [&] { return m_quit || !m_waiting.empty(); });
                if (m_quit)
                    return;
                map = std::move(m_waiting.front());
                m_waiting.pop_front();
                m_busy = true;
            }
            if (map->IsAbandoned())
                continue;
            // Loaded for each song and let go after it, so that the memory of a second synthesiser is
            // taken only while a song's levels are being found.
            std::unique_ptr<Synth> synth = Synth::Load(map->GetSoundFont());
            if (synth)
                map->FindWith(*synth, m_quit);
            if (m_quit) {
                // Left to the end of the process, which does not wait for it to be freed.
                m_leftAtExit = synth.release();
                return;
            }
            synth.reset();
            malloc_trim(0);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::shared_ptr<LevelMap>> m_waiting;
    bool m_busy = false;
    bool m_running = false;
    std::atomic<bool> m_quit = false;
    Synth* m_leftAtExit = nullptr;
};

// Never destroyed, since the thread may outlive the exit's destructors.
Finder& GetFinder()
{
    static auto* const finder = new Finder;
    static const struct Stopper {
        ~Stopper() { finder->Stop(); }
    } stopper;
    return *finder;
}

} // namespace

std::shared_ptr<LevelMap> LevelMap::Find(std::shared_ptr<const Song> song, std::string soundFont)
{
    auto map = std::make_shared<LevelMap>(std::move(song), std::move(soundFont));
    GetFinder().Add(map);
    return map;
}

LevelMap::LevelMap(std::shared_ptr<const Song> song, std::string soundFont)
    : m_song(std::move(song)), m_soundFont(std::move(soundFont)),
      // The song, its ringing out, and the frames still in the limiter.
      m_capacity((ToFrames(std::min(m_song->length, kLongestFound)) + std::uint64_t{2} * Synth::kRate) /
                     Limiter::kBlockFrames +
                 2)
{
    m_levels = std::make_unique_for_overwrite<BlockLevel[]>(m_capacity);
}

std::span<const BlockLevel> LevelMap::GetBefore(std::uint64_t block, std::size_t count) const
{
    if (block > m_found.load(std::memory_order_acquire))
        return {};
    const std::size_t first = block - std::min<std::uint64_t>(block, count);
    return {m_levels.get() + first, static_cast<std::size_t>(block) - first};
}

std::span<const BlockLevel> LevelMap::GetFrom(std::uint64_t block) const
{
    const std::size_t found = m_found.load(std::memory_order_acquire);
    if (block >= found)
        return {};
    return {m_levels.get() + block, found - static_cast<std::size_t>(block)};
}

// As the decoder plays the song from its start.
void LevelMap::FindWith(Synth& synth, const std::atomic<bool>& quit)
{
    SongRenderer renderer(m_song);
    renderer.ChaseTo(synth, Time{});
    Limiter limiter(Synth::kRate);
    std::array<Frame, kFramesPerStep> frames{};
    std::vector<BlockLevel> levels;
    std::size_t found = 0;
    while (!m_abandoned && !quit && found < m_capacity) {
        std::size_t count = renderer.Render(synth, frames);
        if (count == 0) {
            // The limiter gives out the last of the song with the silence after it.
            count = frames.size();
            std::ranges::fill(frames, Frame{0, 0});
        }
        levels.clear();
        limiter.Apply(std::span(frames).first(count), &levels);
        const std::size_t added = std::min(levels.size(), m_capacity - found);
        std::copy_n(levels.begin(), added, m_levels.get() + found);
        found += added;
        m_found.store(found, std::memory_order_release);
    }
}

void WaitForLevelMaps()
{
    GetFinder().WaitUntilIdle();
}

} // namespace sequencer
