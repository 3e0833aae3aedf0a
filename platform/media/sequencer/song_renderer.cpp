/*
 * Turns a song's timed events into sound by sending the synthesiser those that are due, then
 * rendering as far as the next one. ChaseTo sets the place and readies the synthesiser, and the
 * Render calls after it must be given that same one. They play up to the song's end, then fade
 * what still rings for at most a second; the next event and frame carry over from call to call.
 */
#include "platform/media/sequencer/song_renderer.h"

#include "platform/media/sequencer/chase.h"

#include <algorithm>
#include <cmath>

namespace sequencer {
namespace {

using Channels = std::bitset<kChannelCount>;

constexpr std::uint64_t kRingOutFrames = Synth::kRate;
// 80 dB under full scale.
constexpr float kInaudible = 1e-4F;

// A flood of events is spread over the following blocks, and ends a render early, so that the
// synthesiser's queue does not overflow and Stop is not kept waiting.
constexpr std::size_t kEventsPerBlock = 64;
constexpr std::size_t kEventsPerRender = 1024;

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

} // namespace

SongRenderer::SongRenderer(std::shared_ptr<const Song> song)
    : m_song(std::move(song)), m_endFrame(ToFrames(m_song->length)),
      m_playedAsReset(FindChannelsPlayedAsReset(m_song->events))
{
}

void SongRenderer::ChaseTo(Synth& synth, Time time)
{
    // Events at exactly this time are left for Render to send; only earlier ones are chased.
    const auto next = std::ranges::lower_bound(m_song->events, time, {}, &Event::time);
    synth.Reset(ToFrames(time));
    const std::vector<Message> chased = Chase({m_song->events.begin(), next});
    Channels programmed;
    for (const Message& message : chased) {
        if (message.kind == Kind::Program)
            programmed.set(message.channel);
    }
    // Reset leaves no instrument selected. A channel that sounds a note before its first program
    // change needs the reset's own, unless the chase brings it a program anyway. This comes before
    // the chased messages, so that a bank select among them cannot change where program 0 is taken
    // from.
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (m_playedAsReset[channel] && !programmed[channel])
            synth.SelectResetInstrument(channel);
    }
    for (const Message& message : chased)
        synth.Send(message, *m_song);
    m_next = static_cast<std::size_t>(next - m_song->events.begin());
    m_frame = ToFrames(time);
    m_rendered = false;
}

std::size_t SongRenderer::Render(Synth& synth, std::span<Frame> frames)
{
    if (m_rendered)
        return 0;
    const Chunk chunk = m_frame < m_endFrame ? Play(synth, frames) : RingOut(synth, frames);
    m_rendered = chunk.ended;
    return chunk.frames;
}

SongRenderer::Chunk SongRenderer::Play(Synth& synth, std::span<Frame> frames)
{
    const std::size_t eventLimit = m_next + kEventsPerRender;
    std::size_t done = 0;
    while (done < frames.size() && m_frame < m_endFrame && m_next < eventLimit) {
        SendDueEvents(synth);
        const std::size_t count = std::min<std::uint64_t>(frames.size() - done, CountFramesToNextStop());
        synth.Render(frames.subspan(done, count));
        done += count;
        m_frame += count;
    }
    if (m_frame == m_endFrame) {
        // A last chord or drum beat may fall on the very end.
        SendDueEvents(synth);
        synth.ReleaseNotes();
    }
    return {done, false};
}

std::uint64_t SongRenderer::GetNextEventFrame() const
{
    return m_next < m_song->events.size() ? ToFrames(m_song->events[m_next].time) : m_endFrame;
}

std::uint64_t SongRenderer::CountFramesToNextStop() const
{
    const std::uint64_t next = GetNextEventFrame();
    // At frame 1000 with the next event at 1300, this gives 300. If an event is still due after a
    // full batch, it gives one block, so that the rest follow in the next. It is above zero before
    // the end, so Play's loop always advances.
    return std::min(next > m_frame ? next : m_frame + Synth::kBlockFrames, m_endFrame) - m_frame;
}

void SongRenderer::SendDueEvents(Synth& synth)
{
    const std::size_t limit = std::min(m_next + kEventsPerBlock, m_song->events.size());
    // Takes in events left over from earlier batches: 150 at one frame go out as 64, 64 and 22, a
    // block apart.
    while (m_next < limit && GetNextEventFrame() <= m_frame)
        synth.Send(m_song->events[m_next++].message, *m_song);
}

// Fades what still sounds after the end, and stops as soon as nothing does.
SongRenderer::Chunk SongRenderer::RingOut(Synth& synth, std::span<Frame> frames)
{
    const std::uint64_t lastFrame = m_endFrame + kRingOutFrames;
    frames = frames.first(std::min<std::uint64_t>(frames.size(), lastFrame - m_frame));
    synth.Render(frames);
    float peak = 0;
    for (Frame& frame : frames) {
        // Falls in a straight line from 1 at the song's end through 0.5 half a second later. The
        // peak is taken after this fade, over all the frames of this call.
        const float level = static_cast<float>(lastFrame - m_frame++) / kRingOutFrames;
        frame = {frame.left * level, frame.right * level};
        peak = std::max({peak, std::abs(frame.left), std::abs(frame.right)});
    }
    return {frames.size(), peak < kInaudible || m_frame == lastFrame};
}

} // namespace sequencer
