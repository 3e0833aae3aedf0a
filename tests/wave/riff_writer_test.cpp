/*
 * Checks the bytes that CRiffWriter leaves on the disk during and after a recording, and the disk
 * space helpers. The writer tests go through WriteHeader, Write and then Finish or plain
 * destruction, and read the file back by its path. HeldDisk takes the place of the writer's sync
 * function, so that a test can look at the file between a write and its sync, or make a chosen
 * sync fail. CountedSamples checks the header and returns just the samples that it counts.
 */
#include "tests/rig/sandbox.h"
#include "tests/wave/file_size_limit.h"
#include "wave/recording/disk_space.h"
#include "wave/recording/riff_writer.h"

#include <gtest/gtest.h>
#include <semaphore>

using namespace std::string_literals;
using namespace std::chrono_literals;

namespace {

// One-byte frames can give an odd data size, which needs a pad byte; the four-byte frames of
// kStereo16 cannot.
constexpr WaveFormat kMono8{11025, 8, 1};
constexpr WaveFormat kStereo16{44100, 16, 2};

bool Write(CRiffWriter& writer, const std::string& samples)
{
    return writer.Write(std::as_bytes(std::span(samples)));
}

// Fills the low bytes of a zeroed integer, so a two-byte field comes out with its upper half zero.
// The file's order is little-endian, and the machine's has to be too.
std::uint32_t Read(const std::string& file, std::size_t at, std::size_t size = 4)
{
    std::uint32_t value = 0;
    file.copy(reinterpret_cast<char*>(&value), size, at);
    return value;
}

// The samples that the file's header counts, after checking that it is a whole WAVE file of the format.
std::string CountedSamples(const std::string& path, const WaveFormat& format)
{
    const std::string file = rig::ReadFile(path);
    const std::uint32_t dataSize = Read(file, 42);
    EXPECT_EQ(file.substr(0, 4) + file.substr(8, 8) + file.substr(38, 4), "RIFFWAVEfmt data");
    const struct {
        std::size_t at, size;
        int value;
    } fields[] = {{16, 4, 18},
                  {20, 2, 1},
                  {22, 2, format.channels},
                  {24, 4, format.rate},
                  {28, 4, format.GetBytesPerSecond()},
                  {32, 2, format.GetBlockAlign()},
                  {34, 2, format.bits},
                  {36, 2, 0}};
    for (const auto& field : fields)
        EXPECT_EQ(Read(file, field.at, field.size), static_cast<std::uint32_t>(field.value))
            << "at " << field.at;
    // With 3 bytes of data this is 38 + 3 + 1 = 42: the pad byte is in the RIFF size but not in
    // the data size.
    EXPECT_EQ(Read(file, 4), 38 + dataSize + dataSize % 2);
    // The file may be longer than its header says, as samples not yet synced lie behind the
    // counted ones.
    EXPECT_GE(file.size(), 46 + dataSize);
    return file.substr(46, dataSize);
}

// A disk whose syncs wait to be let through, and fail where the test says.
class HeldDisk {
public:
    // Takes one result for each sync in order, the header's own sync being the first. Syncs past
    // the end of the list succeed.
    explicit HeldDisk(std::vector<bool> results = {}) : m_results(std::move(results)) {}

    CRiffWriter::SyncFile Sync()
    {
        // Runs on the writer's thread and uses this object, so a HeldDisk has to be declared
        // before its writer and outlive it. A sync that is not let through within 15 seconds
        // counts as failed, so a broken test ends instead of hanging.
        return [this](int fd) {
            m_begun.release();
            const bool letThrough = m_letThrough.try_acquire_for(15s);
            const bool result = m_calls >= m_results.size() || m_results[m_calls];
            ++m_calls;
            return letThrough && result && CRiffWriter::SyncData(fd);
        };
    }
    // Until a sync has begun. It then waits for LetThrough.
    bool WaitForSync() { return m_begun.try_acquire_for(15s); }
    void LetThrough() { m_letThrough.release(); }
    bool Pass()
    {
        const bool begun = WaitForSync();
        LetThrough();
        return begun;
    }

private:
    std::vector<bool> m_results;
    std::size_t m_calls = 0;
    std::counting_semaphore<> m_begun{0};
    std::counting_semaphore<> m_letThrough{0};
};

std::uint32_t CountedSize(const std::string& path)
{
    return Read(rig::ReadFile(path), 42);
}

TEST(RiffWriter, CountsWhatIsOnTheDiskAfterEachBuffer)
{
    // An odd buffer size, with the pad byte that its RIFF size counts, and a large one.
    for (const WaveFormat format : {kMono8, kStereo16}) {
        SCOPED_TRACE(format.GetBytesPerSecond());
        // Mono gives 11025 bytes, an odd number; stereo would give 176400 and is cut to 65532.
        const std::size_t buffer = std::min(format.GetBytesPerSecond(), 65532);
        std::string samples;
        // The pattern repeats after 256 bytes, which divides neither buffer size, so a buffer put
        // in the wrong place shows.
        for (int i = 0; samples.size() < 3 * buffer; ++i)
            samples += static_cast<char>(i * 7);
        const std::string path = rig::Sandbox() / "take.wav";
        HeldDisk disk;
        CRiffWriter writer(path, CRiffWriter::kFormatLimit, disk.Sync());
        // WriteHeader asks for a sync of its own, which has to pass before the syncs of the
        // samples can be counted.
        ASSERT_TRUE(writer.WriteHeader(format) && disk.Pass());
        for (std::size_t counted = 0; counted < samples.size(); counted += buffer) {
            ASSERT_TRUE(Write(writer, samples.substr(counted, buffer)));
            // Written but not yet synced: not counted.
            ASSERT_TRUE(disk.WaitForSync());
            EXPECT_EQ(CountedSamples(path, format), samples.substr(0, counted));
            disk.LetThrough();
            // The header is updated on the writer's thread after the sync returns, so letting it
            // through is not enough and the test has to poll.
            EXPECT_TRUE(rig::WaitUntil([&] { return CountedSize(path) == counted + buffer; }));
            EXPECT_TRUE(CountedSamples(path, format) == samples.substr(0, counted + buffer));
        }
        EXPECT_TRUE(writer.Finish());
        // For mono, 3 * 11025 = 33075 bytes of samples get one pad byte, and the file comes to
        // 33122 bytes.
        EXPECT_EQ(rig::ReadFile(path).size(), 46 + samples.size() + samples.size() % 2);
    }
}

TEST(RiffWriter, LeavesAFailedSyncUncountedAndFailsTheFinish)
{
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish);
        const std::string path = rig::Sandbox() / "take.wav";
        // The header and "ab" sync well; the sync after "cd" fails.
        HeldDisk disk({true, true, false});
        // The optional lets the test drop the writer at a chosen moment, without Finish in the
        // first round.
        std::optional<CRiffWriter> writer(std::in_place, path, CRiffWriter::kFormatLimit, disk.Sync());
        ASSERT_TRUE(writer->WriteHeader(kMono8) && disk.Pass());
        ASSERT_TRUE(Write(*writer, "ab") && disk.Pass());
        ASSERT_TRUE(rig::WaitUntil([&] { return CountedSize(path) == 2; }));
        ASSERT_TRUE(Write(*writer, "cd") && disk.Pass());
        ASSERT_TRUE(Write(*writer, "ef"));
        // A take that ends cleanly is exact, but is told of the fault; one cut off stays as it was.
        if (finish) {
            EXPECT_FALSE(writer->Finish());
        }
        writer.reset();
        // Finish writes the size of all six bytes itself. Without it the header keeps the two
        // bytes of the last good sync.
        EXPECT_EQ(CountedSamples(path, kMono8), finish ? "abcdef" : "ab");
    }
}

TEST(RiffWriter, ReplacesAFileWithTheExactBytes)
{
    // Far longer than the 50 bytes of the new file, so leftovers of the old one would show.
    const std::string old(500, 'o');
    const std::string path = rig::WriteFile("take.wav", old);
    CRiffWriter writer(path);
    EXPECT_EQ(rig::ReadFile(path), old);

    ASSERT_TRUE(writer.WriteHeader(kMono8) && Write(writer, "ab") && Write(writer, "c") && writer.Finish());
    // 0x2A is 42, the 38 header bytes plus three samples and a pad byte; 0x2B11 is 11025, both the
    // rate and the bytes per second. The s suffix keeps the string from ending at its first zero
    // byte.
    EXPECT_EQ(rig::ReadFile(path), "RIFF\x2A\0\0\0WAVEfmt \x12\0\0\0"
                                   "\x01\0\x01\0\x11\x2B\0\0\x11\x2B\0\0\x01\0\x08\0\0\0"
                                   "data\x03\0\0\0"
                                   "abc\0"s);
}

TEST(RiffWriter, EndsOnAWholeFrameWhenTheDiskOrTheFormatIsFull)
{
    // In the first case 11 bytes fit, and 11 - 11 % 4 leaves 8. In the second all 11 are whole
    // frames, but the pad byte has no room, so the last sample goes and 10 stay. In the third the
    // limit of 14 lets 14 bytes through, of which 12 make whole frames.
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
            // The limit has to stay in force through Finish, because that is where the pad byte is
            // tried.
            const FileSizeLimit limit(46 + each.diskRoom);
            writer.WriteHeader(each.format);
            tookAll = Write(writer, samples);
            writer.Finish();
        }
        EXPECT_FALSE(tookAll);
        const std::string file = rig::ReadFile(path);
        EXPECT_EQ(file.substr(46), samples.substr(0, each.kept));
        // Every kept size is even, so there is no pad byte to add, and each size fits in the
        // lowest byte of its field.
        EXPECT_EQ(file[4], static_cast<char>(38 + each.kept));
        EXPECT_EQ(file[42], static_cast<char>(each.kept));
    }
}

TEST(DiskSpace, IsWorkedInSixtyFourBitsAndStaysInRange)
{
    constexpr std::uint64_t kTerabyte = 1ull << 40;
    // Three of four terabytes are gone. The product with 100 would not fit in 32 bits.
    EXPECT_EQ(GetPercentUsed(4 * kTerabyte, kTerabyte), 75);
    // Space freed by others during a recording gives 0, not a negative share.
    EXPECT_EQ(GetPercentUsed(kTerabyte, 2 * kTerabyte), 0);
    EXPECT_EQ(GetPercentUsed(0, 0), 0);
    EXPECT_EQ(GetFreeSpace("/no/such/file.wav"), 0u);
    // /proc/self is a link to the process's own folder, so the path is resolved first and then
    // climbed up to the mount.
    EXPECT_EQ(GetMountPoint("/proc/self/status"), "/proc");
}

} // namespace
