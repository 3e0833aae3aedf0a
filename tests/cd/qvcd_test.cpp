#include "platform/media/cdaudio/toc.h"
#include "tests/rig/cd_image.h"
#include "tests/rig/program_rig.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/sound_server.h"

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using namespace std::chrono_literals;

namespace {

// When the drive's process is killed, as a drive that fails at one place of a disc would make it die.
enum class Death { AtOnce, AfterEachStart, AtSecondTrack, Once };

std::string Describe(Death death)
{
    constexpr const char* kNames[] = {"at once after each start", "0.8 s after each start",
                                      "whenever the play reaches track 2", "once"};
    return kNames[static_cast<int>(death)];
}

// Kills the drive's processes in one of those ways, from a thread of its own, and counts those that
// were started.
class DriveKiller {
public:
    DriveKiller(Death death, const rig::SoundServer& server, const rig::Sound& secondTrack)
        : m_death(death), m_server(server), m_secondTrackStart(rig::Slice(secondTrack, 0ms, 20ms)),
          m_thread([this] { Watch(); })
    {
    }
    ~DriveKiller() { Stop(); }

    void Stop()
    {
        m_stopped = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    int CountStarts() const { return m_starts; }
    int CountKills() const { return m_kills; }
    // The end of the recording when the first process was killed.
    std::size_t GetFirstKillMark() const { return m_firstKillMark; }

private:
    using Clock = std::chrono::steady_clock;

    void Watch()
    {
        std::size_t heardFrom = m_server.Mark();
        while (!m_stopped) {
            const bool reachedSecondTrack = m_death == Death::AtSecondTrack && Reached(heardFrom);
            for (const int id : rig::FindDriveProcesses()) {
                const auto [seen, isNew] = m_born.try_emplace(id, Clock::now());
                m_starts += isNew ? 1 : 0;
                if (!IsDue(Clock::now() - seen->second, reachedSecondTrack))
                    continue;
                const std::size_t mark = m_server.Mark();
                if (kill(id, SIGKILL) == 0 && m_kills++ == 0)
                    m_firstKillMark = mark;
            }
            std::this_thread::sleep_for(5ms);
        }
    }

    bool IsDue(Clock::duration age, bool reachedSecondTrack) const
    {
        switch (m_death) {
        case Death::AtOnce:
            return true;
        case Death::AfterEachStart:
            return age >= 800ms;
        case Death::AtSecondTrack:
            return reachedSecondTrack;
        case Death::Once:
            return m_kills == 0 && age >= 2s;
        }
        return false;
    }

    // Whether the start of the second track has been heard since the last look.
    bool Reached(std::size_t& heardFrom) const
    {
        const std::size_t mark = m_server.Mark();
        const bool reached = rig::Find(m_server.Since(heardFrom), m_secondTrackStart).has_value();
        heardFrom = std::max(heardFrom, mark - std::min(mark, m_secondTrackStart.size()));
        return reached;
    }

    const Death m_death;
    const rig::SoundServer& m_server;
    const rig::Sound m_secondTrackStart;
    std::map<int, Clock::time_point> m_born;
    std::atomic<int> m_starts = 0;
    std::atomic<int> m_kills = 0;
    std::atomic<std::size_t> m_firstKillMark = 0;
    std::atomic<bool> m_stopped = false;
    std::thread m_thread;
};

class Qvcd : public testing::TestWithParam<rig::ServerKind> {
protected:
    Qvcd() { rig::NameCdDrives({"disc"}); }

    ~Qvcd() override
    {
        for (const int id : rig::FindDriveProcesses())
            kill(id, SIGKILL);
    }

    void Start() { m_player.emplace(rig::Arguments{rig::ProgramPath("qvcd")}); }

    void Launch()
    {
        Start();
        m_desktop.WaitForWindow("TrivaneCD").Activate();
    }

    bool Hears(const rig::Sound& track, std::size_t mark)
    {
        return m_server.WaitForSamples(mark, rig::Slice(track, 200ms, 20ms)).has_value();
    }

    // Whether what is heard next begins within a second of the start of one of the first tracks.
    bool StartsAtOneOf(std::size_t mark, int tracks, const rig::CdImage& disc)
    {
        const std::optional<std::size_t> sound = m_server.WaitForSound(mark);
        if (!sound)
            return false;
        const rig::Sound start = rig::Slice(rig::WithoutSilence(m_server.Listen(*sound)), 0ms, 5ms);
        for (int track = 0; track < tracks; ++track) {
            if (const auto at = rig::Find(disc.tracks[track], start); at && *at < rig::FramesIn(1s))
                return true;
        }
        return false;
    }

    rig::SoundServer m_server{GetParam()};
    rig::Desktop m_desktop;
    std::optional<rig::Process> m_player;
};

TEST_P(Qvcd, PlaysOnAfterPowerOffAndIsTakenOverByTheNextStart)
{
    const rig::CdImage disc = rig::WriteCdImage("disc", {{60}, {60}});
    Launch();
    EXPECT_TRUE(Hears(disc.tracks[0], 0));
    m_desktop.Key("alt+f");
    EXPECT_TRUE(Hears(disc.tracks[1], 0));
    m_desktop.Key("alt+o");
    EXPECT_EQ(m_player->Wait(), 0);
    const std::size_t mark = m_server.Mark();
    EXPECT_TRUE(m_server.WaitForSound(mark + rig::FramesIn(200ms)));

    Launch();
    const auto sound = m_server.WaitForSound(m_server.Mark());
    ASSERT_TRUE(sound);
    EXPECT_TRUE(
        rig::Find(disc.tracks[1], rig::Slice(rig::WithoutSilence(m_server.Listen(*sound)), 0ms, 1ms)));
    m_desktop.Key("alt+s");
    EXPECT_TRUE(m_server.WaitForSilence(m_server.Mark()));
    EXPECT_EQ(m_player->Terminate(), 0);
    EXPECT_TRUE(rig::WaitUntil([] { return rig::FindDriveProcesses().empty(); }));
}

TEST_P(Qvcd, PlaysTheDiscThatIsInTheTrayWhenItCloses)
{
    const rig::CdImage first = rig::WriteCdImage("disc", {{60}});
    Launch();
    EXPECT_TRUE(Hears(first.tracks[0], 0));
    m_desktop.Key("alt+e");
    EXPECT_TRUE(m_server.WaitForSilence(m_server.Mark()));
    const rig::CdImage second = rig::WriteCdImage("disc", {{0.4}, {60}});
    m_desktop.Key("alt+e");
    EXPECT_TRUE(Hears(second.tracks[1], 0));
}

TEST_P(Qvcd, TellsOnceWhyABrokenImageCannotPlayAndPlaysWhatThereIsOfAShortOne)
{
    rig::NameCdDrives({"broken", "disc"});
    // The drive lamps are in view.
    rig::WriteFile(rig::SettingsFile("qvcd.ini"), "[Setting]\nLedDisplayMode=1\n");
    rig::WriteFile("broken.bin", std::string(75 * cdaudio::kSectorBytes, '\1'));
    rig::WriteFile("broken.cue", "FILE \"broken.bin\" BINARY\n");
    const rig::CdImage disc = rig::WriteCdImage("disc", {{1}, {2}, {2}});
    std::filesystem::resize_file(disc.binPath, 150 * cdaudio::kSectorBytes);
    // The box comes at the first look at the drive after the panel is shown, which on a busy machine
    // may be before the panel could be given the keyboard; the box then keeps it.
    Start();
    ASSERT_TRUE(rig::WaitUntil([&] { return m_desktop.CountWindows("TrivaneCD") == 2; }));
    m_desktop.WaitForWindow("TrivaneCD").Activate();
    m_desktop.Key("Return");
    ASSERT_TRUE(rig::WaitUntil([&] { return m_desktop.CountWindows("TrivaneCD") == 1; }))
        << "the box did not go, or the broken image was told of again";

    m_desktop.WaitForWindow("TrivaneCD").Activate();
    m_desktop.Key("alt+x");
    const auto heard = m_server.WaitForSamples(0, rig::Slice(disc.tracks[1], 900ms, 20ms));
    EXPECT_TRUE(heard) << "what there is of the short image was not played";
    // The second track ends with the data, and the third has none.
    EXPECT_TRUE(m_server.WaitForSilence(heard.value_or(0)));
    EXPECT_EQ(m_desktop.CountWindows("TrivaneCD"), 1) << "a box came for one of the images";
}

TEST_P(Qvcd, PlaysOnOverAShortLossOfTheServerAndAgainAfterALongOne)
{
    const rig::CdImage disc = rig::WriteCdImage("disc", {{60}});
    const rig::Sound& track = disc.tracks[0];
    Launch();
    ASSERT_TRUE(m_server.WaitForSamples(0, rig::Slice(track, 2s, 5ms)));
    m_server.Kill();
    const rig::Sound before = rig::WithoutSilence(m_server.Since(0));
    const std::optional<std::size_t> firstHeard = rig::Find(track, rig::Slice(before, 0ms, 5ms));
    ASSERT_TRUE(firstHeard);
    m_server.Start();
    const std::optional<std::size_t> sound = m_server.WaitForSound(m_server.Mark());
    ASSERT_TRUE(sound);
    const std::optional<std::size_t> resumed =
        rig::Find(track, rig::Slice(rig::WithoutSilence(m_server.Listen(*sound)), 0ms, 5ms));
    ASSERT_TRUE(resumed);
    EXPECT_NEAR(static_cast<double>(*resumed), static_cast<double>(*firstHeard + before.size()),
                rig::FramesIn(50ms));
    EXPECT_EQ(m_desktop.CountWindows("TrivaneCD"), 1);

    m_server.Kill();
    ASSERT_TRUE(rig::WaitUntil([&] { return m_desktop.CountWindows("TrivaneCD") == 2; }));
    m_desktop.WaitForWindow("TrivaneCD").Activate();
    m_desktop.Key("Return");
    ASSERT_TRUE(rig::WaitUntil([&] { return m_desktop.CountWindows("TrivaneCD") == 1; }));
    m_server.Start();
    m_desktop.WaitForWindow("TrivaneCD").Activate();
    const std::size_t mark = m_server.Mark();
    m_desktop.Key("alt+p");
    EXPECT_TRUE(m_server.WaitForSound(mark));
    EXPECT_EQ(m_desktop.CountWindows("TrivaneCD"), 1);
}

TEST_P(Qvcd, EndsWithOneBoxAPlayWhoseDriveKeepsDyingAndCanPlayAgain)
{
    // However the losses come, the player gives up after a few: its restarts are bounded.
    constexpr int kRestartsAllowed = 6;
    for (const Death death : {Death::AtOnce, Death::AfterEachStart, Death::AtSecondTrack}) {
        SCOPED_TRACE(Describe(death));
        const rig::CdImage disc = rig::WriteCdImage("disc", {{2}, {30}});
        Launch();
        DriveKiller killer(death, m_server, disc.tracks[1]);
        ASSERT_TRUE(rig::WaitUntil([&] { return m_desktop.CountWindows("TrivaneCD") == 2; }, 20s))
            << "no box in 20 s, with the drive started " << killer.CountStarts() << " times";
        // The box stays the only one, and nothing starts the drive again behind it.
        const int starts = killer.CountStarts();
        std::this_thread::sleep_for(3s);
        EXPECT_EQ(m_desktop.CountWindows("TrivaneCD"), 2) << "not one box";
        EXPECT_EQ(killer.CountStarts(), starts) << "the drive was started again behind the box";
        EXPECT_LE(starts - 1, kRestartsAllowed) << "restarts before the box";
        killer.Stop();

        m_desktop.Key("Return");
        ASSERT_TRUE(rig::WaitUntil([&] { return m_desktop.CountWindows("TrivaneCD") == 1; }));
        EXPECT_TRUE(m_server.WaitForSilence(m_server.Mark()));
        // Play goes on where the play was given up: in the first track, which is too short to go on
        // within, or at the start of the second when it was lost there.
        m_desktop.WaitForWindow("TrivaneCD").Activate();
        const std::size_t mark = m_server.Mark();
        m_desktop.Key("alt+p");
        EXPECT_TRUE(StartsAtOneOf(mark, death == Death::AtSecondTrack ? 2 : 1, disc)) << "Play did not go on";
        EXPECT_EQ(m_player->Terminate(), 0);
        for (const int id : rig::FindDriveProcesses())
            kill(id, SIGKILL);
    }
}

// Whether stopped or given up with its box, a drive whose processes kept dying young still tells of
// a new disc, which plays by itself.
TEST_P(Qvcd, PlaysANewDiscThatComesAfterItsDriveKeptDying)
{
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "given up with its box" : "stopped");
        rig::WriteCdImage("disc", {{30}, {30}, {30}});
        Launch();
        if (!playing) {
            ASSERT_TRUE(m_server.WaitForSound(0));
            m_desktop.Key("alt+s");
        }
        {
            DriveKiller killer(Death::AtOnce, m_server, {});
            std::this_thread::sleep_for(3s);
            if (playing) {
                ASSERT_TRUE(rig::WaitUntil([&] { return m_desktop.CountWindows("TrivaneCD") == 2; }, 20s));
                killer.Stop();
                m_desktop.Key("Return");
                ASSERT_TRUE(rig::WaitUntil([&] { return m_desktop.CountWindows("TrivaneCD") == 1; }));
            }
        }
        EXPECT_TRUE(m_server.WaitForSilence(m_server.Mark()));
        const rig::CdImage next = rig::WriteCdImage("disc", {{20}, {20}});
        EXPECT_TRUE(Hears(next.tracks[0], m_server.Mark())) << "the new disc did not play";
        EXPECT_EQ(m_player->Terminate(), 0);
        for (const int id : rig::FindDriveProcesses())
            kill(id, SIGKILL);
    }
}

TEST_P(Qvcd, PlaysOnWithNoBoxOverADriveThatDiesOnce)
{
    const rig::CdImage disc = rig::WriteCdImage("disc", {{30}});
    const rig::Sound& track = disc.tracks[0];
    Launch();
    DriveKiller killer(Death::Once, m_server, {});
    ASSERT_TRUE(rig::WaitUntil([&] { return killer.CountKills() == 1; }));
    // What was heard from just before the loss until well after it. A new process may take up the play
    // so soon that no silence is heard between the two, so the loss is where the disc stops following on.
    const std::size_t killed = killer.GetFirstKillMark();
    const std::size_t from = killed - std::min(killed, rig::FramesIn(50ms));
    m_server.Listen(killed, 2s);
    const rig::Sound heard = rig::WithoutSilence(m_server.Since(from));
    const std::optional<std::size_t> start = rig::Find(track, rig::Slice(heard, 0ms, 5ms));
    ASSERT_TRUE(start) << "the disc was not playing when its drive was lost";
    std::size_t followed = 0;
    while (followed < heard.size() && *start + followed < track.size() &&
           heard[followed] == track[*start + followed])
        ++followed;
    ASSERT_LT(followed + rig::FramesIn(5ms), heard.size()) << "nothing was heard after the drive was lost";
    const std::optional<std::size_t> resumed =
        rig::Find(track, {heard.begin() + static_cast<std::ptrdiff_t>(followed),
                          heard.begin() + static_cast<std::ptrdiff_t>(followed + rig::FramesIn(5ms))});
    ASSERT_TRUE(resumed) << "something other than the disc was heard after its drive was lost";
    // It goes on from where it was heard, give or take a second.
    EXPECT_NEAR(static_cast<double>(*resumed), static_cast<double>(*start + followed), rig::FramesIn(1s))
        << "the play did not go on from where it was heard";
    EXPECT_EQ(m_desktop.CountWindows("TrivaneCD"), 1) << "a single loss gave a box";
    EXPECT_EQ(killer.CountStarts(), 2);
}

INSTANTIATE_TEST_SUITE_P(Servers, Qvcd, testing::ValuesIn(rig::GetServerKinds()), rig::ServerName);

} // namespace
