#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace cdaudio {

// A place on the disc or a length, in sectors. A sector is one frame of a disc's time.
using Sector = std::int32_t;

constexpr int kSectorsPerSecond = 75;
constexpr std::size_t kSectorBytes = 2352;
// The sound is 16-bit little-endian stereo.
constexpr int kSampleRate = 44100;
constexpr int kSamplesPerSector = kSampleRate / kSectorsPerSecond;
constexpr int kMaxTracks = 99;

// From `start` up to, but without, `end`.
struct Extent {
    Sector start = 0;
    Sector end = 0;

    Sector Length() const { return end - start; }
    bool operator==(const Extent&) const = default;
};

struct Track : Extent {
    std::uint32_t isAudio = 0;

    bool operator==(const Track&) const = default;
};

// A disc's table of contents; without tracks it stands for no disc. It travels between processes
// as it is. Tracks are numbered from 1.
struct Toc {
    std::int32_t trackCount = 0;
    std::array<Track, kMaxTracks> tracks;

    bool HasDisc() const { return trackCount > 0; }
    bool HasTrack(int number) const { return number >= 1 && number <= trackCount; }
    const Track& GetTrack(int number) const { return tracks[number - 1]; }
    Extent Whole() const
    {
        return HasDisc() ? Extent{GetTrack(1).start, GetTrack(trackCount).end} : Extent{};
    }
    // The last track that starts at or before the sector; at least 1.
    int FindTrack(Sector sector) const;
    // No track is empty or overlaps another, and the disc's times fit their packed forms.
    bool IsSound() const;

    bool operator==(const Toc&) const = default;
};

} // namespace cdaudio
