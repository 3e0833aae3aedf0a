#include "platform/media/cd_drives.h"
#include "platform/media/cdaudio/disc_mechanism.h"
#include "platform/media/cdaudio/disc_reader.h"
#include "platform/media/cue_sheet.h"
#include "tests/rig/cd_image.h"
#include "tests/rig/sandbox.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gmock/gmock.h>
#include <sys/inotify.h>
#include <sys/stat.h>

using namespace cdaudio;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace cdrom {

void PrintTo(const SheetTrack& track, std::ostream* out)
{
    *out << (track.isAudio ? "audio" : "data") << " from sector " << track.start;
}

} // namespace cdrom

namespace {

std::string TakeAll(DiscReader& reader)
{
    std::string sound;
    EXPECT_TRUE(rig::WaitUntil([&] {
        char piece[40'000];
        sound.append(piece, reader.Take(std::as_writable_bytes(std::span(piece))));
        return reader.IsAllTaken();
    }));
    return sound;
}

Toc AwaitDisc(const DiscReader& reader)
{
    EXPECT_TRUE(rig::WaitUntil([&] { return reader.GetContents().value_or(Contents{}).toc.HasDisc(); }));
    return reader.GetContents()->toc;
}

// One track of 100 sectors, each filled with its number plus one.
struct ScriptedMechanism : Mechanism {
    std::function<bool(Extent)> canRead;

    explicit ScriptedMechanism(std::function<bool(Extent)> script) : canRead(std::move(script)) {}
    Contents Look() override { return {false, {1, {Track{{0, 100}, true}}}}; }
    void MoveTray(bool) override {}
    bool Read(Sector start, std::span<std::byte> sound) override
    {
        for (std::size_t index = 0; index < sound.size(); ++index)
            sound[index] = static_cast<std::byte>(start + index / kSectorBytes + 1);
        return canRead({start, start + static_cast<Sector>(sound.size() / kSectorBytes)});
    }
};

TEST(DriveList, NamesImagesAndTellsWhichHoldADisc)
{
    rig::NameCdDrives({"missing", "full", "without data"});
    rig::WriteCdImage("full", {{1}});
    fs::remove(rig::WriteCdImage("without data", {{1}}).binPath);

    EXPECT_EQ(cdrom::CountDrives(), 3);
    for (int drive = -1; drive <= 3; ++drive) {
        EXPECT_EQ(cdrom::IsCdRomDrive(drive), drive >= 0 && drive < 3) << drive;
        EXPECT_EQ(cdrom::IsDiscInDrive(drive), drive == 1) << drive;
    }

    rig::WriteFile(rig::SettingsFile("system.ini"), "[cdrom]\ndrive1=\ndrive3=/dev/null\n");
    EXPECT_THAT(cdrom::ListDrives(), testing::ElementsAre("/dev/null"));
    EXPECT_FALSE(cdrom::IsDiscInDrive(0));
}

TEST(Image, IsReadBitForBitWithoutItsDataTracks)
{
    const rig::CdImage image = rig::WriteCdImage("disc", {{1.2}, {0.4}, {1, false}, {5}, {1, false}});
    DiscReader reader(OpenMechanism(image.cuePath), [] {});
    const Toc toc = AwaitDisc(reader);
    ASSERT_EQ(toc.trackCount, 5);
    EXPECT_EQ(toc.GetTrack(3), (Track{{120, 195}, false}));
    EXPECT_EQ(toc.Whole(), (Extent{0, 645}));

    const Route route(toc, {10, toc.Whole().end});
    reader.Follow(route);
    EXPECT_TRUE(TakeAll(reader) == rig::ToBytes(image.tracks[0]).substr(10 * kSectorBytes) +
                                       rig::ToBytes(image.tracks[1]) + rig::ToBytes(image.tracks[3]));
    EXPECT_EQ(route.Ahead(110).start, toc.GetTrack(4).start);
    EXPECT_EQ(route.Ahead(route.Length()).start, toc.GetTrack(4).end);
}

// The disc's title, in the one pack of CD-TEXT that a burning program writes for it.
const std::string kCdTextTitle("\x80\0\0\0Trivane\0\0\0\0\0\x3C\x91", 18);

// The data is what the disc test and the drive find by the one rule, whatever the sheet names.
TEST(Image, ThatCannotPlaySaysWhyAtOnceAndAShortOnePlaysWhatThereIs)
{
    enum class File { Some, Missing, Pipe, Zero };
    const std::string file = "FILE \"disc.bin\" BINARY\n";
    const std::string first = file + "TRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    const std::string severalFiles = "FILE \"01.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                     "FILE \"02.wav\" WAVE\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n";
    const struct {
        std::string sheet;
        File sheetFile = File::Some;
        File data = File::Some;
        MciError fault = 0;
        // Of the sheet and the data files alone, which the disc test looks at.
        bool seenByDiscTest = false;
        Sector end = 0;
        // What a sheet names beside it.
        std::string cdText;
        // Where the system keeps its temporary files.
        const char* temporaryFolder = nullptr;
    } cases[] = {
        {.sheet = "", .fault = MCIERR_IMAGE_NO_TRACK},
        {.sheet = file, .fault = MCIERR_IMAGE_NO_TRACK},
        {.sheet = "\xFF\xFE nonsense", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = first + "TRACK 02 AUDIO\nINDEX 01 00:00:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = first + "TRACK 02 AUDIO\nINDEX 01 soon\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = first + "TRACK 02 VIDEO\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = first, .data = File::Missing, .fault = MCIERR_IMAGE_NO_DATA, .seenByDiscTest = true},
        {.sheet = "FILE \"data.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         .data = File::Missing,
         .fault = MCIERR_IMAGE_NO_DATA,
         .seenByDiscTest = true},
        {.sheet = first, .data = File::Pipe, .fault = MCIERR_IMAGE_DATA_UNREADABLE, .seenByDiscTest = true},
        {.sheet = first, .data = File::Zero, .fault = MCIERR_IMAGE_DATA_UNREADABLE, .seenByDiscTest = true},
        {.sheetFile = File::Pipe, .fault = MCIERR_IMAGE_SHEET_UNREADABLE, .seenByDiscTest = true},
        {.sheetFile = File::Zero, .fault = MCIERR_IMAGE_SHEET_UNREADABLE, .seenByDiscTest = true},
        {.sheet = file + "TRACK 01 AUDIO\nINDEX 01 00:05:00\n", .fault = MCIERR_IMAGE_TOO_SHORT},
        {.sheet = file + "TRACK 01 AUDIO\nINDEX 01 00:05:00\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n",
         .fault = MCIERR_IMAGE_DAMAGED},
        // Two seconds of data: the second track ends with it, and the third is not there.
        {.sheet = first + "TRACK 02 AUDIO\nINDEX 01 00:01:00\nTRACK 03 AUDIO\nINDEX 01 70:00:00\n",
         .end = 150},
        {.sheet = file + "TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", .end = 150},
        // As burning programs write it; the CD-TEXT is not needed to play.
        {.sheet = "CDTEXTFILE \"disc.cdt\"\n" + first, .end = 150, .cdText = kCdTextTitle},
        // As rippers on Windows write it.
        {.sheet = "\xEF\xBB\xBF"
                  "FILE \"disc.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n",
         .end = 150},
        // A temporary folder that is missing, or that cannot be written to, is not needed either.
        {.sheet = first, .end = 150, .temporaryFolder = "/nowhere"},
        {.sheet = first, .end = 150, .temporaryFolder = "/proc"},
        // A file for each track, as many rippers write, whether or not there is data of the sheet's name.
        {.sheet = severalFiles,
         .data = File::Missing,
         .fault = MCIERR_IMAGE_SEVERAL_FILES,
         .seenByDiscTest = true},
        {.sheet = severalFiles, .fault = MCIERR_IMAGE_SEVERAL_FILES, .seenByDiscTest = true},
    };
    const auto place = [](const std::string& name, File kind, const std::string& contents) {
        const fs::path path = rig::Sandbox() / name;
        fs::remove(path);
        if (kind == File::Some)
            rig::WriteFile(name, contents);
        else if (kind == File::Pipe)
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else if (kind == File::Zero)
            fs::create_symlink("/dev/zero", path);
    };
    fs::remove(rig::Sandbox() / "data.bin");
    const char* const inherited = getenv("TMPDIR");
    const std::optional<std::string> systemFolder =
        inherited ? std::optional<std::string>(inherited) : std::nullopt;
    for (const auto& [sheet, sheetFile, data, fault, seenByDiscTest, end, cdText, temporaryFolder] : cases) {
        place("disc.cue", sheetFile, sheet);
        place("disc.bin", data, std::string(150 * kSectorBytes, '\1'));
        place("disc.cdt", cdText.empty() ? File::Missing : File::Some, cdText);
        if (sheet.starts_with("FILE \"data.bin"))
            rig::WriteFile("data.bin", std::string(150 * kSectorBytes, '\1'));
        const std::string path = rig::Sandbox() / "disc.cue";
        if (temporaryFolder)
            setenv("TMPDIR", temporaryFolder, 1);

        const Contents contents = OpenMechanism(path)->Look();
        EXPECT_EQ(contents.fault, fault) << sheet;
        EXPECT_EQ(contents.toc.Whole().end, end) << sheet;
        EXPECT_EQ(cdrom::CheckImage(path), seenByDiscTest ? fault : 0) << sheet;
        if (systemFolder)
            setenv("TMPDIR", systemFolder->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
}

TEST(CueSheet, TellsWhereTheTracksOfItsOneFileBeginAsRippersAndBurningProgramsWriteIt)
{
    using cdrom::SheetTrack;
    const std::string kTwoTracks = "FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                   "TRACK 02 AUDIO\nINDEX 01 00:02:00\n";
    const std::vector<SheetTrack> kTwoTrackStarts{{0, true}, {150, true}};
    const auto twoFiles = [](const std::string& first, const std::string& second) {
        return "FILE \"" + first + "\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"" + second +
               "\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n";
    };
    std::string kTwoTracksCrlf;
    for (const char c : kTwoTracks)
        kTwoTracksCrlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // NULs up to the end of a block of 2048 bytes.
    const auto padded = [](const std::string& sheet) {
        return sheet + std::string(2048 - sheet.size(), '\0');
    };
    const std::string kGain = "REM REPLAYGAIN_ALBUM_GAIN -7.50 dB";
    std::string kManyRemarks;
    for (int line = 0; line < 400; ++line)
        kManyRemarks +=
            "REM A remark that a program left, as long as many are: line " + std::to_string(line) + "\n";
    const struct {
        std::string sheet;
        int firstTrack = 1;
        std::vector<SheetTrack> tracks;
        MciError fault = 0;
    } cases[] = {
        {.sheet = "REM Two songs, as a burning program writes them\n"
                  "CATALOG 0000000000000\n"
                  "CDTEXTFILE \"disc.cdt\"\n"
                  "PERFORMER \"The Trivane Band\"\n"
                  "TITLE \"Two Songs\"\n"
                  "FILE \"disc.bin\" BINARY\n"
                  "  TRACK 01 AUDIO\n"
                  "    TITLE \"One\"\n"
                  "    SONGWRITER \"Someone\"\n"
                  "    ISRC XXTRV0000001\n"
                  "    FLAGS DCP PRE\n"
                  "    INDEX 01 00:00:00\n"
                  "  TRACK 02 AUDIO\n"
                  "    FLAGS 4CH\n"
                  "    INDEX 00 00:31:70\n"
                  "    INDEX 01 00:33:70\n"
                  "    INDEX 02 01:00:00\n",
         .tracks = {{0, true}, {33 * 75 + 70, true}}},
        {.sheet = "FILE \"mixed.bin\" BINARY\n"
                  "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                  "  TRACK 02 AUDIO\n    PREGAP 00:02:00\n    INDEX 01 10:00:00\n"
                  "  TRACK 03 AUDIO\n    INDEX 01 12:30:15\n    POSTGAP 00:02:00\n",
         .tracks = {{0, false}, {600 * 75, true}, {750 * 75 + 15, true}}},
        {.sheet = "FILE \"video.bin\" BINARY\n"
                  "  TRACK 02 MODE2/2352\n    INDEX 01 00:00:00\n"
                  "  TRACK 03 MODE2/2336\n    INDEX 01 00:04:00\n",
         .firstTrack = 2,
         .tracks = {{0, false}, {300, false}}},
        {.sheet = "\xEF\xBB\xBFREM GENRE Rock\r\nREM DATE 1999\r\nREM COMMENT \"a ripper on Windows\"\r\n"
                  "PERFORMER \"Someone\"\r\nFILE \"Someone - Album.wav\" WAVE\r\n"
                  "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                  "  TRACK 02 AUDIO\r\n    INDEX 01 03:15:42\r\n",
         .tracks = {{0, true}, {195 * 75 + 42, true}}},
        {.sheet = "file disc.bin binary\n\ttrack 1 audio\n\tindex 1 0:0:0\n\tindex 1 0:1:0\n",
         .tracks = {{0, true}}},
        {.sheet = "FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                  "FILE \"disc.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:02:00\n",
         .tracks = {{0, true}, {150, true}}},
        // One file, with quotes or without, and with either separator before it.
        {.sheet = "FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                  "FILE disc.bin BINARY\nTRACK 02 AUDIO\nINDEX 01 00:02:00\n"
                  "FILE .\\disc.bin BINARY\nTRACK 03 AUDIO\nINDEX 01 00:04:00\n"
                  "FILE \"./disc.bin\" BINARY\nTRACK 04 AUDIO\nINDEX 01 00:06:00\n",
         .tracks = {{0, true}, {150, true}, {300, true}, {450, true}}},
        // And in any case, where the folder holds no file by that name.
        {.sheet = "FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                  "FILE \"DISC.BIN\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:02:00\n"
                  "FILE .\\Disc.bin BINARY\nTRACK 03 AUDIO\nINDEX 01 00:04:00\n",
         .tracks = {{0, true}, {150, true}, {300, true}}},
        // Padded with NULs to a whole block, as some programs write it, after either line end.
        {.sheet = kTwoTracks + std::string(4096 - kTwoTracks.size(), '\0'), .tracks = kTwoTrackStarts},
        {.sheet = kTwoTracks + std::string(100, '\0') + "\x1A", .tracks = kTwoTrackStarts},
        {.sheet = "\xEF\xBB\xBF"
                  "FILE \"disc.bin\" BINARY\r\nTRACK 01 AUDIO\r\nINDEX 01 00:00:00\r\n" +
                  std::string(512, '\0'),
         .tracks = {{0, true}}},
        // A tagger's remark after the padding, on the padding's line or on one of its own, with the
        // line ends of either system, and after a last line that had none.
        {.sheet = padded(kTwoTracks) + kGain + "\n", .tracks = kTwoTrackStarts},
        {.sheet = padded(kTwoTracks) + "\n" + kGain + "\n", .tracks = kTwoTrackStarts},
        {.sheet = padded(kTwoTracksCrlf) + "\r\n" + kGain + "\r\n", .tracks = kTwoTrackStarts},
        {.sheet = padded(kTwoTracks.substr(0, kTwoTracks.size() - 1)) + kGain + "\n",
         .tracks = kTwoTrackStarts},
        {.sheet = padded(kTwoTracks) + "\n\nTITLE \"Two\"\n" + kGain + "\n\x1A", .tracks = kTwoTrackStarts},
        // But not a track, an index or a file: the padding may stand for lines that were lost.
        {.sheet = padded(kTwoTracks) + kGain + "\nINDEX 02 00:03:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = padded(kTwoTracks) + "FILE \"disc.bin\" BINARY\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = padded(kTwoTracks.substr(0, kTwoTracks.size() - 1)) + "TRACK 03 AUDIO\nINDEX 01 00:04:00\n",
         .fault = MCIERR_IMAGE_DAMAGED},
        // Nor where the NULs end a line, or lie within one that could be read with them.
        {.sheet = kTwoTracks.substr(0, kTwoTracks.size() - 1) + std::string(512, '\0') +
                  "\nTRACK 03 AUDIO\nINDEX 01 00:04:00\n",
         .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = kTwoTracks + "REM x" + std::string(512, '\0') + "track 03 AUDIO\nINDEX 01 00:04:00\n",
         .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = kTwoTracks + "TITLE \"Two\"" + std::string(512, '\0') + "INDEX 02 00:03:00\n",
         .fault = MCIERR_IMAGE_DAMAGED},
        // A NUL in a title, which is not needed to play, hides none of the tracks after it.
        {.sheet = "FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTITLE \"One\0\0\"\n"
                  "TRACK 02 AUDIO\nTITLE \"Two\0Songs\"\nINDEX 01 00:02:00\n"s,
         .tracks = kTwoTrackStarts},
        // Longer than any one read of the file.
        {.sheet = kTwoTracks.substr(0, kTwoTracks.find("TRACK 02")) + kManyRemarks +
                  kTwoTracks.substr(kTwoTracks.find("TRACK 02")),
         .tracks = kTwoTrackStarts},

        {.sheet = "", .fault = MCIERR_IMAGE_NO_TRACK},
        {.sheet = "\xEF\xBB\xBFREM nothing\r\n", .fault = MCIERR_IMAGE_NO_TRACK},
        {.sheet = "FILE \"01.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"02.wav\" WAVE\n",
         .fault = MCIERR_IMAGE_SEVERAL_FILES},
        {.sheet = "FILE \"cd1/disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                  "FILE \"cd1/disc2.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n",
         .fault = MCIERR_IMAGE_SEVERAL_FILES},
        // Names that differ in their folder are not one file by their text alone.
        {.sheet = twoFiles("cd1/disc.bin", "cd2\\disc.bin"), .fault = MCIERR_IMAGE_SEVERAL_FILES},
        {.sheet = twoFiles("disc.bin", "/music/disc.bin"), .fault = MCIERR_IMAGE_SEVERAL_FILES},
        // A run of NULs within the sheet is not where it ends: the tracks after it are not lost in the
        // track before, and the sheet says that it is damaged.
        {.sheet = kTwoTracks.substr(0, kTwoTracks.find("TRACK 02")) + std::string(512, '\0') +
                  kTwoTracks.substr(kTwoTracks.find("TRACK 02")),
         .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet =
             "\xEF\xBB\xBF" + kTwoTracks + std::string(512, '\0') + "\nTRACK 03 AUDIO\nINDEX 01 00:04:00\n",
         .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "FILE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "INDEX 01 00:00:00\nTRACK 01 AUDIO\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "TRACK 00 AUDIO\nINDEX 01 00:00:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "TRACK 100 AUDIO\nINDEX 01 00:00:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "TRACK 01 CDG\nINDEX 01 00:00:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "TRACK 01 AUDIO\nINDEX 00 00:00:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "TRACK 01 AUDIO\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "TRACK 01 AUDIO\nINDEX 01 00:60:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "TRACK 01 AUDIO\nINDEX 01 00:00:75\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "TRACK 01 AUDIO\nINDEX 01 00:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "TRACK 01 AUDIO\nINDEX 01 -1:00:00\n", .fault = MCIERR_IMAGE_DAMAGED},
        {.sheet = "TRACK 01 AUDIO\nINDEX 01 00:00:00\nSESSION 02\n", .fault = MCIERR_IMAGE_DAMAGED},
    };
    for (const auto& [sheet, firstTrack, tracks, fault] : cases) {
        std::string shown = sheet;
        for (std::size_t nul = shown.find('\0'); nul != shown.npos; nul = shown.find('\0', nul)) {
            const std::size_t run = std::min(shown.find_first_not_of('\0', nul), shown.size()) - nul;
            shown.replace(nul, run, "<" + std::to_string(run) + " NULs>");
        }
        if (shown.size() >= 1000)
            shown = shown.substr(0, 200) + "... (" + std::to_string(sheet.size()) + " bytes)";
        shown += fault ? "\nis not played: " + mci::GetErrorString(fault) : "\nis played";
        // As it is read from its file, in a folder of no other files, and as a text of its own.
        const std::string path = rig::WriteFile("sheet/disc.cue", sheet);
        for (const cdrom::CueSheet& read :
             {cdrom::ReadCueSheet(cdrom::OpenImageFile(path), path), cdrom::ParseCueSheet(sheet)}) {
            EXPECT_EQ(read.fault, fault) << shown;
            EXPECT_EQ(read.fault ? 0 : read.firstTrack, fault ? 0 : firstTrack) << shown;
            EXPECT_EQ(read.tracks, fault ? std::vector<SheetTrack>{} : tracks) << shown;
        }
    }
}

// Two names are one file when they lead to one file from the sheet's folder, which is where the
// player looks: a name in another case stands for the file only when it is the folder's one file by
// that name in any case.
TEST(Image, NamesOneFileWhenItsNamesLeadToOneFileFromItsFolder)
{
    const struct {
        std::vector<std::string> files;
        // Of the second FILE line; the first names "disc.bin".
        std::string name;
        MciError fault;
    } cases[] = {
        {{"disc.bin"}, "disc.bin", 0},
        {{"disc.bin"}, "\"disc.bin\"", 0},
        {{"disc.bin"}, ".\\disc.bin", 0},
        {{"disc.bin"}, "./disc.bin", 0},
        {{"disc.bin"}, "DISC.BIN", 0},
        {{"disc.bin"}, "{folder}/disc.bin", 0},
        {{"disc.bin", "link.bin -> disc.bin"}, "link.bin", 0},
        {{"disc.bin", "DISC.BIN/track.bin"}, "DISC.BIN", 0},
        {{"disc.bin", "Disc.bin"}, "Disc.bin", MCIERR_IMAGE_SEVERAL_FILES},
        {{"disc.bin", "Disc.bin", "DISC.bin"}, "DISC.BIN", MCIERR_IMAGE_SEVERAL_FILES},
        {{"disc.bin", "CD1/disc.bin"}, "CD1/disc.bin", MCIERR_IMAGE_SEVERAL_FILES},
        {{"disc.bin", "other.bin"}, "other.bin", MCIERR_IMAGE_SEVERAL_FILES},
        {{"disc.bin"}, "/music/disc.bin", MCIERR_IMAGE_SEVERAL_FILES},
    };
    // A sheet whose first names are in subfolders; its data is the file of its own name beside it.
    const std::string inFolders = "FILE \"CD1/disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                  "FILE \"CD2\\disc.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n";
    int number = 0;
    const auto makeFolder = [&](const std::vector<std::string>& files) {
        const fs::path folder = rig::Sandbox() / ("names" + std::to_string(++number));
        for (const std::string& file : files) {
            if (const std::size_t arrow = file.find(" -> "); arrow != file.npos)
                fs::create_symlink(file.substr(arrow + 4), folder / file.substr(0, arrow));
            else
                rig::WriteFile(folder / file, std::string(150 * kSectorBytes, '\1'));
        }
        return folder;
    };
    for (const auto& [files, name, fault] : cases) {
        const fs::path folder = makeFolder(files);
        const std::string named = name.starts_with("{folder}") ? folder.string() + name.substr(8) : name;
        const std::string sheet = "FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE " + named +
                                  " BINARY\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n";
        const std::string path = rig::WriteFile(folder / "disc.cue", sheet);
        const std::string shown = sheet + "beside " + testing::PrintToString(files) +
                                  (fault ? " names several files" : " names one file");
        EXPECT_EQ(cdrom::ReadCueSheet(cdrom::OpenImageFile(path), path).fault, fault) << shown;
        EXPECT_EQ(cdrom::CheckImage(path), fault) << shown;
        const Contents contents = OpenMechanism(path)->Look();
        EXPECT_EQ(contents.fault, fault) << shown;
        EXPECT_EQ(contents.toc.trackCount, fault ? 0 : 2) << shown;
    }
    // Where a name's folders or file are not there in its own spelling, its case tells nothing, in any of
    // its parts, as on the system that wrote the sheet.
    const struct {
        std::vector<std::string> files;
        std::string first;
        std::string second;
        MciError fault;
    } spellings[] = {
        {{"disc.bin"}, "album.bin", "ALBUM.BIN", 0},
        {{"disc.bin"}, "album.bin", ".\\Album.bin", 0},
        {{"disc.bin"}, "C:\\disc.bin", "c:\\DISC.BIN", 0},
        {{"disc.bin"}, "C:\\Music\\Album\\disc.bin", "c:\\music\\album\\Disc.bin", 0},
        {{"disc.bin", "sub/disc.bin"}, "sub\\disc.bin", "SUB\\Disc.bin", 0},
        {{"disc.bin"}, "sub\\disc.bin", "SUB\\Disc.bin", 0},
        {{"disc.bin", "sub/disc.bin", "Sub/disc.bin"},
         "sub\\disc.bin",
         "SUB\\disc.bin",
         MCIERR_IMAGE_SEVERAL_FILES},
        {{"disc.bin"}, "album.bin", "CD1/album.bin", MCIERR_IMAGE_SEVERAL_FILES},
        {{"disc.bin"}, "C:\\Music\\disc.bin", "disc.bin", MCIERR_IMAGE_SEVERAL_FILES},
    };
    for (const auto& [files, first, second, fault] : spellings) {
        const std::string sheet = "FILE \"" + first +
                                  "\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"" + second +
                                  "\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n";
        const std::string path = rig::WriteFile(makeFolder(files) / "disc.cue", sheet);
        EXPECT_EQ(cdrom::CheckImage(path), fault) << sheet << "beside " << testing::PrintToString(files)
                                                  << (fault ? " names several files" : " names one file");
    }
    for (const std::vector<std::string>& files :
         {std::vector<std::string>{"CD1/disc.bin", "CD2/disc.bin"}, {"disc.bin", "CD1/disc.bin"}, {}}) {
        const std::string path = rig::WriteFile(makeFolder(files) / "disc.cue", inFolders);
        EXPECT_EQ(cdrom::CheckImage(path), MCIERR_IMAGE_SEVERAL_FILES)
            << inFolders << "beside " << testing::PrintToString(files) << " names several files";
    }
}

// An image in a folder of its own whose sheet names disc.bin, which the folder holds, and then the
// other spelling.
std::string WriteImageOfTwoSpellings(const std::string& folder, const std::string& other)
{
    rig::WriteFile(folder + "/disc.bin", std::string(150 * kSectorBytes, '\1'));
    return rig::WriteFile(folder + "/disc.cue",
                          "FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE " + other +
                              " BINARY\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n");
}

// Whether two names are one file may change with what their folder holds while the sheet stays as it is.
TEST(Image, IsJudgedAgainWhenItsFolderChanges)
{
    const std::string path = WriteImageOfTwoSpellings("changing", "Disc.bin");
    const fs::path folder = fs::path(path).parent_path();
    const auto mechanism = OpenMechanism(path);
    const struct {
        const char* change;
        std::function<void()> make;
        MciError verdict;
    } steps[] = {
        {"the folder holds only disc.bin", [] {}, 0},
        {"Disc.bin is made beside it", [&] { rig::WriteFile(folder / "Disc.bin", "other"); },
         MCIERR_IMAGE_SEVERAL_FILES},
        {"Disc.bin is removed", [&] { fs::remove(folder / "Disc.bin"); }, 0},
    };
    for (const auto& [change, make, verdict] : steps) {
        make();
        const std::string shown =
            change + (verdict ? ": the sheet names several files"s : ": the sheet names one file"s);
        EXPECT_EQ(cdrom::CheckImage(path), verdict) << shown;
        EXPECT_EQ(mechanism->Look().fault, verdict) << shown;
    }
}

// The reads of a folder's files and the listings of the folder since the last call, as a watch of
// its own is told of them.
class FolderReads {
public:
    explicit FolderReads(const fs::path& folder) : m_watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(inotify_add_watch(m_watch.Get(), folder.c_str(), IN_ACCESS), 0);
    }

    // Of the file by that name, and of the folder itself.
    std::pair<int, int> Take(std::string_view file) const
    {
        int fileReads = 0;
        int listings = 0;
        alignas(inotify_event) std::array<char, 1 << 16> events;
        for (ssize_t size = 0; (size = read(m_watch.Get(), events.data(), events.size())) > 0;) {
            for (const char* at = events.data(); at < events.data() + size;) {
                inotify_event event{};
                std::memcpy(&event, at, sizeof event);
                const std::string_view name(at + sizeof event, strnlen(at + sizeof event, event.len));
                fileReads += name == file ? 1 : 0;
                listings += name.empty() ? 1 : 0;
                at += sizeof event + event.len;
            }
        }
        return {fileReads, listings};
    }

private:
    const UniqueFd m_watch;
};

// A folder may be busy with files that have nothing to do with the image, which is not looked into
// again for them, though its sheet tells its names apart by what the folder holds.
TEST(Image, IsNotReadAgainForFilesThatItsSheetCannotName)
{
    const std::string path = WriteImageOfTwoSpellings("busy", "DISC.BIN");
    const fs::path folder = fs::path(path).parent_path();
    constexpr int kChanges = 50;
    for (int file = 0; file < kChanges; ++file)
        rig::WriteFile(folder / ("old" + std::to_string(file)), "");
    const auto mechanism = OpenMechanism(path);
    ASSERT_EQ(mechanism->Look().toc.trackCount, 2);

    const FolderReads reads(folder);
    for (int change = 0; change < kChanges; ++change) {
        rig::WriteFile(folder / ("new" + std::to_string(change)), "");
        fs::remove(folder / ("old" + std::to_string(change)));
        ASSERT_EQ(mechanism->Look().toc.trackCount, 2);
    }
    const auto [sheetReads, listings] = reads.Take("disc.cue");
    EXPECT_EQ(sheetReads, 0) << kChanges << " files made and " << kChanges
                             << " removed beside the image read its sheet again";
    EXPECT_EQ(listings, 0) << kChanges << " files made and " << kChanges
                           << " removed beside the image listed its folder again";

    // What it may name is still seen at once, in any case, with one reading and one listing.
    rig::WriteFile(folder / "dISC.bin", "other");
    EXPECT_EQ(mechanism->Look().fault, MCIERR_IMAGE_SEVERAL_FILES) << "dISC.bin made beside disc.bin";
    const auto [judgingReads, judgingListings] = reads.Take("disc.cue");
    EXPECT_EQ(judgingReads, 1) << "dISC.bin made beside disc.bin: the sheet was read " << judgingReads
                               << " times to judge it again";
    EXPECT_EQ(judgingListings, 1) << "dISC.bin made beside disc.bin: the folder was listed "
                                  << judgingListings << " times to judge it again";
    fs::remove(folder / "dISC.bin");
    EXPECT_EQ(mechanism->Look().toc.trackCount, 2) << "dISC.bin removed again";
}

TEST(Image, IsFoundByItsOwnNameInAnySpelling)
{
    const std::string sheet = "FILE \"other.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    for (const auto& [name, data] : {std::pair{"Disc.Cue", "Disc.bin"}, {"DISC.CUE", "DISC.BIN"}}) {
        rig::WriteFile(data, std::string(75 * kSectorBytes, '\1'));
        const std::string path = rig::WriteFile(name, sheet);
        EXPECT_EQ(cdrom::GetImageDataFile(path), rig::Sandbox() / data);
        EXPECT_EQ(OpenMechanism(path)->Look().toc.Whole().end, 75) << name;
    }
}

TEST(Image, LeavesTheDriveEmptyBetweenTwoDiscs)
{
    const auto mechanism = OpenMechanism(rig::WriteCdImage("disc", {{1}}).cuePath);
    EXPECT_EQ(mechanism->Look().toc.trackCount, 1);
    rig::WriteCdImage("disc", {{1}, {1}});
    EXPECT_EQ(mechanism->Look().toc.trackCount, 0);
    EXPECT_EQ(mechanism->Look().toc.trackCount, 2);
}

TEST(Image, IsLookedAtAgainWhenEitherOfItsFilesIsReplaced)
{
    const auto mechanism = OpenMechanism(rig::WriteCdImage("disc", {{2}}).cuePath);
    ASSERT_EQ(mechanism->Look().toc.Whole().end, 150);
    const auto sectors = [](int count) { return std::string(count * kSectorBytes, '\1'); };
    const struct {
        const char* change;
        std::function<void()> make;
        int tracks;
        Sector end;
    } steps[] = {
        {"new data renamed over the old",
         [&] { fs::rename(rig::WriteFile("new.bin", sectors(300)), rig::Sandbox() / "disc.bin"); }, 1, 300},
        {"the data cut short where it lies",
         [] { fs::resize_file(rig::Sandbox() / "disc.bin", 75 * kSectorBytes); }, 1, 75},
        {"a new sheet renamed over the old",
         [] {
             fs::rename(rig::WriteFile("new.cue",
                                       "FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                       "TRACK 02 AUDIO\nINDEX 01 00:00:30\n"),
                        rig::Sandbox() / "disc.cue");
         },
         2, 75},
    };
    for (const auto& [change, make, tracks, end] : steps) {
        make();
        EXPECT_FALSE(mechanism->Look().toc.HasDisc()) << change;
        const Toc toc = mechanism->Look().toc;
        EXPECT_EQ(toc.trackCount, tracks) << change;
        EXPECT_EQ(toc.Whole().end, end) << change;
    }
}

// A disc that arrives just after the drive was examined, while the look is still going on.
struct LateDisc : DiscMechanism {
    bool present = false;
    bool signalled = false;

    LateDisc() : DiscMechanism("late") {}
    void MoveTray(bool) override {}
    bool Read(Sector, std::span<std::byte>) override { return false; }
    bool IsTrayOpen() override { return false; }
    MciError Examine() override
    {
        const bool found = present;
        signalled = signalled || !present;
        present = true;
        return found ? 0 : MCIERR_CANNOT_LOAD_DRIVER;
    }
    bool HasChanged() override { return std::exchange(signalled, false); }
    Contents OpenDisc() override { return {false, {1, {Track{{0, 100}, true}}}}; }
    void CloseDisc() override {}
};

// A drive is looked at again only when it signals, so a change must outlast the look it came in.
TEST(DiscMechanism, StillSignalsADiscThatCameDuringALook)
{
    LateDisc mechanism;
    EXPECT_FALSE(mechanism.Look().toc.HasDisc());
    ASSERT_TRUE(mechanism.signalled);
    EXPECT_EQ(mechanism.Look().toc.trackCount, 1);
}

// A sheet that has not changed is not read again; one that has, even in place and to the same size, is.
TEST(Image, IsJudgedAgainWhenItsSheetIsRewritten)
{
    const std::string one = "FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
    const std::string two = one + "FILE \"more.bin\" BINARY\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n";
    const std::string padded = one + "REM " + std::string(two.size() - one.size() - 5, '-') + "\n";
    ASSERT_EQ(padded.size(), two.size());
    rig::WriteFile("disc.bin", std::string(75 * kSectorBytes, '\1'));
    const std::string path = rig::Sandbox() / "disc.cue";
    // Each version a second after the last, as a clock of any coarseness tells them apart.
    timespec written{.tv_sec = 1'000'000'000, .tv_nsec = 0};
    for (const auto& [sheet, verdict] : {std::pair{two, MCIERR_IMAGE_SEVERAL_FILES},
                                         {padded, 0u},
                                         {padded, 0u},
                                         {two, MCIERR_IMAGE_SEVERAL_FILES},
                                         {one, 0u}}) {
        const UniqueFd file(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_EQ(ftruncate(file.Get(), 0), 0);
        ASSERT_EQ(write(file.Get(), sheet.data(), sheet.size()), std::ssize(sheet));
        ++written.tv_sec;
        const std::array<timespec, 2> times{written, written};
        ASSERT_EQ(futimens(file.Get(), times.data()), 0);
        EXPECT_EQ(cdrom::CheckImage(path), verdict) << sheet;
    }
}

TEST(DiscReader, RetriesABadSectorAndThenSkipsIt)
{
    constexpr Sector kWeak = 30;
    constexpr Sector kDead = 60;
    std::atomic<int> weakReads = 0;
    std::atomic<int> deadReads = 0;
    DiscReader reader(std::make_unique<ScriptedMechanism>([&](Extent read) {
                          if (read.start <= kDead && kDead < read.end)
                              return ++deadReads, false;
                          return kWeak < read.start || read.end <= kWeak || ++weakReads > 2;
                      }),
                      [] {});
    reader.Follow(Route(AwaitDisc(reader), {0, 100}));

    std::string expected;
    for (Sector sector = 0; sector < 100; ++sector)
        expected.append(kSectorBytes, static_cast<char>(sector == kDead ? 0 : sector + 1));
    EXPECT_TRUE(TakeAll(reader) == expected);
    EXPECT_EQ(deadReads, 1 + DiscReader::kAttemptsPerSector);
}

TEST(DiscReader, AnswersWhileTheDriveIsStuckAndDropsWhatComesLate)
{
    std::promise<void> release;
    std::atomic<bool> stuck = false;
    DiscReader reader(std::make_unique<ScriptedMechanism>([&, freed = release.get_future().share()](Extent) {
                          stuck = true;
                          freed.wait();
                          return true;
                      }),
                      [] {});
    const Toc toc = AwaitDisc(reader);
    reader.Follow(Route(toc, {0, 100}));
    EXPECT_TRUE(rig::WaitUntil([&] { return stuck.load(); }));

    std::byte sound[4];
    EXPECT_EQ(reader.Take(sound), 0u);
    reader.Follow(Route(toc, {50, 51}));
    reader.MoveTray(true);
    EXPECT_TRUE(reader.GetContents()->trayOpen);
    release.set_value();
    EXPECT_TRUE(TakeAll(reader) == std::string(kSectorBytes, 51));
}

} // namespace
