#include "platform/media/sequencer/song_decoder.h"

#include "platform/media/sequencer/kept_synth.h"
#include "platform/media/sequencer/level_map.h"
#include "platform/media/sequencer/song_renderer.h"
#include "platform/media/sequencer/sound_font.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace sequencer {
namespace {

using std::chrono::milliseconds;

constexpr std::uint64_t kBlock = Synth::kBlockFrames;
static_assert(Limiter::kBlockFrames == kBlock, "the levels found ahead are the synthesiser's blocks");

// What the synthesiser plays before a place that is cued, and is thrown away, so that it sounds there
// nearly as it does played through: the drums struck a moment before ring on, the reverberation has
// filled, and a note held over the place has begun to die away. Longer lead-ins hardly come nearer,
// short of the second and a half after which most notes held over the place have died away, and they
// delay the seek: a second of a dense song takes about 6 ms to render.
constexpr Time kLeadIn = milliseconds(200);
// Until the levels of a song played through are found, the limiter hears this much before the place:
// the second that it remembers, so that a loud moment some way before holds the gain down after it,
// and half a second more, over which the gain still climbs back once such a moment is forgotten.
constexpr Time kWarmUp = milliseconds(1500);

class SongDecoder : public mci::Decoder {
public:
    explicit SongDecoder(Song song) : m_renderer(std::make_shared<const Song>(std::move(song))) {}

    ~SongDecoder() override
    {
        if (m_levels)
            m_levels->Abandon();
        if (m_synth)
            KeepSynth(std::move(m_synth));
    }

    sound::PcmFormat GetFormat() const override { return {Synth::kRate, 2, sound::SampleType::Float32}; }

    std::uint32_t GetLength() const override
    {
        return static_cast<std::uint32_t>((m_renderer.GetSong()->length + Time(500)) / milliseconds(1));
    }

    // Renders nothing: the place is reached by the first Read, which the caller does not wait for.
    MciError Cue(std::uint32_t from) override
    {
        if (!AcquireSynth())
            return MCIERR_NO_SOUNDFONT;
        if (m_levels && m_levels->GetSoundFont() != m_synth->GetSoundFont()) {
            m_levels->Abandon();
            m_levels.reset();
        }
        m_cued = ToFrames(milliseconds(from));
        m_reached = false;
        return 0;
    }

    Chunk Read(std::span<std::byte> buffer) override
    {
        const std::span frames(reinterpret_cast<Frame*>(buffer.data()), buffer.size() / sizeof(Frame));
        if (!m_reached) {
            Reach(m_cued);
            FollowLevels();
            FillLimiter();
        }
        FollowLevels();
        const Chunk chunk = ReadReached(frames);
        // Once the first sound is on its way.
        if (!m_levels)
            m_levels = LevelMap::Find(m_renderer.GetSong(), m_synth->GetSoundFont());
        return chunk;
    }

private:
    bool AcquireSynth()
    {
        const std::string soundFont = GetSoundFont();
        if (!m_synth || m_synth->GetSoundFont() != soundFont) {
            m_synth.reset();
            m_synth = TakeSynth(soundFont);
        }
        return m_synth != nullptr;
    }

    Chunk ReadReached(std::span<Frame> frames)
    {
        if (m_renderer.IsRendered())
            return EmptyLimiter(frames);
        const std::size_t count = m_renderer.Render(*m_synth, frames);
        m_limiter.Apply(frames.first(count));
        return {count, State::More};
    }

    // Where the place was reached otherwise than by playing the song from its start, the limiter keeps
    // the gain that the song played through has at each time, as far as its levels are found, unless
    // what it hears here is louder; so a place is as loud however it was reached, and a loud moment
    // that a seek sounds differently there is not kept for a second after it.
    void FollowLevels()
    {
        if (m_cued != 0 && m_levels) {
            const std::uint64_t first = m_cued / kBlock - std::min<std::uint64_t>(m_cued / kBlock, 1);
            m_limiter.Follow(first, m_levels->GetFrom(first));
        }
    }

    // The limiter as the song played through leaves it here, from the levels found ahead where they
    // reach so far, else from what it hears before the place; and the synthesiser played on to it.
    void Reach(std::uint64_t frame)
    {
        m_reached = true;
        const std::span<const BlockLevel> before =
            m_levels ? m_levels->GetBefore(frame / kBlock, m_limiter.CountRememberedBlocks())
                     : std::span<const BlockLevel>{};
        if (frame == 0 || !before.empty()) {
            m_limiter.Restore(frame, before);
            PlayTo(frame, kLeadIn, nullptr);
        } else {
            // Counted from the song's start, as the levels that it follows once they are found.
            m_limiter.Reset(ChaseStart(frame, kWarmUp));
            PlayTo(frame, kWarmUp, &m_limiter);
        }
    }

    // Chases the song to at least this long before the place, and plays on to it.
    void PlayTo(std::uint64_t frame, Time before, Limiter* limiter)
    {
        m_renderer.ChaseTo(*m_synth, ToTime(ChaseStart(frame, before)));
        std::array<Frame, kBlock * 16> frames{};
        while (m_renderer.GetFrame() < frame && !m_renderer.IsRendered()) {
            const std::span<Frame> some = std::span(frames).first(
                m_renderer.Render(*m_synth, std::span(frames).first(std::min<std::uint64_t>(
                                                frames.size(), frame - m_renderer.GetFrame()))));
            if (limiter)
                limiter->Apply(some);
        }
    }

    // The start of the synthesiser's block, counted from the song's start, in which the frame this long
    // before the place lies. The synthesiser takes what it is sent at the start of its next block; from
    // a start between them, every message after the place would take effect up to a block away from
    // where it does played through, and two notes struck a moment apart would sound together or apart
    // otherwise, which can make a chord several dB louder or quieter for as long as it sounds.
    static std::uint64_t ChaseStart(std::uint64_t frame, Time before)
    {
        return (frame - std::min(frame, ToFrames(before))) / kBlock * kBlock;
    }

    // The limiter gives out each frame a little after it took it in. The song's first frames push out
    // what it held before the first Read gives anything, so that each Read gives the very frames that
    // the song has at that time.
    void FillLimiter()
    {
        m_leftInLimiter = m_limiter.GetDelay();
        std::vector<Frame> ahead(m_limiter.GetDelay(), Frame{0, 0});
        for (std::size_t done = 0; done < ahead.size() && !m_renderer.IsRendered();)
            done += m_renderer.Render(*m_synth, std::span(ahead).subspan(done));
        m_limiter.Apply(ahead);
    }

    // Silence pushes out the last of the song once it has all been rendered.
    Chunk EmptyLimiter(std::span<Frame> frames)
    {
        frames = frames.first(std::min(frames.size(), m_leftInLimiter));
        std::ranges::fill(frames, Frame{0, 0});
        m_limiter.Apply(frames);
        m_leftInLimiter -= frames.size();
        return {frames.size(), m_leftInLimiter == 0 ? State::Ended : State::More};
    }

    SongRenderer m_renderer;
    std::unique_ptr<Synth> m_synth;
    Limiter m_limiter{Synth::kRate};
    // Of the song played through, with the SoundFont that they were found with.
    std::shared_ptr<LevelMap> m_levels;
    // Of the place cued, which the first Read after it reaches.
    std::uint64_t m_cued = 0;
    bool m_reached = false;
    // Of the song's frames, those that the limiter has still to give out.
    std::size_t m_leftInLimiter = 0;
};

} // namespace

std::unique_ptr<mci::Decoder> MakeSongDecoder(Song song)
{
    return std::make_unique<SongDecoder>(std::move(song));
}

} // namespace sequencer
