#pragma once

#include "platform/base/unique_fd.h"
#include "platform/media/mci.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The sheet of a disc image: its tracks, as they lie in its one data file. What a sheet says of
// titles, flags, codes, CD-TEXT and gaps that its data does not hold is not needed to play it.
namespace cdrom {

struct SheetTrack {
    // The sector of the data where the track's index 1 begins; a sector is 2352 bytes.
    std::int32_t start = 0;
    bool isAudio = true;

    bool operator==(const SheetTrack&) const = default;
};

struct CueSheet {
    // The number that the sheet gives its first track; the others follow it.
    int firstTrack = 0;
    std::vector<SheetTrack> tracks;
    // Why the sheet cannot be played: one of the image errors of mci.h, or 0.
    MciError fault = 0;
};

// Reads sheets as rippers and burning programs write them: with or without a byte-order mark, with
// either line end, and with keywords in any case.
CueSheet ParseCueSheet(std::string_view text);
// Reads the sheet from a file that is open.
CueSheet ReadCueSheet(const UniqueFd& file);

} // namespace cdrom
