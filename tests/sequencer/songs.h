#pragma once

#include "tests/sequencer/midi_file.h"

#include <array>
#include <map>
#include <vector>

// Whole arrangements, the loudest that a song may ask for, a loud beat and an ordinary one, eight
// seconds each.
namespace songs {

constexpr std::uint32_t kLength = 8000;
constexpr std::uint32_t kBar = 2000;
constexpr int kDrums = 9;

constexpr int kVolume = 7;
constexpr int kPan = 10;
constexpr int kExpression = 11;

constexpr int kKick = 36;
constexpr int kSnare = 38;
constexpr int kClosedHat = 42;
constexpr int kCrash = 49;

// C, A minor, F and G, a bar each, from middle C.
constexpr std::array<std::array<int, 4>, 4> kChords{
    {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}}};

// Events at times from the start, in any order; those at the same time keep the order they were added in.
class Track {
public:
    void Add(std::uint32_t time, std::initializer_list<int> event)
    {
        m_events.emplace(time, midi_file::Bytes(event));
    }

    void Set(int channel, int controller, int value) { Add(0, {0xB0 | channel, controller, value}); }

    void Sound(int channel, int key, int velocity, std::uint32_t from, std::uint32_t length)
    {
        Add(from, {0x90 | channel, key, velocity});
        Add(from + length, {0x80 | channel, key, 0});
    }

    // It ends with the song, even when its last event is earlier.
    std::string Bytes() const
    {
        std::string bytes;
        std::uint32_t last = 0;
        for (const auto& [time, event] : m_events) {
            bytes += midi_file::Delta(time - last) + event;
            last = time;
        }
        return bytes + midi_file::End(kLength - last);
    }

private:
    std::multimap<std::uint32_t, std::string> m_events;
};

struct Part {
    int program;
    // Added to the chords' keys.
    int transpose;
};

// Fifteen loud instruments for so many milliseconds, each at full volume and expression, striking four-note
// chords at full velocity eight times a bar, over drums at full velocity.
inline std::vector<std::string> DenseTracks(std::uint32_t length)
{
    constexpr std::array<Part, 15> kParts{{{30, -12},
                                           {61, 0},
                                           {48, 0},
                                           {19, 12},
                                           {81, 12},
                                           {62, 0},
                                           {16, 0},
                                           {38, -24},
                                           {29, -12},
                                           {56, 12},
                                           {0, 0},
                                           {50, -12},
                                           {87, -24},
                                           {90, 0},
                                           {80, 12}}};
    constexpr int kFull = 127;
    constexpr std::uint32_t kStrike = kBar / 8;
    std::vector<std::string> tracks;
    for (int part = 0; part < static_cast<int>(kParts.size()); ++part) {
        const auto [program, transpose] = kParts[part];
        // Every channel but the drums'.
        const int channel = part < kDrums ? part : part + 1;
        Track track;
        track.Set(channel, kVolume, kFull);
        track.Set(channel, kExpression, kFull);
        track.Add(0, {0xC0 | channel, program});
        for (std::uint32_t time = 0; time < length; time += kStrike) {
            for (const int key : kChords[time / kBar % kChords.size()])
                track.Sound(channel, key + transpose, kFull, time, kStrike - 10);
        }
        tracks.push_back(track.Bytes());
    }
    Track drums;
    drums.Set(kDrums, kVolume, kFull);
    drums.Set(kDrums, kExpression, kFull);
    for (std::uint32_t time = 0; time < length; time += kStrike / 2) {
        drums.Sound(kDrums, kClosedHat, kFull, time, 50);
        if (time % (kBar / 4) == 0)
            drums.Sound(kDrums, time % (kBar / 2) == 0 ? kKick : kSnare, kFull, time, 100);
        if (time % kBar == 0)
            drums.Sound(kDrums, kCrash, kFull, time, 100);
    }
    tracks.push_back(drums.Bytes());
    return tracks;
}

inline std::string Dense()
{
    return midi_file::File(DenseTracks(kLength));
}

// Drums at full velocity, whose hits stand well above the chords that strings on the left and an organ
// on the right hold through each bar over a bass. A gain that falls on each beat and climbs back
// between them is heard as the chords swelling.
inline std::string Beat()
{
    constexpr int kStrings = 48;
    constexpr int kBass = 38;
    constexpr int kLeft = 0;
    constexpr int kRight = 127;
    constexpr std::uint32_t kBeat = kBar / 4;

    Track band;
    const auto play = [&](int channel, int program, int volume, int pan) {
        band.Set(channel, kVolume, volume);
        band.Set(channel, kPan, pan);
        band.Add(0, {0xC0 | channel, program});
    };
    play(0, kStrings, 127, kLeft);
    play(1, midi_file::kOrgan, 127, kRight);
    play(2, kBass, 127, 64);
    band.Set(kDrums, kVolume, 127);
    for (std::uint32_t time = 0; time < kLength; time += kBeat) {
        const auto& chord = kChords[time / kBar % kChords.size()];
        if (time % kBar == 0) {
            for (const int key : chord) {
                band.Sound(0, key, 110, time, kBar - 20);
                band.Sound(1, key + 12, 110, time, kBar - 20);
            }
        }
        band.Sound(2, chord[0] - 24, 120, time, kBeat - 20);
        band.Sound(kDrums, time % kBar == 0 || time % kBar == kBar / 2 ? kKick : kSnare, 127, time, 100);
        band.Sound(kDrums, kKick, 127, time, 100);
        band.Sound(kDrums, kClosedHat, 100, time + kBeat / 2, 50);
    }
    return midi_file::File({band.Bytes()}, 0);
}

// Drums, bass, piano, strings and a tune, at the volumes and velocities of an ordinary song.
inline std::string Sparse()
{
    constexpr int kBass = 33;
    constexpr int kPiano = 0;
    constexpr int kStrings = 48;
    constexpr int kFlute = midi_file::kFlute;
    constexpr std::uint32_t kBeat = kBar / 4;
    constexpr std::array<int, 16> kTune{72, 74, 76, 72, 69, 72, 76, 69, 69, 72, 77, 76, 74, 71, 67, 74};

    Track band;
    const auto play = [&](int channel, int program, int volume) {
        band.Set(channel, kVolume, volume);
        band.Add(0, {0xC0 | channel, program});
    };
    play(0, kBass, 100);
    play(1, kPiano, 100);
    play(2, kStrings, 80);
    play(3, kFlute, 100);
    band.Set(kDrums, kVolume, 100);
    for (std::uint32_t time = 0; time < kLength; time += kBeat) {
        const auto& chord = kChords[time / kBar % kChords.size()];
        const int beat = static_cast<int>(time / kBeat);
        band.Sound(0, chord[0] - 24, 100, time, kBeat - 20);
        if (time % kBar == 0) {
            for (const int key : chord) {
                band.Sound(1, key, 80, time, kBar / 2);
                band.Sound(2, key - 12, 70, time, kBar - 20);
            }
        }
        band.Sound(3, kTune[beat % kTune.size()], 100, time, kBeat - 20);
        band.Sound(kDrums, beat % 2 == 0 ? kKick : kSnare, 100, time, 100);
        band.Sound(kDrums, kClosedHat, 80, time, 50);
        band.Sound(kDrums, kClosedHat, 70, time + kBeat / 2, 50);
    }
    return midi_file::File({band.Bytes()}, 0);
}

} // namespace songs
