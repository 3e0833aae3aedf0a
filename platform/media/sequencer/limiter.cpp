#include "platform/media/sequencer/limiter.h"

#include <algorithm>
#include <cmath>

namespace sequencer {
namespace {

// 1 dB under full scale, which leaves room for what a server's resampling makes rise between samples.
constexpr float kCeiling = 0.891F;
// Long enough that the gain sinks over several cycles of a bass note, which is not heard as a click,
// and short enough to keep a drum's attack.
constexpr double kDelaySeconds = 0.005;
// Longer than the beat of a slow song, so that the gain stays down between the beats of a loud passage.
constexpr double kMemorySeconds = 1;
// Below what the last second allows, the gain rises back by so many decibels a second as it is below,
// slowly enough that a passage a little less loud does not swell.
constexpr double kRiseSeconds = 1;
// Further below, the music has become much quieter, and is not kept waiting.
constexpr double kQuietDecibels = 8;
constexpr double kQuietRiseSeconds = 0.25;
// So that it comes all the way back to 1.
constexpr double kSlowestRiseDecibelsPerSecond = 1;
// What the last moments of music need, as well as the last second. When they need far less than the
// loudest moment of the second, and that moment was no beat (nothing nearly as loud came some moments
// before it) or the beat has stopped, the gain is held only so far under what they need, and rises to
// it quickly: the music after one loud hit or at the end of a loud passage is then not heard sinking.
// After a beat it rises less quickly, since a beat that seems to have stopped may only be pausing, and a
// gain that had climbed far would fall back at its next hit, which is heard as the music pumping.
constexpr double kRecentSeconds = 0.2;
constexpr double kRecentDecibels = 3;
constexpr double kRecentRiseSeconds = 0.1;
constexpr double kRecentBeatRiseSeconds = 0.25;
// A beat has stopped when nothing nearly as loud as its loudest has come for so long.
constexpr double kBeatSeconds = 0.5;
// The gain that a frame allows, even a silent one, is not remembered as more than 60 dB.
constexpr float kFaintest = kCeiling / 1000;

} // namespace

Limiter::Limiter(int rate)
    : m_delay(static_cast<std::size_t>(kDelaySeconds * rate)),
      m_memoryFrames(static_cast<std::uint64_t>(kMemorySeconds * rate)),
      m_recentFrames(static_cast<std::uint64_t>(kRecentSeconds * rate)),
      m_beatFrames(static_cast<std::uint64_t>(kBeatSeconds * rate)),
      m_recentShare(static_cast<float>(std::pow(10, -kRecentDecibels / 20))), m_rate(rate),
      m_history(2 * m_memoryFrames / kBlockFrames + 2), m_delayed(m_delay), m_gains(m_delay + 1),
      m_shortBlocks((m_delay + kBlockFrames - 1) / kBlockFrames + 1)
{
    Reset();
}

void Limiter::Reset(std::uint64_t frame)
{
    m_lowest.clear();
    m_recent.clear();
    std::ranges::fill(m_history, kCeiling / kFaintest);
    m_checked = ~std::uint64_t{0};
    m_recurs = false;
    m_lastLoud = frame;
    m_blockLowest = kCeiling / kFaintest;
    std::ranges::fill(m_delayed, Frame{0, 0});
    std::ranges::fill(m_gains, 1.0F);
    m_next = 0;
    m_taken = frame;
    m_gainSum = static_cast<double>(m_gains.size());
    m_lowered = 0;
    m_gain = 1;
    m_shortLowest = kCeiling / kFaintest;
    m_follow = {};
    m_following = false;
}

void Limiter::Apply(std::span<Frame> frames, std::vector<BlockLevel>* levels)
{
    for (Frame& frame : frames)
        Take(frame, levels);
}

// What each block remembers depends only on the blocks before it, and the gain carries the rest.
void Limiter::Restore(std::uint64_t frame, std::span<const BlockLevel> before)
{
    Reset();
    const std::uint64_t firstBlock = frame / kBlockFrames - before.size();
    for (std::size_t block = 0; block < before.size(); ++block) {
        const std::uint64_t last = (firstBlock + block + 1) * kBlockFrames - 1;
        while (!m_lowest.empty() && m_lowest.front().frame + m_memoryFrames < last)
            m_lowest.pop_front();
        while (!m_recent.empty() && m_recent.front().frame + m_recentFrames < last)
            m_recent.pop_front();
        m_blockLowest = before[block].lowest;
        EndBlock(last);
    }
    m_taken = frame;
    if (!before.empty())
        m_gain = before.back().gain;
    std::ranges::fill(m_gains, m_gain);
    m_lowered = m_gain < 1 ? m_gains.size() : 0;
    m_gainSum = static_cast<double>(m_gains.size()) * (m_lowered == 0 ? 1 : double{m_gain});
}

// Gives out the frame that came in m_delay frames before this one. Its gain is the mean of the gains
// followed over the m_delay frames up to it, each of which is low enough for every frame that it
// looked ahead to, and so for this one. Where none is lowered the mean is exactly 1.
void Limiter::Take(Frame& frame, std::vector<BlockLevel>* levels)
{
    const std::uint64_t taken = m_taken++;
    // Both sides alike, so that nothing moves from its place between the speakers.
    const float peak = std::max(std::abs(frame.left), std::abs(frame.right));
    m_blockLowest = std::min(m_blockLowest, kCeiling / std::max(peak, kFaintest));
    while (!m_lowest.empty() && m_lowest.front().frame + m_memoryFrames < taken)
        m_lowest.pop_front();
    while (!m_recent.empty() && m_recent.front().frame + m_recentFrames < taken)
        m_recent.pop_front();

    const float gain = m_gain = FollowPlayedThrough(taken, FollowLowest());
    float& oldest = m_gains[taken % m_gains.size()];
    m_lowered += static_cast<std::size_t>(gain < 1) - static_cast<std::size_t>(oldest < 1);
    m_gainSum += double{gain} - double{oldest};
    oldest = gain;
    if (m_lowered == 0)
        m_gainSum = static_cast<double>(m_gains.size());
    const auto mean = static_cast<float>(m_gainSum / static_cast<double>(m_gains.size()));

    const Frame out = m_delayed[m_next];
    m_delayed[m_next] = frame;
    m_next = (m_next + 1) % m_delayed.size();
    frame = m_lowered == 0 ? out : Frame{out.left * mean, out.right * mean};

    if ((taken + 1) % kBlockFrames == 0) {
        if (levels)
            levels->push_back({m_blockLowest, m_gain});
        EndBlock(taken);
    }
}

void Limiter::EndBlock(std::uint64_t last)
{
    while (!m_lowest.empty() && m_lowest.back().gain >= m_blockLowest)
        m_lowest.pop_back();
    m_lowest.push_back({last, m_blockLowest});
    while (!m_recent.empty() && m_recent.back().gain >= m_blockLowest)
        m_recent.pop_back();
    m_recent.push_back({last, m_blockLowest});
    m_history[(last / kBlockFrames) % m_history.size()] = m_blockLowest;
    if (m_blockLowest * m_recentShare <= m_lowest.front().gain)
        m_lastLoud = last;
    m_shortLowest = kCeiling / kFaintest;
    const std::uint64_t block = last / kBlockFrames;
    for (std::uint64_t each = block - std::min<std::uint64_t>(block, m_shortBlocks - 1); each <= block;
         ++each)
        m_shortLowest = std::min(m_shortLowest, m_history[each % m_history.size()]);
    m_blockLowest = kCeiling / kFaintest;
}

void Limiter::Follow(std::uint64_t firstBlock, std::span<const BlockLevel> levels)
{
    m_followFirst = firstBlock;
    m_follow = levels;
}

// The gain played through at this frame, unless the frames still to give out need less: a gain that
// follows what they allow sinks at once and rises back quickly, which is never slower than the gain
// played through rises, so that it holds the gain under what was played through only for what the
// frames heard here have that the song played through had not. Within a block, the gain played
// through rises as it did over the whole block; where it sank, the frames in hand sink it as they sank
// it played through. Past the levels, the gain that the limiter follows from what it hears.
float Limiter::FollowPlayedThrough(std::uint64_t taken, float heard)
{
    const std::uint64_t block = taken / kBlockFrames;
    if (m_follow.empty() || block <= m_followFirst || block - m_followFirst >= m_follow.size()) {
        m_following = false;
        return heard;
    }
    const float before = m_follow[block - m_followFirst - 1].gain;
    const float after = m_follow[block - m_followFirst].gain;
    const float share = static_cast<float>(taken % kBlockFrames + 1) / kBlockFrames;
    const float played = before + std::max(0.0F, after - before) * share;
    const float allowed = std::min({m_shortLowest, m_blockLowest, 1.0F});
    // From the gain that it had, where the levels are found only after the place was reached.
    if (!m_following) {
        m_allowedGain = heard;
        m_following = true;
    }
    if (m_allowedGain < allowed)
        m_allowedGain =
            Risen(m_allowedGain, 20 * std::log10(double{allowed} / m_allowedGain), kRecentRiseSeconds);
    m_allowedGain = std::min(m_allowedGain, allowed);
    return std::min(played, m_allowedGain);
}

// Whether the loudest moment of the last second came after another nearly as loud, some moments
// before it: the beat of a loud passage, which the gain holds still through, rather than one hit.
bool Limiter::Recurs()
{
    if (m_lowest.empty())
        return false;
    const Allowed& lowest = m_lowest.front();
    if (lowest.frame != m_checked) {
        m_checked = lowest.frame;
        const std::uint64_t block = lowest.frame / kBlockFrames;
        const std::uint64_t first = block - std::min(block, m_memoryFrames / kBlockFrames);
        const std::uint64_t last = block - std::min(block, m_recentFrames / kBlockFrames);
        float earlier = kCeiling / kFaintest;
        for (std::uint64_t each = first; each < last; ++each)
            earlier = std::min(earlier, m_history[each % m_history.size()]);
        m_recurs = earlier * m_recentShare <= lowest.gain;
    }
    return m_recurs;
}

// Sinks at once to the lowest gain allowed over the last second and the frames ahead; else rises
// towards it, the faster the further below it is.
float Limiter::FollowLowest()
{
    const float remembered =
        m_lowest.empty() ? m_blockLowest : std::min(m_lowest.front().gain, m_blockLowest);
    const float recent = m_recent.empty() ? m_blockLowest : std::min(m_recent.front().gain, m_blockLowest);
    const bool beat = Recurs();
    const bool quieter =
        remembered < recent * m_recentShare && (!beat || m_taken > m_lastLoud + m_beatFrames);
    const float allowed = std::min(1.0F, quieter ? recent * m_recentShare : remembered);
    float gain = m_gain;
    if (gain < allowed) {
        const double below = 20 * std::log10(double{allowed} / gain);
        gain = std::min(allowed, Risen(gain, below,
                                       quieter && beat          ? kRecentBeatRiseSeconds
                                       : quieter                ? kRecentRiseSeconds
                                       : below > kQuietDecibels ? kQuietRiseSeconds
                                                                : kRiseSeconds));
    }
    m_gain = std::min(gain, allowed);
    return m_gain;
}

// The gain one frame on, risen by `below` decibels over `seconds`, and at least at the slowest rise.
float Limiter::Risen(float gain, double below, double seconds) const
{
    const double rise = std::max(kSlowestRiseDecibelsPerSecond, below / seconds) / m_rate;
    return static_cast<float>(gain * std::pow(10, rise / 20));
}

} // namespace sequencer
