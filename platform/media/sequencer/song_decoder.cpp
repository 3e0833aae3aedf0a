#include "platform/media/sequencer/song_decoder.h"

#include "platform/media/sequencer/chase.h"
#include "platform/media/sequencer/kept_synth.h"
#include "platform/media/sequencer/sound_font.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <cmath>
#include <vector>

namespace sequencer {
namespace {

using std::chrono::milliseconds;

constexpr std::uint64_t kRingOutFrames = Synth::kRate;
constexpr float kInaudible = 1e-4F;

// A flood of events is spread over the following blocks, and ends a Read early, so that the
// synthesiser's queue does not overflow and Stop is not kept waiting.
constexpr std::size_t kEventsPerBlock = 64;
constexpr std::size_t kEventsPerRead = 1024;

// How much of a song the limiter hears before a seek: the second that it remembers, so that a loud
// moment some way before the seek holds the gain down after it as it would in the song played through,
// and half a second more, over which the gain is still climbing back once such a moment is forgotten.
constexpr Time kWarmUp = milliseconds(1500);
// A seek this soon after the last one, as when a key is held down, keeps the limiter as the last left
// it rather than paying for its warm-up again, so that the seeks are heard at once.
constexpr std::chrono::steady_clock::duration kSoonAfter = milliseconds(500);
// A resume from a pause, or Play after Stop, goes on from what was heard, which is behind what the
// limiter last took in by about the second that the sound server is read ahead.
constexpr Time kHeardBehind = milliseconds(2000);

using Channels = std::bitset<kChannelCount>;

std::uint64_t ToFrames(Time time)
{
    return static_cast<std::uint64_t>(time.count()) * Synth::kRate / std::micro::den;
}

// The first time that is at this frame.
Time ToTime(std::uint64_t frames)
{
    return Time(static_cast<Time::rep>((frames * std::micro::den + Synth::kRate - 1) / Synth::kRate));
}

// Those that sound a note before any program change, and so with the instrument that a reset gives.
Channels FindChannelsPlayedAsReset(std::span<const Event> events)
{
    Channels programmed;
    Channels played;
    for (const Event& event : events) {
        const Message& message = event.message;
        if (message.kind == Kind::Program)
            programmed.set(message.channel);
        else if (message.kind == Kind::NoteOn && !programmed[message.channel])
            played.set(message.channel);
    }
    return played;
}

class SongDecoder : public mci::Decoder {
public:
    explicit SongDecoder(Song song)
        : m_song(std::move(song)), m_endFrame(ToFrames(m_song.length)),
          m_playedAsReset(FindChannelsPlayedAsReset(m_song.events))
    {
    }

    ~SongDecoder() override
    {
        if (m_synth)
            KeepSynth(std::move(m_synth));
    }

    sound::PcmFormat GetFormat() const override { return {Synth::kRate, 2, sound::SampleType::Float32}; }

    std::uint32_t GetLength() const override
    {
        return static_cast<std::uint32_t>((m_song.length + Time(500)) / milliseconds(1));
    }

    MciError Cue(std::uint32_t from) override
    {
        if (!AcquireSynth())
            return MCIERR_NO_SOUNDFONT;
        const Time time = milliseconds(from);
        const auto now = std::chrono::steady_clock::now();
        const std::uint64_t frame = ToFrames(time);
        // The limiter is kept as it is where it has just heard the song up to here, as at a resume, or
        // where a seek came a moment ago, which another warm-up would only delay.
        const bool same = m_limiterSoundFont == m_synth->GetSoundFont();
        const bool heard =
            same && m_heardFrom <= frame && frame <= m_frame && m_frame - frame <= ToFrames(kHeardBehind);
        if (!heard && !(same && now - m_lastCue < kSoonAfter)) {
            WarmUpTo(frame);
        } else {
            if (!heard)
                m_heardFrom = frame;
            ChaseTo(time);
        }
        m_limiterSoundFont = m_synth->GetSoundFont();
        m_lastCue = now;
        return 0;
    }

    Chunk Read(std::span<std::byte> buffer) override
    {
        const std::span frames(reinterpret_cast<Frame*>(buffer.data()), buffer.size() / sizeof(Frame));
        if (!m_filled)
            FillLimiter();
        if (m_rendered)
            return EmptyLimiter(frames);
        const std::size_t count = Render(frames);
        m_limiter.Apply(frames.first(count));
        return {count, State::More};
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

    // Brings the synthesiser to where the song is at this time, as a seek hears it.
    void ChaseTo(Time time)
    {
        const auto next = std::ranges::lower_bound(m_song.events, time, {}, &Event::time);
        m_synth->Reset();
        const std::vector<Message> chased = Chase({m_song.events.begin(), next});
        Channels programmed;
        for (const Message& message : chased) {
            if (message.kind == Kind::Program)
                programmed.set(message.channel);
        }
        for (int channel = 0; channel < kChannelCount; ++channel) {
            if (m_playedAsReset[channel] && !programmed[channel])
                m_synth->SelectResetInstrument(channel);
        }
        for (const Message& message : chased)
            m_synth->Send(message, m_song);
        m_next = static_cast<std::size_t>(next - m_song.events.begin());
        m_frame = ToFrames(time);
        m_filled = false;
        m_rendered = false;
    }

    // Plays what comes before a seek through the limiter, and throws it away. The limiter then turns a
    // loud passage down from its first frame as much as it would if the song had played through to it,
    // and the synthesiser sounds nearly as it would then: a note held over the seek has died away since
    // it was struck, or at least since the warm-up began, the drums struck just before the seek ring
    // on, and the reverberation has filled. It starts a whole number of the synthesiser's blocks before
    // the seek, so that what the song sends at the seek still takes effect at its very first frame.
    void WarmUpTo(std::uint64_t frame)
    {
        m_limiter.Reset();
        constexpr std::uint64_t kBlock = Synth::kBlockFrames;
        const std::uint64_t blocks = std::min((ToFrames(kWarmUp) + kBlock - 1) / kBlock, frame / kBlock);
        m_heardFrom = frame - blocks * kBlock;
        ChaseTo(ToTime(m_heardFrom));
        std::array<Frame, kBlock * 16> frames{};
        while (m_frame < frame && !m_rendered) {
            const std::size_t count =
                Render(std::span(frames).first(std::min<std::uint64_t>(frames.size(), frame - m_frame)));
            m_limiter.Apply(std::span(frames).first(count));
        }
    }

    // The limiter gives out each frame a little after it took it in. It starts with silence, which
    // the song's first frames push out before the first Read gives anything, so that each Read gives
    // the very frames that the song has at that time.
    void FillLimiter()
    {
        m_filled = true;
        m_leftInLimiter = m_limiter.GetDelay();
        std::vector<Frame> ahead(m_limiter.GetDelay(), Frame{0, 0});
        for (std::size_t done = 0; done < ahead.size() && !m_rendered;)
            done += Render(std::span(ahead).subspan(done));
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

    // The next frames of the song as the synthesiser gives them, ahead of the limiter.
    std::size_t Render(std::span<Frame> frames)
    {
        const Chunk chunk = m_frame < m_endFrame ? Play(frames) : RingOut(frames);
        m_rendered = chunk.state == State::Ended;
        return chunk.frames;
    }

    Chunk Play(std::span<Frame> frames)
    {
        const std::size_t eventLimit = m_next + kEventsPerRead;
        std::size_t done = 0;
        while (done < frames.size() && m_frame < m_endFrame && m_next < eventLimit) {
            SendDueEvents();
            const std::size_t count = std::min<std::uint64_t>(frames.size() - done, CountFramesToNextStop());
            m_synth->Render(frames.subspan(done, count));
            done += count;
            m_frame += count;
        }
        if (m_frame == m_endFrame) {
            // A last chord or drum beat may fall on the very end.
            SendDueEvents();
            m_synth->ReleaseNotes();
        }
        return {done, State::More};
    }

    std::uint64_t GetNextEventFrame() const
    {
        return m_next < m_song.events.size() ? ToFrames(m_song.events[m_next].time) : m_endFrame;
    }

    std::uint64_t CountFramesToNextStop() const
    {
        const std::uint64_t next = GetNextEventFrame();
        return std::min(next > m_frame ? next : m_frame + Synth::kBlockFrames, m_endFrame) - m_frame;
    }

    void SendDueEvents()
    {
        const std::size_t limit = std::min(m_next + kEventsPerBlock, m_song.events.size());
        while (m_next < limit && GetNextEventFrame() <= m_frame)
            m_synth->Send(m_song.events[m_next++].message, m_song);
    }

    // Fades what still sounds after the end, and stops as soon as nothing does.
    Chunk RingOut(std::span<Frame> frames)
    {
        const std::uint64_t lastFrame = m_endFrame + kRingOutFrames;
        frames = frames.first(std::min<std::uint64_t>(frames.size(), lastFrame - m_frame));
        m_synth->Render(frames);
        float peak = 0;
        for (Frame& frame : frames) {
            const float level = static_cast<float>(lastFrame - m_frame++) / kRingOutFrames;
            frame = {frame.left * level, frame.right * level};
            peak = std::max({peak, std::abs(frame.left), std::abs(frame.right)});
        }
        return {frames.size(), peak < kInaudible || m_frame == lastFrame ? State::Ended : State::More};
    }

    Song m_song;
    std::uint64_t m_endFrame;
    const Channels m_playedAsReset;
    std::unique_ptr<Synth> m_synth;
    Limiter m_limiter{Synth::kRate};
    // What the limiter has heard since it was last reset: from this frame of the song up to m_frame, with
    // the synthesiser of this SoundFont, and when it was last cued. Empty before the first cue.
    std::uint64_t m_heardFrom = 0;
    std::string m_limiterSoundFont;
    std::chrono::steady_clock::time_point m_lastCue;
    std::size_t m_next = 0;
    // Of the next frame rendered, which is ahead of the next one read by the limiter's delay.
    std::uint64_t m_frame = 0;
    // The limiter holds the first frames from the cue.
    bool m_filled = false;
    // All that the song sounds, its ringing out included, has gone into the limiter.
    bool m_rendered = false;
    // Of the song's frames, those that the limiter has still to give out.
    std::size_t m_leftInLimiter = 0;
};

} // namespace

std::unique_ptr<mci::Decoder> MakeSongDecoder(Song song)
{
    return std::make_unique<SongDecoder>(std::move(song));
}

} // namespace sequencer
