#pragma once

#include <compare>
#include <cstdint>

// A place on a disc as the media commands pack it: one byte a field, the track in the lowest.
struct Tmsf {
    int track = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;

    static constexpr Tmsf At(int track, int second) { return {track, second / 60, second % 60}; }
    static constexpr Tmsf Unpack(std::uint32_t packed)
    {
        const auto field = [packed](int index) { return static_cast<int>(packed >> 8 * index & 0xFF); };
        return {field(0), field(1), field(2), field(3)};
    }
    constexpr std::uint32_t Pack() const
    {
        return static_cast<std::uint32_t>(track | minutes << 8 | seconds << 16 | frames << 24);
    }
    constexpr int WholeSeconds() const { return minutes * 60 + seconds; }
    // In the order in which a disc plays.
    constexpr auto operator<=>(const Tmsf&) const = default;
};

// A length, packed in the same way with the minutes in the lowest byte.
struct Msf {
    int minutes = 0;
    int seconds = 0;
    int frames = 0;

    static constexpr Msf Unpack(std::uint32_t packed)
    {
        const Tmsf fields = Tmsf::Unpack(packed << 8);
        return {fields.minutes, fields.seconds, fields.frames};
    }
    constexpr std::uint32_t Pack() const { return Tmsf{0, minutes, seconds, frames}.Pack() >> 8; }
    constexpr int WholeSeconds() const { return minutes * 60 + seconds; }
};
