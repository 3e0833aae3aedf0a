#pragma once

#include "platform/base/unique_fd.h"
#include "platform/media/mci.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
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
    // The folders that were looked into to tell whether two of its names are one file. What they hold
    // may change that, and so the verdict, while the sheet stays as it is.
    std::vector<std::string> foldersSearched;
};

// Reads sheets as rippers and burning programs write them: with or without a byte-order mark, with
// either line end, with keywords in any case, and padded with NULs to the end of a block, after
// which a tagger may have added remarks. A NUL within a line that can be read with it is a character
// like any other. A track, an index or a file anywhere after a run of NULs makes the sheet damaged:
// the NULs may stand where lines were lost.
//
// Its data is one file when all its FILE lines name one file from `folder`, the sheet's own: with or
// without quotes, with either separator, with "./" before it, or in another case in any of its parts
// where a folder holds one entry by that part in any case, or none. Without a folder, the names alone
// are compared, in that way and in any case.
CueSheet ParseCueSheet(std::string_view text);
CueSheet ParseCueSheet(std::string_view text, const std::filesystem::path& folder);
// Reads the sheet at `path` from its file, which is open.
CueSheet ReadCueSheet(const UniqueFd& file, const std::string& path);
// The parts of the names that the FILE lines of the sheet in `file` give, folders and file alike, in
// upper case: the entries whose coming or going in its folders may change what it names. The lines
// of a sheet that cannot be played are looked through too.
std::set<std::string> ReadNamedEntries(const UniqueFd& file);

} // namespace cdrom
