#include "tests/rig/sandbox.h"
#include "tests/wave/file_size_limit.h"
#include "wave/recording/disk_space.h"
#include "wave/recording/riff_writer.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

constexpr WaveFormat kMono8{11025, 8, 1};
constexpr WaveFormat kStereo16{44100, 16, 2};

bool Write(CRiffWriter& writer, const std::string& samples)
{
    return writer.Write(std::as_bytes(std::span(samples)));
}

TEST(RiffWriter, ReplacesAFileWithTheExactBytes)
{
    const std::string old(500, 'o');
    const std::string path = rig::WriteFile("take.wav", old);
    CRiffWriter writer(path);
    EXPECT_EQ(rig::ReadFile(path), old);

    ASSERT_TRUE(writer.WriteHeader(kMono8) && Write(writer, "ab") && Write(writer, "c") && writer.Finish());
    EXPECT_EQ(rig::ReadFile(path), "RIFF\x2A\0\0\0WAVEfmt \x12\0\0\0"
                                   "\x01\0\x01\0\x11\x2B\0\0\x11\x2B\0\0\x01\0\x08\0\0\0"
                                   "data\x03\0\0\0"
                                   "abc\0"s);
}

TEST(RiffWriter, EndsOnAWholeFrameWhenTheDiskOrTheFormatIsFull)
{
    const struct {
        const char* name;
        WaveFormat format;
        rlim_t diskRoom;
        std::uint64_t dataLimit;
        std::size_t kept;
    } cases[] = {{"disk, in mid-frame", kStereo16, 11, 100, 8},
                 {"disk, with no room for the pad byte", kMono8, 11, 100, 10},
                 {"format", kStereo16, 100, 14, 12}};
    const std::string samples = "0123456789abcdef";
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string path = rig::Sandbox() / "take.wav";
        CRiffWriter writer(path, each.dataLimit);
        bool tookAll = true;
        {
            const FileSizeLimit limit(46 + each.diskRoom);
            writer.WriteHeader(each.format);
            tookAll = Write(writer, samples);
            writer.Finish();
        }
        EXPECT_FALSE(tookAll);
        const std::string file = rig::ReadFile(path);
        EXPECT_EQ(file.substr(46), samples.substr(0, each.kept));
        EXPECT_EQ(file[4], static_cast<char>(38 + each.kept));
        EXPECT_EQ(file[42], static_cast<char>(each.kept));
    }
}

TEST(DiskSpace, IsWorkedInSixtyFourBitsAndStaysInRange)
{
    constexpr std::uint64_t kTerabyte = 1ull << 40;
    EXPECT_EQ(GetPercentUsed(4 * kTerabyte, kTerabyte), 75);
    EXPECT_EQ(GetPercentUsed(kTerabyte, 2 * kTerabyte), 0);
    EXPECT_EQ(GetPercentUsed(0, 0), 0);
    EXPECT_EQ(GetFreeSpace("/no/such/file.wav"), 0u);
    EXPECT_EQ(GetMountPoint("/proc/self/status"), "/proc");
}

} // namespace
