#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sequencer {

using Time = std::chrono::microseconds;

constexpr int kChannelCount = 16;

// The high half of a channel message's status byte, or the whole of a system message's.
enum class Kind : std::uint8_t {
    NoteOff = 0x80,
    NoteOn = 0x90,
    KeyPressure = 0xA0,
    Controller = 0xB0,
    Program = 0xC0,
    ChannelPressure = 0xD0,
    PitchBend = 0xE0,
    SystemExclusive = 0xF0,
};

// The channel is below kChannelCount and the data bytes below 128. A NoteOn has a velocity.
struct Message {
    Kind kind = Kind::NoteOff;
    std::uint8_t channel = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    // Of a SystemExclusive: its place in Song::exclusives.
    std::uint32_t exclusive = 0;
};

struct Event {
    Time time{};
    Message message;
};

// A MIDI file with its tracks merged and its tempo map applied.
struct Song {
    // In playing order; none is later than the length.
    std::vector<Event> events;
    // Without their opening and closing bytes.
    std::vector<std::string> exclusives;
    Time length{};
};

} // namespace sequencer
