#pragma once

#include "platform/media/sequencer/limiter.h"
#include "platform/media/sequencer/song.h"

#include <atomic>
#include <memory>
#include <span>
#include <string>

// The limiter's levels over a whole song played straight through from its start, found ahead of play,
// so that a seek, a resume or a jump back brings the limiter to what it would be at that place played
// through, however the place was reached, without hearing the song up to it.
//
// One thread of the process, started with the first song, finds them for one song at a time, the most
// recently asked for first, with a synthesiser of its own, at a lower priority than the program's. It
// touches nothing but that synthesiser and the levels of the song in hand. It writes each block's
// levels before it counts them as found, and never writes them again, so that the program's thread
// reads those that are found without a lock. A song whose levels are no longer wanted is left at the
// next block that it renders. No call waits for the thread, nor does the program's exit.
namespace sequencer {

class LevelMap {
public:
    // Begins to find them with this SoundFont.
    static std::shared_ptr<LevelMap> Find(std::shared_ptr<const Song> song, std::string soundFont);

    LevelMap(std::shared_ptr<const Song> song, std::string soundFont);
    LevelMap(const LevelMap&) = delete;
    LevelMap& operator=(const LevelMap&) = delete;
    // By the decoder, when it no longer wants them.
    void Abandon() { m_abandoned = true; }

    const std::string& GetSoundFont() const { return m_soundFont; }
    // Those of the count blocks that end at this one, or of all blocks before it where there are fewer;
    // empty until they have been found.
    std::span<const BlockLevel> GetBefore(std::uint64_t block, std::size_t count) const;
    // Those found from this block on.
    std::span<const BlockLevel> GetFrom(std::uint64_t block) const;

    // For the thread: fills them in, unless it is told to quit.
    void FindWith(class Synth& synth, const std::atomic<bool>& quit);
    bool IsAbandoned() const { return m_abandoned; }

private:
    std::shared_ptr<const Song> m_song;
    std::string m_soundFont;
    std::unique_ptr<BlockLevel[]> m_levels;
    std::size_t m_capacity;
    std::atomic<std::size_t> m_found = 0;
    std::atomic<bool> m_abandoned = false;
};

// Waits until the levels of every song asked for have been found or left. For tests.
void WaitForLevelMaps();

} // namespace sequencer
