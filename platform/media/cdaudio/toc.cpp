/*
 * Maps a sector to its track and checks a table's bounds and order.
 */
#include "platform/media/cdaudio/toc.h"

namespace cdaudio {

int Toc::FindTrack(Sector sector) const
{
    int number = 1;
    while (number < trackCount && GetTrack(number + 1).start <= sector)
        ++number;
    return number;
}

bool Toc::IsSound() const
{
    constexpr Sector kLongestDisc = 255 * 60 * kSectorsPerSecond;
    // Checked before the loop, since GetTrack indexes a fixed array with no check of its own.
    if (trackCount < 0 || trackCount > kMaxTracks)
        return false;
    Sector reached = 0;
    for (int number = 1; number <= trackCount; ++number) {
        const Track& track = GetTrack(number);
        if (track.start < reached || track.end <= track.start)
            return false;
        reached = track.end;
    }
    return reached <= kLongestDisc;
}

} // namespace cdaudio
