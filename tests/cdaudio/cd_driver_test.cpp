/*
 * Tests the CD audio driver through its mci calls, with disc images for discs and a real process
 * for the drive, and compares what a sound server records with the samples of the image. A test
 * usually opens a disc with OpenDisc, starts a play and waits for its notice or for a polled
 * status to change. The drive's process runs apart from the test, so its effects are awaited, not
 * expected at once. Several tests kill it to see how the driver replaces it and how often.
 */
#include "platform/desktop/messaging.h"
#include "platform/media/cd_time.h"
#include "platform/media/cdaudio/toc.h"
#include "platform/media/mci.h"
#include "tests/rig/cd_image.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/sound_server.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr WindowHandle kWindow = 0xF000;

class CdDriver : public testing::TestWithParam<rig::ServerKind> {
protected:
    CdDriver() { rig::NameCdDrives({"disc"}); }

    // Closing alone would let a play go on, so it is stopped first. The process must then end by
    // itself; one that does not is reported and killed, to keep it out of the next test.
    ~CdDriver() override
    {
        mci::Stop(m_device);
        mci::Close(m_device);
        EXPECT_TRUE(rig::WaitUntil([] { return rig::FindDriveProcesses().empty(); }));
        for (const int id : rig::FindDriveProcesses())
            kill(id, SIGKILL);
    }

    void Open()
    {
        const mci::Answer opened = mci::OpenCdAudio(0);
        ASSERT_EQ(opened.error, 0u);
        m_device = static_cast<MciDeviceId>(opened.value);
        // Positions are packed as track, minute, second and frame from here on, which Position and
        // Play rely on.
        EXPECT_EQ(mci::SetTimeFormat(m_device, MCI_FORMAT_TMSF), 0u);
    }

    void OpenDisc(const std::vector<rig::ImageTrack>& tracks)
    {
        m_image = rig::WriteCdImage("disc", tracks);
        Open();
        ASSERT_TRUE(AwaitPresence(true));
    }

    bool AwaitPresence(bool present)
    {
        return rig::WaitUntil([&] { return Status(MCI_STATUS_MEDIA_PRESENT) == present; });
    }

    // Drops the error and gives the value alone; tests that need the error call mci::Status
    // themselves.
    std::uint32_t Status(MciStatusItem item, int track = 0)
    {
        return mci::Status(m_device, item, track).value;
    }
    Tmsf Position() { return Tmsf::Unpack(Status(MCI_STATUS_POSITION)); }

    // The play ends before the position in to, so an end of track 4 leaves track 4 out. Without
    // one it runs to the end of the disc's audio.
    MciError Play(Tmsf from, std::optional<Tmsf> to = {})
    {
        return mci::Play(m_device, {kWindow, from.Pack(), to ? std::optional(to->Pack()) : std::nullopt});
    }

    // Gives 0 if no notice comes in time. It takes the first message there is, so a test has to
    // take the notice of one play before it waits for that of the next.
    static std::int64_t AwaitNotice()
    {
        std::optional<Message> notice;
        rig::WaitUntil([&] {
            desktop::CollectMessages();
            return (notice = desktop::TakeMessage()).has_value();
        });
        return notice ? notice->wParam : 0;
    }

    // Looks for a piece from 400 ms into the track, so the track has to be longer than that.
    // Tracks count from 1.
    bool HearsTrack(int track, std::size_t mark)
    {
        return m_server.WaitForSamples(mark, rig::Slice(m_image.tracks[track - 1], 400ms, 20ms)).has_value();
    }

    // Members outlive the destructor's body, so the server still runs while the device is stopped
    // and closed there.
    rig::SoundServer m_server{GetParam()};
    rig::CdImage m_image;
    MciDeviceId m_device = 0;
};

TEST_P(CdDriver, PlaysARunBitForBitAndEndsWithTheLastAudioTrack)
{
    OpenDisc({{0.4, false}, {0.4}, {0.52}, {1.2}, {0.4, false}});
    EXPECT_EQ(Status(MCI_STATUS_NUMBER_OF_TRACKS), 5u);
    // A second has 75 frames: 1.2 s are 90 frames, or 1 s and 15. The whole disc has 30 + 30 + 39
    // + 90 + 30 = 219, or 2 s and 69.
    EXPECT_EQ(Status(MCI_STATUS_LENGTH, 4), (Msf{0, 1, 15}.Pack()));
    EXPECT_EQ(Status(MCI_STATUS_LENGTH), (Msf{0, 2, 69}.Pack()));
    // Refused in turn: a data track, a track the disc does not have, a place 1 s into a track of
    // 0.4 s, and an end before the start.
    EXPECT_EQ(Play({1}), MCIERR_HARDWARE);
    EXPECT_EQ(Play({6}), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Play({2, 0, 1}), MCIERR_OUTOFRANGE);
    EXPECT_EQ(Play({3}, Tmsf{2}), MCIERR_OUTOFRANGE);

    const struct {
        Tmsf from;
        std::optional<Tmsf> to;
        std::vector<int> heard;
    } plays[] = {{{2}, Tmsf{4}, {2, 3}}, {{3}, {}, {3, 4}}, {{3}, Tmsf{3}, {}}};
    for (const auto& [from, to, heard] : plays) {
        const std::size_t mark = m_server.Mark();
        ASSERT_EQ(Play(from, to), 0u);
        EXPECT_EQ(AwaitNotice(), MCI_NOTIFY_SUCCESSFUL);
        EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_STOP);
        // The recording is compared once it has fallen silent, so that the end of the play is in
        // it.
        m_server.WaitForSilence(m_server.Mark());
        rig::Sound expected;
        for (const int track : heard)
            expected.insert(expected.end(), m_image.tracks[track - 1].begin(),
                            m_image.tracks[track - 1].end());
        EXPECT_TRUE(rig::WithoutSilence(m_server.Since(mark)) == expected) << from.track;
    }
}

TEST_P(CdDriver, KeepsItsPositionWhenStoppedAndPlaysOnWhenClosed)
{
    OpenDisc({{1}, {60}});
    ASSERT_EQ(Play({2, 0, 20}), 0u);
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_PLAY);
    EXPECT_EQ(Position().track, 2);
    EXPECT_GE(Position().seconds, 20);
    // The device is already open, and a second opening is refused.
    EXPECT_EQ(mci::OpenCdAudio(0).error, MCIERR_MUST_USE_SHAREABLE);
    ASSERT_TRUE(rig::WaitUntil([&] { return Position().seconds > 20; }));

    mci::Stop(m_device);
    EXPECT_EQ(AwaitNotice(), MCI_NOTIFY_ABORTED);
    const Tmsf stoppedAt = Position();
    EXPECT_GT(stoppedAt.seconds, 20);
    EXPECT_TRUE(m_server.WaitForSilence(m_server.Mark()));
    EXPECT_EQ(Position().Pack(), stoppedAt.Pack());

    const std::size_t mark = m_server.Mark();
    // Without a start the play goes on from where it was stopped.
    ASSERT_EQ(mci::Play(m_device, {}), 0u);
    mci::Close(m_device);
    // A place past the stop, whatever the fraction of the second: stopped within second 21, it
    // listens for 22.2 s, which is heard only if the play outlives the closing.
    const auto later = std::chrono::seconds(stoppedAt.seconds + 1) + 200ms;
    EXPECT_TRUE(m_server.WaitForSamples(mark, rig::Slice(m_image.tracks[1], later, 20ms)));
    Open();
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_PLAY);
    EXPECT_GT(Position().seconds, stoppedAt.seconds);
}

// The destructor makes the other half of this check, as it expects no process to be left.
TEST_P(CdDriver, LeftPlayingEndsWithTheDisc)
{
    OpenDisc({{1}});
    ASSERT_EQ(Play({1}), 0u);
    mci::Close(m_device);
    EXPECT_TRUE(HearsTrack(1, 0));
}

TEST_P(CdDriver, NoticesTheTrayAndDiscsThatComeAndGo)
{
    OpenDisc({{30}});
    ASSERT_EQ(Play({1}), 0u);
    EXPECT_EQ(mci::SetDoor(m_device, true), 0u);
    EXPECT_EQ(AwaitNotice(), MCI_NOTIFY_ABORTED);
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_OPEN);
    EXPECT_EQ(Play({1}), MCIERR_DEVICE_NOT_READY);

    // The drive is seen empty once, although nobody asked while it was.
    mci::SetDoor(m_device, false);
    // Waits on the mode because a query for the disc would use up the single answer that the drive
    // is empty. The next two lines depend on this: the first query gets that answer, the second
    // finds the disc.
    ASSERT_TRUE(rig::WaitUntil([&] { return Status(MCI_STATUS_MODE) == MCI_MODE_STOP; }));
    EXPECT_FALSE(Status(MCI_STATUS_MEDIA_PRESENT));
    EXPECT_TRUE(Status(MCI_STATUS_MEDIA_PRESENT));

    ASSERT_EQ(Play({1}), 0u);
    // Taking the sheet away while it plays is the disc being pulled out: the play fails, where
    // opening the tray aborted it.
    fs::remove(m_image.cuePath);
    EXPECT_EQ(AwaitNotice(), MCI_NOTIFY_FAILURE);
    EXPECT_TRUE(AwaitPresence(false));
    rig::WriteCdImage("disc", {{1}, {1}});
    EXPECT_TRUE(AwaitPresence(true));
    EXPECT_EQ(Status(MCI_STATUS_NUMBER_OF_TRACKS), 2u);
}

TEST_P(CdDriver, PlaysAgainAfterItsProcessOrTheSoundServerHasDied)
{
    OpenDisc({{30}, {30}, {30}});
    ASSERT_EQ(Play({1}), 0u);
    kill(rig::FindDriveProcesses().at(0), SIGKILL);
    EXPECT_EQ(AwaitNotice(), MCI_NOTIFY_FAILURE);
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_STOP);
    // Losing the process does not lose the disc, and the next play starts a new process.
    EXPECT_TRUE(Status(MCI_STATUS_MEDIA_PRESENT));
    ASSERT_EQ(Play({2}), 0u);
    // Searching from the start of the recording is enough, as track 2 was not played before.
    EXPECT_TRUE(HearsTrack(2, 0));

    m_server.Kill();
    EXPECT_EQ(AwaitNotice(), MCI_NOTIFY_FAILURE);
    EXPECT_EQ(Play({3}), MCIERR_NO_SOUND_SERVER);
    m_server.Start();
    ASSERT_EQ(Play({3}), 0u);
    EXPECT_TRUE(HearsTrack(3, 0));
}

// A process may be lost once, however soon after its start, and the drive still tells of its discs.
TEST_P(CdDriver, NoticesANewDiscAfterItsProcessDiedOnceSoonAfterItsStart)
{
    OpenDisc({{1}});
    kill(rig::FindDriveProcesses().at(0), SIGKILL);
    ASSERT_TRUE(rig::WaitUntil([] { return rig::FindDriveProcesses().empty(); }));
    rig::WriteCdImage("disc", {{1}, {1}});
    EXPECT_TRUE(rig::WaitUntil([&] { return Status(MCI_STATUS_NUMBER_OF_TRACKS) == 2; }));
}

// Processes that keep dying young are not started one after another, and yet a changed image is
// seen soon, however it changed.
TEST_P(CdDriver, NoticesAChangedImageWhileItsProcessesKeepDyingYoung)
{
    struct Case {
        const char* name;
        std::function<void(const rig::CdImage&)> change;
        std::uint32_t tracksAfter;
    };
    const Case cases[] = {
        {"renamed over",
         [](const rig::CdImage&) {
             rig::WriteCdImage("disc", {{1}, {1}});
         },
         2},
        {"the sheet edited in place",
         [](const rig::CdImage& image) {
             // The new track begins at frame 40 of the 75 in the image, so the same data now makes
             // two tracks.
             std::ofstream(image.cuePath, std::ios::app) << "  TRACK 02 AUDIO\n    INDEX 01 00:00:40\n";
         },
         2},
        {"removed",
         [](const rig::CdImage& image) {
             fs::remove(image.cuePath);
             fs::remove(image.binPath);
         },
         0},
    };
    OpenDisc({{1}});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Puts back a disc of one track, since the case before left another image or none.
        const rig::CdImage image = rig::WriteCdImage("disc", {{1}});
        ASSERT_TRUE(rig::WaitUntil([&] { return Status(MCI_STATUS_NUMBER_OF_TRACKS) == 1; }));
        // Each process is killed as soon as a poll finds it, for a while.
        std::set<int> started;
        for (const auto end = std::chrono::steady_clock::now() + 3s;
             std::chrono::steady_clock::now() < end;) {
            // The query is what makes the driver replace a lost process, so the loop gives it
            // about ten chances in 3 s, of which it may use three.
            Status(MCI_STATUS_MEDIA_PRESENT);
            for (const int id : rig::FindDriveProcesses()) {
                started.insert(id);
                kill(id, SIGKILL);
            }
            std::this_thread::sleep_for(300ms);
        }
        EXPECT_LE(started.size(), 3u) << "processes were started one after another";

        test.change(image);
        EXPECT_TRUE(rig::WaitUntil(
            [&] {
                // Both answers have to fit the new image at the same time; a removed one has
                // neither disc nor tracks.
                return Status(MCI_STATUS_MEDIA_PRESENT) == (test.tracksAfter != 0) &&
                       Status(MCI_STATUS_NUMBER_OF_TRACKS) == test.tracksAfter;
            },
            2s))
            << "the changed image was not seen in 2 s";
    }
}

// The tries of a play whose processes keep dying are the player's to bound, and do not keep the poll
// from a changed image. Meanwhile the drive is not ready, though it keeps its disc.
TEST_P(CdDriver, NoticesAChangedImageSoonAfterPlaysWhoseProcessesDied)
{
    OpenDisc({{30}});
    // A killed process takes a moment to go, so the lambda waits until none is found.
    const auto killAll = [] {
        for (const int id : rig::FindDriveProcesses())
            kill(id, SIGKILL);
        return rig::WaitUntil([] { return rig::FindDriveProcesses().empty(); });
    };
    for (int play = 0; play < 6; ++play) {
        ASSERT_TRUE(killAll());
        // The result is ignored: the plays are there to use up processes, and whether one starts
        // is not the point.
        Play({1});
    }
    ASSERT_TRUE(killAll());
    // The driver learns of the loss once its link reads the end of the connection, which a busy
    // machine may run a moment after the process is gone.
    EXPECT_TRUE(rig::WaitUntil([&] { return Status(MCI_STATUS_MODE) == MCI_MODE_NOT_READY; }))
        << "a drive whose process is lost is taken for ready";
    EXPECT_TRUE(Status(MCI_STATUS_MEDIA_PRESENT));

    rig::WriteCdImage("disc", {{1}, {1}});
    EXPECT_TRUE(rig::WaitUntil([&] { return Status(MCI_STATUS_NUMBER_OF_TRACKS) == 2; }, 2s))
        << "the changed image was not seen in 2 s after the tries of a play";
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_STOP);
}

// An image's tray is the user's to close, whatever becomes of its process.
TEST_P(CdDriver, KeepsAnOpenTrayOpenWhenItsProcessDies)
{
    OpenDisc({{1}});
    ASSERT_EQ(mci::SetDoor(m_device, true), 0u);
    ASSERT_TRUE(AwaitPresence(false));
    kill(rig::FindDriveProcesses().at(0), SIGKILL);
    ASSERT_TRUE(rig::WaitUntil([] { return rig::FindDriveProcesses().empty(); }));
    // The poll starts a process in place of the lost one, and the tray stays open under it.
    for (const auto end = std::chrono::steady_clock::now() + 1s; std::chrono::steady_clock::now() < end;) {
        ASSERT_FALSE(Status(MCI_STATUS_MEDIA_PRESENT)) << "the tray closed itself when its process died";
        ASSERT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_OPEN);
        std::this_thread::sleep_for(100ms);
    }
    // Shows that a new process did come up, so the tray was seen to stay open under it and not
    // merely while there was none.
    EXPECT_EQ(rig::FindDriveProcesses().size(), 1u);

    ASSERT_EQ(mci::SetDoor(m_device, false), 0u);
    EXPECT_TRUE(AwaitPresence(true));
}

// An image still being written changes again and again, and is not a reason for process after process.
TEST_P(CdDriver, StartsFewProcessesForAnImageThatKeepsChangingWhileTheyKeepDying)
{
    OpenDisc({{1}});
    const rig::CdImage image = rig::WriteCdImage("disc", {{1}});
    ASSERT_TRUE(rig::WaitUntil([&] { return Status(MCI_STATUS_NUMBER_OF_TRACKS) == 1; }));
    std::set<int> started;
    int changes = 0;
    for (const auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
        // A remark changes the file but not the tracks. Ten seconds hold some thirty such changes,
        // for which at most six processes may be started.
        std::ofstream(image.cuePath, std::ios::app) << "REM change " << ++changes << "\n";
        Status(MCI_STATUS_MEDIA_PRESENT);
        for (const int id : rig::FindDriveProcesses()) {
            started.insert(id);
            kill(id, SIGKILL);
        }
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_LE(started.size(), 6u) << "processes were started one after another for " << changes
                                  << " changes of the image";
}

TEST_P(CdDriver, PlaysWhatThereIsOfAShortImageAndTellsWhyABrokenOneIsNoDisc)
{
    m_image = rig::WriteCdImage("disc", {{1}, {1}, {1}});
    // Three tracks of 75 sectors each are cut to 150 sectors: the first two stay whole and the
    // third, left without data, is not counted.
    fs::resize_file(m_image.binPath, 150 * cdaudio::kSectorBytes);
    Open();
    ASSERT_TRUE(AwaitPresence(true));
    EXPECT_EQ(Status(MCI_STATUS_NUMBER_OF_TRACKS), 2u);
    EXPECT_EQ(Status(MCI_STATUS_LENGTH, 2), (Msf{0, 1, 0}.Pack()));
    const std::size_t mark = m_server.Mark();
    ASSERT_EQ(Play({1}), 0u);
    EXPECT_EQ(AwaitNotice(), MCI_NOTIFY_SUCCESSFUL);
    m_server.WaitForSilence(m_server.Mark());
    rig::Sound expected = m_image.tracks[0];
    expected.insert(expected.end(), m_image.tracks[1].begin(), m_image.tracks[1].end());
    EXPECT_TRUE(rig::WithoutSilence(m_server.Since(mark)) == expected);

    // A sheet that names its data but has no track is no disc, and the reason comes as the error
    // of the query.
    rig::WriteFile("disc.cue", "FILE \"disc.bin\" BINARY\n");
    EXPECT_TRUE(AwaitPresence(false));
    EXPECT_TRUE(rig::WaitUntil(
        [&] { return mci::Status(m_device, MCI_STATUS_MEDIA_PRESENT).error == MCIERR_IMAGE_NO_TRACK; }));
}

TEST_P(CdDriver, RefusesAPipeAndAnswersOverAFrozenProcess)
{
    // Opening a pipe that nobody writes would never return.
    const rig::CdImage image = rig::WriteCdImage("disc", {{1}});
    fs::remove(image.cuePath);
    ASSERT_EQ(mkfifo(image.cuePath.c_str(), 0600), 0);
    Open();
    EXPECT_TRUE(rig::WaitUntil([&] {
        return mci::Status(m_device, MCI_STATUS_MEDIA_PRESENT).error == MCIERR_IMAGE_SHEET_UNREADABLE;
    }));
    EXPECT_EQ(Status(MCI_STATUS_MODE), MCI_MODE_NOT_READY);
    EXPECT_EQ(Play({1}), MCIERR_DEVICE_NOT_READY);
    EXPECT_EQ(mci::Stop(m_device), 0u);

    const int process = rig::FindDriveProcesses().at(0);
    // The frozen process still exists but answers nothing, so the queries have to be answered
    // without it.
    kill(process, SIGSTOP);
    // Were each of these waited for, the test would run out of time.
    for (int query = 0; query < 1000; ++query)
        EXPECT_FALSE(Status(MCI_STATUS_MEDIA_PRESENT));
    // It has to run again to answer the stop, and to end when the destructor waits for that.
    kill(process, SIGCONT);
    EXPECT_TRUE(rig::WaitUntil([&] { return mci::Stop(m_device) == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Servers, CdDriver, testing::ValuesIn(rig::GetServerKinds()), rig::ServerName);

} // namespace
