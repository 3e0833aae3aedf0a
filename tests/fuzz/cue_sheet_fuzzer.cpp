#include "platform/media/cdaudio/disc_mechanism.h"
#include "platform/media/cue_sheet.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

bool operator==(const cdrom::CueSheet& a, const cdrom::CueSheet& b)
{
    return a.fault == b.fault && a.firstTrack == b.firstTrack && a.tracks == b.tracks;
}

// As a ripper on Windows would have written the same sheet.
std::string WithMarkAndCrlf(const std::string& text)
{
    std::string written = "\xEF\xBB\xBF";
    for (const char c : text)
        written += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return written;
}

} // namespace

// Whatever a sheet says, it is read in the same way with a byte-order mark and CRLF line ends, or
// padded with NULs to its end, and laid out over data of any length it is a sound disc or a fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto dataEnd =
        input.ConsumeIntegralInRange<cdaudio::Sector>(0, 100 * 60 * cdaudio::kSectorsPerSecond);
    const std::string text = input.ConsumeRemainingBytesAsString();
    const cdrom::CueSheet sheet = cdrom::ParseCueSheet(text);
    if (sheet.fault ? !sheet.tracks.empty() : sheet.tracks.empty() || sheet.firstTrack < 1)
        std::abort();
    if (!text.starts_with("\xEF\xBB\xBF") && !(cdrom::ParseCueSheet(WithMarkAndCrlf(text)) == sheet))
        std::abort();
    // Nor does padding to a whole block change it, or a tagger's remark after the padding, on its
    // line or on one of its own. But NULs hide nothing that follows them: a damaged line after them
    // is always seen, and a track after padding always makes the sheet damaged.
    const std::string padding(512, '\0');
    const std::string remark = "REM REPLAYGAIN_ALBUM_GAIN -7.50 dB\n";
    const bool endsLine = text.ends_with('\n') || text.ends_with('\r');
    for (const std::string& padded :
         {text + padding, text + padding + "\n" + remark, endsLine ? text + padding + remark : text}) {
        if (!(cdrom::ParseCueSheet(padded) == sheet))
            std::abort();
    }
    if (!cdrom::ParseCueSheet(text + padding + "\nSESSION 02\n").fault ||
        !cdrom::ParseCueSheet(text + "\n" + padding + "TRACK 99 AUDIO\nINDEX 01 00:00:00\n").fault)
        std::abort();

    std::vector<cdaudio::TrackStart> starts;
    for (const cdrom::SheetTrack& track : sheet.tracks)
        starts.push_back({track.start, track.isAudio});
    const cdaudio::Contents contents = cdaudio::LayOutTracks(sheet.firstTrack, starts, dataEnd);
    if (contents.toc.HasDisc() == (contents.fault != 0) ||
        (contents.toc.HasDisc() && !contents.toc.IsSound()) || contents.toc.Whole().end > dataEnd)
        std::abort();
    return 0;
}
