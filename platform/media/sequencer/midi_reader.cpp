/*
 * Turns the bytes of a MIDI file into a Song whose events carry absolute times. ReadMidi takes off
 * a RIFF wrapper if there is one, reads the header, collects the track chunks and hands them to
 * AppendSequence, which merges their events by tick and has a TickClock time them. The clock is
 * passed by value, so each sequence starts at tick 0 with the default tempo.
 */
#include "platform/media/sequencer/midi_reader.h"

#include "platform/media/sequencer/byte_reader.h"
#include "platform/media/sequencer/track_reader.h"

#include <algorithm>

namespace sequencer {
namespace {

constexpr std::uint32_t kIndependentTracksFormat = 2;

// Turns ticks into time. It counts in fractions of a microsecond, so that no rounding adds up.
class TickClock {
public:
    // The division is ticks per beat or, with the top bit set, a negative frame rate and ticks per frame.
    explicit TickClock(std::uint32_t division) : m_followsTempo(division < 0x8000), m_divisor(division)
    {
        if (m_followsTempo)
            return;
        // The high byte holds the frame rate, negated: 0xE728 gives 0x100 - 0xE7 = 25 frames of
        // 0x28 = 40 ticks, so a divisor of 1000 and ticks of 1000 microseconds.
        const std::uint32_t frameRate = 0x100 - (division >> 8);
        const std::uint32_t ticksPerFrame = division & 0xFF;
        // "29" stands for 30 frames in 1.001 seconds.
        const bool dropsFrames = frameRate == 29;
        m_tickLength = dropsFrames ? 1'001'000 : 1'000'000;
        m_divisor = std::uint64_t{dropsFrames ? 30 : frameRate} * ticksPerFrame;
    }

    // AdvanceTo divides by the divisor, so a division that makes it 0 must be turned down before
    // the clock is used.
    bool IsValid() const { return m_divisor != 0; }

    void SetTempo(TempoChange tempo)
    {
        if (m_followsTempo)
            m_tickLength = tempo.microsecondsPerBeat;
    }

    // A step that is longer than any song is shortened, so that the count cannot overflow.
    Time AdvanceTo(std::uint64_t tick)
    {
        // Just enough ticks to pass kLongestSong, where AppendSequence stops. Ticks must not go
        // backwards, since the difference is unsigned. At 480 ticks a beat and the default tempo,
        // 480 ticks add 240,000,000, which over 480 is 500,000 microseconds.
        const std::uint64_t tooManyTicks = (kLongestSong.count() + 1) * m_divisor / m_tickLength + 1;
        m_elapsed += std::min(tick - m_tick, tooManyTicks) * m_tickLength;
        m_tick = tick;
        return Time(m_elapsed / m_divisor);
    }

private:
    static constexpr std::uint64_t kDefaultTempo = 500'000;

    bool m_followsTempo;
    // A tick lasts m_tickLength / m_divisor microseconds.
    std::uint64_t m_divisor;
    std::uint64_t m_tickLength = kDefaultTempo;
    std::uint64_t m_tick = 0;
    std::uint64_t m_elapsed = 0;
};

std::string_view UnwrapRiff(std::string_view file)
{
    ByteReader bytes(file);
    if (bytes.Bytes(4) != "RIFF")
        return file;
    bytes.Bytes(4);
    if (bytes.Bytes(4) != "RMID")
        return {};
    while (!bytes.IsAtEnd()) {
        const std::string_view name = bytes.Bytes(4);
        const std::string_view chunk = bytes.Bytes(bytes.LittleEndian(4));
        if (name == "data")
            return chunk;
        // RIFF pads a chunk of odd size with one byte that its size leaves out.
        bytes.Bytes(chunk.size() % 2);
    }
    return {};
}

std::vector<std::string_view> FindTracks(ByteReader& bytes, std::size_t count)
{
    std::vector<std::string_view> tracks;
    while (tracks.size() < count && !bytes.IsAtEnd()) {
        const std::string_view name = bytes.Bytes(4);
        const std::string_view chunk = bytes.Bytes(bytes.BigEndian(4));
        if (name == "MTrk")
            tracks.push_back(chunk);
    }
    return tracks;
}

// Adds tracks that play together to the end of the song.
void AppendSequence(Song& song, const std::vector<std::string_view>& tracks, TickClock clock)
{
    std::vector<TrackEvent> events;
    for (const std::string_view track : tracks)
        ReadTrack(track, events, song.exclusives);
    // The tracks were read one after another, and a stable sort leaves events on the same tick in
    // track order.
    std::stable_sort(events.begin(), events.end(),
                     [](const TrackEvent& a, const TrackEvent& b) { return a.tick < b.tick; });

    const Time start = song.length;
    for (const TrackEvent& event : events) {
        const Time time = start + clock.AdvanceTo(event.tick);
        // The rest of the sequence is dropped, and the length stays at the last event that fitted.
        if (time > kLongestSong)
            return;
        song.length = time;
        if (const auto* message = std::get_if<Message>(&event.what))
            song.events.push_back({time, *message});
        else if (const auto* tempo = std::get_if<TempoChange>(&event.what))
            clock.SetTempo(*tempo);
    }
}

} // namespace

std::optional<Song> ReadMidi(std::string_view file)
{
    ByteReader bytes(UnwrapRiff(file));
    if (bytes.Bytes(4) != "MThd")
        return std::nullopt;
    ByteReader header(bytes.Bytes(bytes.BigEndian(4)));
    const std::uint32_t format = header.BigEndian(2);
    const std::vector<std::string_view> tracks = FindTracks(bytes, header.BigEndian(2));
    const TickClock clock(header.BigEndian(2));
    if (header.HasFailed() || format > kIndependentTracksFormat || tracks.empty() || !clock.IsValid())
        return std::nullopt;

    Song song;
    // Independent tracks play in turn: each starts at the song.length that the one before it left.
    if (format == kIndependentTracksFormat) {
        for (const std::string_view track : tracks)
            AppendSequence(song, {track}, clock);
    } else {
        AppendSequence(song, tracks, clock);
    }
    return song;
}

} // namespace sequencer
