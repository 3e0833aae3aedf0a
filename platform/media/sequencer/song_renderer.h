#pragma once

#include "platform/media/sequencer/song.h"
#include "platform/media/sequencer/synth.h"

#include <bitset>
#include <memory>

namespace sequencer {

inline std::uint64_t ToFrames(Time time)
{
    return static_cast<std::uint64_t>(time.count()) * Synth::kRate / std::micro::den;
}

// The first time that is at this frame.
inline Time ToTime(std::uint64_t frames)
{
    return Time(static_cast<Time::rep>((frames * std::micro::den + Synth::kRate - 1) / Synth::kRate));
}

// Plays a song through a synthesiser from any place in it, and lets it ring out at the end. The song
// is shared with the levels found ahead of play, which render it as the decoder does.
class SongRenderer {
public:
    explicit SongRenderer(std::shared_ptr<const Song> song);

    const std::shared_ptr<const Song>& GetSong() const { return m_song; }
    // Of the next frame to render.
    std::uint64_t GetFrame() const { return m_frame; }
    // All that the song sounds, its ringing out included, has been rendered.
    bool IsRendered() const { return m_rendered; }

    // Brings the synthesiser to where the song is at this time, as a seek hears it.
    void ChaseTo(Synth& synth, Time time);
    // The next frames of the song, which may be fewer than asked for where a flood of events is spread
    // out; none once it is all rendered.
    std::size_t Render(Synth& synth, std::span<Frame> frames);

private:
    struct Chunk {
        std::size_t frames;
        bool ended;
    };

    Chunk Play(Synth& synth, std::span<Frame> frames);
    Chunk RingOut(Synth& synth, std::span<Frame> frames);
    std::uint64_t GetNextEventFrame() const;
    std::uint64_t CountFramesToNextStop() const;
    void SendDueEvents(Synth& synth);

    std::shared_ptr<const Song> m_song;
    std::uint64_t m_endFrame;
    // Those that sound a note before any program change, and so with the instrument that a reset gives.
    std::bitset<kChannelCount> m_playedAsReset;
    std::size_t m_next = 0;
    std::uint64_t m_frame = 0;
    bool m_rendered = false;
};

} // namespace sequencer
