#include "platform/media/cdaudio/toc.h"
#include "tests/rig/cd_image.h"
#include "tests/rig/program_rig.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/sound_server.h"

#include <csignal>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class Qvcd : public testing::TestWithParam<rig::ServerKind> {
protected:
    Qvcd() { rig::NameCdDrives({"disc"}); }

    ~Qvcd() override
    {
        for (const int id : rig::FindDriveProcesses())
            kill(id, SIGKILL);
    }

    void Launch()
    {
        m_player.emplace(rig::Arguments{rig::ProgramPath("qvcd")});
        m_desktop.WaitForWindow("TrivaneCD").Activate();
    }

    bool Hears(const rig::Sound& track, std::size_t mark)
    {
        return m_server.WaitForSamples(mark, rig::Slice(track, 200ms, 20ms)).has_value();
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
    Launch();
    ASSERT_TRUE(rig::WaitUntil([&] { return m_desktop.CountWindows("TrivaneCD") == 2; }));
    m_desktop.Key("Return");
    ASSERT_TRUE(rig::WaitUntil([&] { return m_desktop.CountWindows("TrivaneCD") == 1; }));

    m_desktop.WaitForWindow("TrivaneCD").Activate();
    m_desktop.Key("alt+x");
    const auto heard = m_server.WaitForSamples(0, rig::Slice(disc.tracks[1], 900ms, 20ms));
    EXPECT_TRUE(heard);
    // The second track ends with the data, and the third has none.
    EXPECT_TRUE(m_server.WaitForSilence(heard.value_or(0)));
    EXPECT_EQ(m_desktop.CountWindows("TrivaneCD"), 1);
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

INSTANTIATE_TEST_SUITE_P(Servers, Qvcd, testing::ValuesIn(rig::GetServerKinds()), rig::ServerName);

} // namespace
