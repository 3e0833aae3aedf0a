/*
 * Turns the bytes of one MIDI track chunk into events stamped with absolute ticks. Read takes one
 * event at a time from a shared byte cursor; delta times add up in m_tick, and the cursor's
 * failure flag ends the loop. The data of exclusives goes to a list of its own and the event
 * carries only an index into it, so the two lists that the caller passes belong together. Events
 * before a damaged one are kept, and a TrackEnd closes the track either way.
 */
#include "platform/media/sequencer/track_reader.h"

#include "platform/media/sequencer/byte_reader.h"

#include <algorithm>
#include <optional>

namespace sequencer {
namespace {

constexpr std::uint8_t kLargestData = 0x7F;
constexpr std::uint8_t kExclusiveStart = 0xF0;
constexpr std::uint8_t kExclusiveEnd = 0xF7;
constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kMetaTempo = 0x51;
constexpr int kTempoSize = 3;

class TrackReader {
public:
    TrackReader(std::string_view chunk, std::vector<TrackEvent>& events, std::vector<std::string>& exclusives)
        : m_bytes(chunk), m_events(events), m_exclusives(exclusives)
    {
    }

    void Read()
    {
        // m_tick has already moved on by the delta time of an event that then fails, so the end
        // comes from the last one read whole.
        std::uint64_t end = 0;
        while (!m_ended && ReadEvent())
            end = m_tick;
        m_events.push_back({end, TrackEnd{}});
    }

private:
    // False when the event is cut short or makes no sense, so that the next cannot be found.
    bool ReadEvent()
    {
        m_tick += m_bytes.VariableLength();
        // A byte up to 0x7F is already data, so it is only peeked at and left for the message:
        // after 90 3C 40, the bytes 00 3E 40 are a delta time of 0 and another note-on for channel
        // 0. Before any channel message the running status is 0, which ends the track below.
        const std::uint8_t status = m_bytes.Peek() > kLargestData ? m_bytes.Byte() : m_runningStatus;
        if (status == kMeta)
            ReadMeta();
        else if (status == kExclusiveStart || status == kExclusiveEnd)
            ReadExclusivePacket(status);
        else if (status > kLargestData && status < kExclusiveStart)
            ReadChannelMessage(status);
        else
            return false;
        return !m_bytes.HasFailed();
    }

    void ReadChannelMessage(std::uint8_t status)
    {
        // Many files rely on the running status outliving meta events and exclusives, so it does.
        m_runningStatus = status;
        Message message{static_cast<Kind>(status & 0xF0), static_cast<std::uint8_t>(status & 0x0F)};
        message.data1 = ReadData();
        if (message.kind != Kind::Program && message.kind != Kind::ChannelPressure)
            message.data2 = ReadData();
        // MIDI lets a note-on of velocity 0 stand for a note-off, so that running status can go
        // on.
        if (message.kind == Kind::NoteOn && message.data2 == 0)
            message.kind = Kind::NoteOff;
        if (!m_bytes.HasFailed())
            m_events.push_back({m_tick, message});
    }

    std::uint8_t ReadData() { return std::min(m_bytes.Byte(), kLargestData); }

    void ReadMeta()
    {
        const std::uint8_t type = m_bytes.Byte();
        ByteReader data(m_bytes.Bytes(m_bytes.VariableLength()));
        m_ended = type == kMetaEndOfTrack;
        if (type != kMetaTempo || m_bytes.HasFailed())
            return;
        // A tempo of 0 or one cut short is skipped without ending the track: m_bytes is already
        // past it, and only `data` has failed.
        if (const std::uint32_t tempo = data.BigEndian(kTempoSize); tempo != 0 && !data.HasFailed())
            m_events.push_back({m_tick, TempoChange{tempo}});
    }

    // An exclusive may come in several packets; the later ones have the closing byte as their status.
    void ReadExclusivePacket(std::uint8_t status)
    {
        const std::string_view packet = m_bytes.Bytes(m_bytes.VariableLength());
        if (status == kExclusiveStart)
            m_openExclusive.emplace();
        if (!m_openExclusive || m_bytes.HasFailed())
            return;
        m_openExclusive->append(packet);
        if (!packet.ends_with(static_cast<char>(kExclusiveEnd)))
            return;
        m_openExclusive->pop_back();
        // The index is the place that the next line fills, counted over all that the caller's list
        // already holds.
        const auto index = static_cast<std::uint32_t>(m_exclusives.size());
        m_exclusives.push_back(std::move(*m_openExclusive));
        m_openExclusive.reset();
        m_events.push_back({m_tick, Message{.kind = Kind::SystemExclusive, .exclusive = index}});
    }

    ByteReader m_bytes;
    std::vector<TrackEvent>& m_events;
    std::vector<std::string>& m_exclusives;
    std::optional<std::string> m_openExclusive;
    std::uint64_t m_tick = 0;
    std::uint8_t m_runningStatus = 0;
    bool m_ended = false;
};

} // namespace

void ReadTrack(std::string_view chunk, std::vector<TrackEvent>& events, std::vector<std::string>& exclusives)
{
    TrackReader(chunk, events, exclusives).Read();
}

} // namespace sequencer
