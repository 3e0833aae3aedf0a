#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace sequencer {

struct Frame {
    float left;
    float right;
};

// What the limiter knew at the end of one of its blocks of frames: the most gain that the block's
// frames allowed, and the gain that it had reached.
struct BlockLevel {
    float lowest;
    float gain;
};

// Keeps the synthesiser's sound under full scale, however many loud voices a song piles up, without
// turning down a song that never comes near it, and without being heard. Each frame comes out a few
// milliseconds after it went in, so that the gain has already sunk, smoothly, when a peak comes. The
// gain never rises above what the loudest peak of the last second allows, so that it does not climb
// back between the beats of a loud passage and fall again on each; once the passage is over it rises
// back, slowly when the music stays nearly as loud and faster when it has become much quieter. After
// one loud hit, or once a loud beat has stopped, the gain follows the music that comes after it
// rather than holding the whole second. A song that never reaches the ceiling passes bit for bit.
class Limiter {
public:
    // The lowest gain of a whole block of frames is remembered, rather than that of each frame. Blocks
    // are counted from the frame that a reset names as the first that it takes.
    static constexpr std::size_t kBlockFrames = 64;

    explicit Limiter(int rate);

    // How many frames each frame is late. Silence comes out first.
    std::size_t GetDelay() const { return m_delay; }

    // As if nothing had been heard before this frame of the sound, the next that it takes.
    void Reset(std::uint64_t frame = 0);
    // In place: what comes out is what went in GetDelay() frames before. With levels, adds those of each
    // block that it completes.
    void Apply(std::span<Frame> frames, std::vector<BlockLevel>* levels = nullptr);

    // How many blocks before a place Restore needs to know all that the limiter would remember there.
    std::size_t CountRememberedBlocks() const { return m_history.size(); }
    // As if it had taken every frame of a sound up to this one, which is next, where that sound left
    // these levels in the blocks before: up to CountRememberedBlocks() of them, the last ending at the
    // start of the block in which this frame lies. Of that block's frames before this one, it knows
    // only what the frames to come tell it.
    void Restore(std::uint64_t frame, std::span<const BlockLevel> before);
    // The levels that the same sound played through from its start left at its blocks from this one
    // on. While the frames taken lie in them, the gain is kept as played through wherever the frames
    // allow it, so that a place that was reached some other way is not turned down for what it heard
    // only there; at the frames past them, it goes on from what it heard.
    void Follow(std::uint64_t firstBlock, std::span<const BlockLevel> levels);

private:
    // The most gain that the frames of a block may have to stay under the ceiling, above 1 where they
    // are under it, and the last of them.
    struct Allowed {
        std::uint64_t frame;
        float gain;
    };

    void Take(Frame& frame, std::vector<BlockLevel>* levels);
    void EndBlock(std::uint64_t last);
    float FollowPlayedThrough(std::uint64_t taken, float heard);
    float FollowLowest();
    float Risen(float gain, double below, double seconds) const;
    bool Recurs();

    std::size_t m_delay;
    std::uint64_t m_memoryFrames;
    std::uint64_t m_recentFrames;
    std::uint64_t m_beatFrames;
    float m_recentShare;
    int m_rate;

    // Of each block of frames of the last second, the lowest, kept only while no later block is lower.
    std::deque<Allowed> m_lowest;
    // The same of the last moments only.
    std::deque<Allowed> m_recent;
    // The lowest of each block of the last two seconds, by the block's number.
    std::vector<float> m_history;
    // Of the lowest that the last second remembers, from which frame it is and whether it recurs.
    std::uint64_t m_checked = 0;
    bool m_recurs = false;
    // The last block nearly as loud as that lowest.
    std::uint64_t m_lastLoud = 0;
    // Of the frames of the block coming in.
    float m_blockLowest = 1;
    // The frames not yet given out, the oldest at m_next.
    std::vector<Frame> m_delayed;
    // The gains of the last frames given out and of the one to give next, whose mean is its gain.
    std::vector<float> m_gains;
    std::size_t m_next = 0;
    std::uint64_t m_taken = 0;
    // The sum of m_gains, and how many of them are below 1.
    double m_gainSum = 0;
    std::size_t m_lowered = 0;
    float m_gain = 1;
    // The least gain that the frames of the last blocks allow, whose frames may not have been given out.
    float m_shortLowest = 1;
    std::size_t m_shortBlocks;
    // Of the sound played through, from m_followFirst on, and the gain that the frames heard here allow.
    std::uint64_t m_followFirst = 0;
    std::span<const BlockLevel> m_follow;
    float m_allowedGain = 1;
    bool m_following = false;
};

} // namespace sequencer
