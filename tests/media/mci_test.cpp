/*
 * Checks the mci calls without a real sound server: which notices a play posts, which files the
 * wave driver refuses or measures, and how a CD driver is found. A fake file driver ends plays or
 * loses its server on demand, while the wave driver works on files written to a sandbox. Notices
 * collect until TakeNotices takes them, so a test that posts some must take them before its next
 * check.
 */
#include "tests/media/posted.h"
#include "tests/rig/fake_media.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Writes the lowest byte first, so Little(8000, 4), which is 0x1F40, gives 40 1F 00 00. More than
// four bytes would shift a 32-bit value by its whole width, which is undefined.
std::string Little(std::uint32_t value, int bytes)
{
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text += static_cast<char>(value >> (8 * i));
    return text;
}

// 8 kHz, 8 bits, mono: eight bytes a millisecond.
std::string WaveHeader(std::uint32_t dataSize)
{
    // The header is 44 bytes long, and the RIFF size leaves out the first eight, hence 36 plus the
    // data.
    return "RIFF" + Little(36 + dataSize, 4) + "WAVEfmt " + Little(16, 4) + Little(1, 2) + Little(1, 2) +
           Little(8000, 4) + Little(8000, 4) + Little(1, 2) + Little(8, 2) + "data" + Little(dataSize, 4);
}

// The iterator's own descriptor is in the count each time, so only a comparison of two counts
// means anything.
std::ptrdiff_t CountDescriptors()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

TEST(Mci, EveryPlayGetsExactlyOneNotice)
{
    rig::FakeFileDriver driver;
    const std::string path = driver.AddFile("a.wav");
    // The cases capture this by reference, so each acts on the device opened in its own round.
    MciDeviceId id = 0;
    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<int> notices;
    } cases[] = {
        {"end", [&] { driver.FinishPlay(); }, {MCI_NOTIFY_SUCCESSFUL}},
        {"stop", [&] { mci::Stop(id); }, {MCI_NOTIFY_ABORTED}},
        {"close", [&] { mci::Close(id); }, {MCI_NOTIFY_ABORTED}},
        {"pause and seek", [&] { mci::Pause(id), mci::Seek(id, 5); }, {MCI_NOTIFY_ABORTED}},
        {"play without a window", [&] { mci::Play(id, {}); }, {MCI_NOTIFY_SUPERSEDED}},
        {"play that ends at once",
         [&] {
             // The start lies so far on that the new play ends at once: the first play's notice
             // comes as superseded, then the new one's as successful.
             mci::Play(id, {Listener, 60'000});
         },
         {MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_SUCCESSFUL}},
        {"lost server", [&] { driver.LoseServer(); }, {MCI_NOTIFY_FAILURE}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // This is 0 in the first round and the device closed in the round before from then on.
        // Stopping it must fail and must not abort the new play, whose notice is checked below.
        const MciDeviceId closed = id;
        id = mci::OpenFile(path).value;
        ASSERT_EQ(mci::Play(id, {Listener}), 0u);
        EXPECT_EQ(mci::Stop(closed), MCIERR_INVALID_DEVICE_ID);
        each.act();
        EXPECT_EQ(TakeNotices(), each.notices);
        mci::Close(id);
        EXPECT_THAT(TakeNotices(), IsEmpty());
    }
}

TEST(Mci, APauseOrARefusedPlayLeavesTheNoticeOwed)
{
    rig::FakeFileDriver driver;
    const MciDeviceId id = mci::OpenFile(driver.AddFile("a.RMI")).value;
    mci::Play(id, {Listener});
    mci::Pause(id);
    // With the server gone the second play is refused, so it does not supersede the first, whose
    // notice is still owed until the close.
    driver.serverRunning = false;
    EXPECT_EQ(mci::Play(id, {Listener}), MCIERR_NO_SOUND_SERVER);
    EXPECT_THAT(TakeNotices(), IsEmpty());
    mci::Close(id);
    EXPECT_THAT(TakeNotices(), ElementsAre(MCI_NOTIFY_ABORTED));
}

TEST(WaveDriver, RefusesWhatIsNoWaveFileAndKeepsNothingOpen)
{
    const std::string fifo = rig::Sandbox() / "fifo.wav";
    // A blocking open of a FIFO for reading waits for a writer, and there is none here, so the
    // driver must refuse it without hanging.
    mkfifo(fifo.c_str(), 0600);
    rig::WriteFile("folder.wav/inside", "");
    const std::string otherFormat =
        ".snd" + std::string("\0\0\0\x18\0\0\0\x04\0\0\0\x02\0\0\x1f\x40\0\0\0\x01", 20);
    // The first text file has a valid header and is refused for its extension alone, while cut.wav
    // holds only 30 of the header's 44 bytes.
    const std::pair<std::string, MciError> cases[] = {
        {rig::Sandbox() / "missing.wav", MCIERR_FILE_NOT_FOUND},
        {rig::WriteFile("song.txt", WaveHeader(0)), MCIERR_EXTENSION_NOT_FOUND},
        {rig::WriteFile("empty.wav", ""), MCIERR_INVALID_FILE},
        {rig::WriteFile("cut.wav", WaveHeader(800).substr(0, 30)), MCIERR_INVALID_FILE},
        {rig::WriteFile("text.wav", std::string(5000, 'x')), MCIERR_INVALID_FILE},
        {rig::WriteFile("other.wav", otherFormat + "abcd"), MCIERR_INVALID_FILE},
        {rig::Sandbox() / "folder.wav", MCIERR_INVALID_FILE},
        {fifo, MCIERR_INVALID_FILE},
    };
    const auto descriptors = CountDescriptors();
    for (const auto& [path, error] : cases) {
        const mci::Answer answer = mci::OpenFile(path);
        EXPECT_EQ(answer.error, error) << path;
        EXPECT_EQ(answer.value, 0u) << path;
    }
    EXPECT_EQ(CountDescriptors(), descriptors);
}

TEST(WaveDriver, MeasuresAndSeeksWithoutASoundServer)
{
    // Too large for a signed 32-bit number, yet it fits an unsigned one. At eight bytes a
    // millisecond it lasts 375,000,000 ms.
    constexpr std::uint32_t HugeSize = 3'000'000'000;
    const std::string huge = rig::WriteFile("Huge.WAV", WaveHeader(HugeSize));
    // Extends the file to its full length without writing three billion bytes.
    std::filesystem::resize_file(huge, 44 + HugeSize);
    const MciDeviceId id = mci::OpenFile(huge).value;
    EXPECT_EQ(mci::Status(id, MCI_STATUS_LENGTH).value, HugeSize / 8);

    EXPECT_EQ(mci::Seek(id, 300'000'000), 0u);
    EXPECT_EQ(mci::Play(id, {Listener}), MCIERR_NO_SOUND_SERVER);
    EXPECT_EQ(mci::Status(id, MCI_STATUS_POSITION).value, 300'000'000u);
    EXPECT_THAT(TakeNotices(), IsEmpty());

    // The start, 3,000,000,000 ms, is past the end, so the play succeeds with no server needed and
    // the position stops at the length.
    EXPECT_EQ(mci::Play(id, {Listener, HugeSize}), 0u);
    EXPECT_EQ(mci::Status(id, MCI_STATUS_POSITION).value, HugeSize / 8);
    EXPECT_THAT(TakeNotices(), ElementsAre(MCI_NOTIFY_SUCCESSFUL));
    mci::Close(id);

    // The header promises 8000 bytes, or 1000 ms, but only 800 follow, so the length is 100 ms.
    const std::string cutShort = rig::WriteFile("short.wav", WaveHeader(8000) + std::string(800, 'a'));
    EXPECT_EQ(mci::Status(mci::OpenFile(cutShort).value, MCI_STATUS_LENGTH).value, 100u);
}

TEST(Mci, FindsACdDriverByItsSystemProfileKey)
{
    std::vector<std::string> elements;
    mci::InstallDriver("disc.drv", [&](const std::string& element, mci::Opened& result) {
        elements.push_back(element);
        result.error = MCIERR_MUST_USE_SHAREABLE;
    });
    rig::WriteFile(rig::SettingsFile("system.ini"),
                   "[mci]\ncdaudio=disc.drv\ncdaudio1=disc.drv  1\ncdaudio2=absent.drv  2\n");
    // Devices 0 and 1 reach the driver, whose own error comes back. Device 2 names a driver that
    // was not installed, and device 3 has no key.
    EXPECT_EQ(mci::OpenCdAudio(0).error, MCIERR_MUST_USE_SHAREABLE);
    EXPECT_EQ(mci::OpenCdAudio(1).error, MCIERR_MUST_USE_SHAREABLE);
    EXPECT_EQ(mci::OpenCdAudio(2).error, MCIERR_CANNOT_LOAD_DRIVER);
    EXPECT_EQ(mci::OpenCdAudio(3).error, MCIERR_INVALID_DEVICE_NAME);
    EXPECT_THAT(elements, ElementsAre("", "1"));
}

} // namespace
