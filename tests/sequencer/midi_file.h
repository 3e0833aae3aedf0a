#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Builds MIDI files. With the default division and tempo a tick is a millisecond.
namespace midi_file {

constexpr int kOrgan = 16;
constexpr int kFlute = 73;
constexpr int kA440 = 69;

inline std::string Bytes(std::initializer_list<int> bytes)
{
    return {bytes.begin(), bytes.end()};
}

inline std::string BigEndian(std::size_t value, int size)
{
    std::string bytes;
    while (size-- > 0)
        bytes += static_cast<char>(value >> 8 * size);
    return bytes;
}

// The time from the event before, as a variable-length quantity.
inline std::string Delta(std::uint32_t ticks)
{
    std::string delta(1, static_cast<char>(ticks & 0x7F));
    while (ticks >>= 7)
        delta.insert(delta.begin(), static_cast<char>(ticks | 0x80));
    return delta;
}

// An event that comes so many ticks after the one before it.
inline std::string After(std::uint32_t ticks, std::initializer_list<int> event)
{
    return Delta(ticks) + Bytes(event);
}

inline std::string Tempo(std::uint32_t ticks, std::uint32_t microsecondsPerBeat)
{
    return After(ticks, {0xFF, 0x51, 3}) + BigEndian(microsecondsPerBeat, 3);
}

inline std::string End(std::uint32_t ticks = 0)
{
    return After(ticks, {0xFF, 0x2F, 0});
}

inline std::string Program(int program)
{
    return After(0, {0xC0, program});
}

inline std::string Note(int key, std::uint32_t ticks)
{
    return After(0, {0x90, key, 110}) + After(ticks, {0x80, key, 0});
}

inline std::string Chunk(const std::string& name, const std::string& contents)
{
    return name + BigEndian(contents.size(), 4) + contents;
}

inline std::string Header(int format, std::size_t tracks, int division)
{
    return Chunk("MThd", BigEndian(format, 2) + BigEndian(tracks, 2) + BigEndian(division, 2));
}

inline std::string File(const std::vector<std::string>& tracks, int format = 1, int division = 500)
{
    std::string file = Header(format, tracks.size(), division);
    for (const std::string& track : tracks)
        file += Chunk("MTrk", track);
    return file;
}

} // namespace midi_file
