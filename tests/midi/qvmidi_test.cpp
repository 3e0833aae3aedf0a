#include "platform/ui/dialog_template.h"
#include "tests/rig/program_rig.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/sound_server.h"
#include "tests/sequencer/midi_file.h"
#include "tests/sequencer/sound_fonts.h"

#include <gmock/gmock.h>

using namespace midi_file;

namespace {

// The nearest thing to a plain tone.
constexpr int kOcarina = 79;
// How long a player's stream waits for a lost sound server before it gives up.
constexpr std::chrono::seconds kPatience{3};

// In dialog units.
constexpr Point kMenuButton{14, 21};
constexpr Point kStopButton{218, 10};
constexpr Point kPlayButton{242, 10};
constexpr Point kPauseButton{266, 10};
constexpr Point kForwardButton{242, 23};

class QvMidi : public testing::TestWithParam<rig::ServerKind> {
protected:
    QvMidi()
    {
        rig::WriteFile(rig::SettingsFile("system.ini"),
                       std::string("[sequencer]\nsoundfont=") + sound_fonts::kTimGm6mb + "\n");
    }

    void Start(const std::string& track, const std::string& program = rig::ProgramPath("qvmidi"))
    {
        const std::string song = rig::WriteFile("first song.mid", File({Program(kOcarina) + track}));
        m_player.emplace(rig::Arguments{program, song});
        m_panel = m_desktop.WaitForMainWindow("TrivaneMIDI");
    }

    // Returns the place in the recording just before the click.
    std::size_t Click(Point button)
    {
        const std::size_t mark = m_server.Mark();
        m_desktop.Click(m_panel.At({DialogUnits::Across(button.x), DialogUnits::Down(button.y)}));
        return mark;
    }

    void ChooseMapper()
    {
        m_panel.Activate();
        Click(kMenuButton);
        m_desktop.Key("i");
    }

    void EnterSoundFont(const std::string& path)
    {
        m_desktop.WaitForWindow("MIDI Mapper").Activate();
        m_desktop.Type(path);
        m_desktop.Key("Return");
    }

    // A box has its owner's title. False when none comes up.
    bool DismissBox(const std::string& title)
    {
        if (!rig::WaitUntil([&] { return m_desktop.CountWindows(title) == 2; }))
            return false;
        m_desktop.WaitForWindow(title).Activate();
        m_desktop.Key("Return");
        return rig::WaitUntil([&] { return m_desktop.CountWindows(title) == 1; });
    }

    rig::Desktop m_desktop;
    rig::SoundServer m_server{GetParam()};
    std::optional<rig::Process> m_player;
    rig::Window m_panel;
};

TEST_P(QvMidi, PlaysPausesSeeksAndGoesOnToTheNextFile)
{
    // A step of Forward is a tenth of the length: 60 seconds, which lands in the second note.
    Start(Note(kA440, 50'000) + Tempo(0, 1'000'000) + Note(76, 275'000));
    ASSERT_TRUE(m_server.WaitForPitch(0, 440));
    ASSERT_TRUE(m_server.WaitForSilence(Click(kPauseButton)));
    ASSERT_TRUE(m_server.WaitForPitch(Click(kPauseButton), 440));
    ASSERT_TRUE(m_server.WaitForPitch(Click(kForwardButton), 659.3));

    // It has no note-off, and must fall silent at its end all the same.
    const std::string second =
        rig::WriteFile("second.mid", File({Program(kOcarina) + After(0, {0x90, 81, 110}) + End(700)}));
    const std::size_t mark = m_server.Mark();
    rig::Run({rig::ProgramPath("qvmidi"), second});
    const auto began = m_server.WaitForPitch(mark, 880);
    ASSERT_TRUE(began);
    EXPECT_TRUE(m_server.WaitForSilence(*began));
    EXPECT_TRUE(rig::WaitUntil([&] { return m_server.CountStreams() == 0; }));

    EXPECT_EQ(m_player->Terminate(), 0);
    EXPECT_THAT(rig::ReadFile(rig::SettingsFile("qvmidi.ini")),
                testing::AllOf(testing::HasSubstr("first song.mid"), testing::HasSubstr(second)));
}

TEST_P(QvMidi, TheMapperMendsAMissingSoundFont)
{
    const auto systemIni = rig::SettingsFile("system.ini");
    rig::WriteFile(systemIni, "[sequencer]\nsoundfont=/none.sf2\n");
    Start(Note(kA440, 60'000));
    ASSERT_TRUE(DismissBox("TrivaneMIDI"));

    ChooseMapper();
    EnterSoundFont(rig::WriteFile("text.sf2", "not a SoundFont"));
    ASSERT_TRUE(DismissBox("MIDI Mapper"));
    EXPECT_THAT(rig::ReadFile(systemIni), testing::HasSubstr("/none.sf2"));
    EnterSoundFont(sound_fonts::kTimGm6mb);
    ASSERT_TRUE(m_desktop.WaitUntilGone("MIDI Mapper"));

    EXPECT_TRUE(m_server.WaitForPitch(Click(kPlayButton), 440));
    EXPECT_TRUE(m_server.WaitForSilence(Click(kStopButton)));
}

TEST(QvMidiStart, AloneLoadsTheSynthesiserAndDoesSoAsItStarts)
{
    const auto loadsSynthesiser = [](const rig::Process& player) {
        const std::string maps = rig::ReadFile("/proc/" + std::to_string(player.Id()) + "/maps");
        return maps.find("libfluidsynth") != std::string::npos;
    };
    const rig::Desktop desktop;
    const rig::Process midi({rig::ProgramPath("qvmidi")});
    desktop.WaitForWindow("TrivaneMIDI");
    EXPECT_TRUE(loadsSynthesiser(midi));
    const rig::Process wave({rig::ProgramPath("qvwav")});
    desktop.WaitForWindow("TrivaneWave");
    EXPECT_FALSE(loadsSynthesiser(wave));
}

// Its one box is the player's own, not the Mapper's.
TEST_P(QvMidi, GivesABoxAndPlaysOnWhenTheMapperIsNotInstalled)
{
    const std::filesystem::path built = rig::ProgramPath("qvmidi");
    const std::filesystem::path alone = rig::Sandbox() / "suite/bin/qvmidi";
    create_directories(alone.parent_path());
    copy_file(built, alone);
    create_directory_symlink(built.parent_path() / "../lib", rig::Sandbox() / "suite/lib");
    Start(Note(kA440, 60'000), alone);
    ASSERT_TRUE(m_server.WaitForPitch(0, 440));
    ChooseMapper();
    EXPECT_TRUE(DismissBox("TrivaneMIDI"));
    // A Mapper that was started all the same would be on show while this second of the song was heard.
    const std::size_t dismissed = m_server.Mark();
    EXPECT_TRUE(m_server.WaitForPitch(dismissed, 440));
    m_server.Listen(dismissed, std::chrono::seconds(1));
    EXPECT_FALSE(m_desktop.FindWindow("MIDI Mapper"));
}

TEST_P(QvMidi, PlaysOnOverAShortLossOfTheServerAndAgainAfterALongOne)
{
    Start(Note(kA440, 60'000));
    ASSERT_TRUE(m_server.WaitForPitch(0, 440));
    const auto lost = rig::SoundServer::Clock::now();
    m_server.Kill();
    const std::size_t back = m_server.Mark();
    m_server.Start();
    ASSERT_LT(rig::SoundServer::Clock::now() - lost, kPatience / 2)
        << "The machine is too busy to bring the server back within a short loss.";
    // The stream bridges a short loss by itself. Had it given up, the player would only play the song
    // again once the stream's patience had run out.
    const auto resumed = m_server.WaitForPitch(back, 440);
    ASSERT_TRUE(resumed);
    EXPECT_LT(m_server.ArrivalTime(*resumed) - lost, kPatience);
    EXPECT_EQ(m_desktop.CountWindows("TrivaneMIDI"), 1);

    m_server.Kill();
    EXPECT_TRUE(DismissBox("TrivaneMIDI"));
    m_server.Start();
    Click(kStopButton);
    EXPECT_TRUE(m_server.WaitForPitch(Click(kPlayButton), 440));
    EXPECT_EQ(m_desktop.CountWindows("TrivaneMIDI"), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, QvMidi, testing::ValuesIn(rig::GetServerKinds()), rig::ServerName);

} // namespace
