#include "platform/profile/profile.h"
#include "platform/ui/file_dialog.h"
#include "playlist/resource.h"
#include "tests/rig/program_rig.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/sound_server.h"

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using rig::MouseButton;

namespace {

constexpr const char* kPlayer = "TrivaneWave";
constexpr const char* kEditor = "Wave Playlist";
constexpr int kLineHeight = 15;
constexpr COLORREF kSelected = Rgb(0, 0, 128);

// The wave player on a real display, with nine files in one folder and a tenth in a folder below.
class PlaylistProgram : public testing::Test {
protected:
    static double PitchOf(int file) { return 300 + 100 * file; }

    PlaylistProgram()
    {
        for (int file = 0; file < 10; ++file) {
            const std::string name = (file < 9 ? "home/" : "home/more/") + std::to_string(file) + ".wav";
            rig::WriteWave(name, rig::Tone(PitchOf(file), 300ms));
        }
        std::filesystem::current_path(rig::Sandbox() / "home");
    }

    void Launch()
    {
        program.emplace(rig::Arguments{rig::ProgramPath("qvwav")});
        panel = desktop.WaitForWindow(kPlayer);
    }

    void ClickPanel(DialogUnits button)
    {
        desktop.Click(panel.At(button.ToPixels().TopLeft() + Point{9, 6}));
    }

    void OpenEditor()
    {
        ClickPanel({192, 36, 24, 8});
        editor = desktop.WaitForWindow(kEditor);
        editor.Activate();
    }

    // A point on a visible row of one of the editor's lists, beside its text.
    Point Row(int id, int row) const
    {
        const auto list = std::ranges::find(kPlaylistTemplate.controls, id, &ControlTemplate::id);
        return editor.At(list->place.ToPixels().TopLeft() + Point{90, row * kLineHeight + 8});
    }

    bool ShowsSelected(int id, int row) const
    {
        return desktop.Capture(Rect::At(Row(id, row), {1, 1})).At({}) == kSelected;
    }

    void ExpectToHear(std::size_t from, std::initializer_list<int> files)
    {
        for (const int file : files) {
            const auto start = sound.WaitForPitch(from, PitchOf(file));
            ASSERT_TRUE(start) << "file " << file;
            from = *start;
        }
    }

    rig::SoundServer sound;
    rig::Desktop desktop;
    std::optional<rig::Process> program;
    rig::Window panel;
    rig::Window editor;
};

TEST_F(PlaylistProgram, AListBuiltByHandIsPlayedSavedAndComesBack)
{
    const auto profile = rig::SettingsFile("qvwav.ini");
    rig::WriteFile(profile, "; my notes\r\n[Other]\r\nkey=value\r\n");
    Launch();
    OpenEditor();
    // A click on the panel, which the editor holds back, leaves the keyboard with the editor.
    desktop.Click(panel.At({296, 30}));
    ASSERT_TRUE(rig::WaitUntil([&] { return editor.IsActive(); }));
    desktop.Key("alt+l alt+r End Return alt+l");

    // The list is scrolled to its end: its last line is carried above the box until the first shows.
    desktop.MoveMouse(Row(IDC_PL_ENTRIES, 7));
    desktop.Press(MouseButton::Right);
    ASSERT_TRUE(rig::WaitUntil([&] { return ShowsSelected(IDC_PL_ENTRIES, 7); }));
    desktop.MoveMouse(Row(IDC_PL_ENTRIES, -2));
    const Rect thumbAtTop = Rect::At(Row(IDC_PL_ENTRIES, 1) + Point{70, -2}, {8, 2});
    ASSERT_TRUE(rig::WaitUntil([&] { return desktop.Capture(thumbAtTop).Count(COLOR_BTNFACE) == 16; }));
    desktop.Release(MouseButton::Right);
    ASSERT_TRUE(rig::WaitUntil([&] { return ShowsSelected(IDC_PL_ENTRIES, 0); }));

    std::size_t mark = sound.Mark();
    desktop.Key("alt+y shift+Down Return");
    ExpectToHear(mark, {9, 0});

    desktop.Key("alt+e");
    desktop.WaitForWindow("New Collection").Activate();
    desktop.Type("My mix");
    desktop.Key("Return");
    ASSERT_TRUE(desktop.WaitUntilGone("New Collection"));
    editor.Activate();
    desktop.Key("alt+o");
    ASSERT_TRUE(desktop.WaitUntilGone(kEditor));
    EXPECT_EQ(program->Terminate(), 0);
    EXPECT_THAT(rig::ReadFile(profile), testing::StartsWith("; my notes\r\n[Other]\r\nkey=value\r\n"));

    Launch();
    mark = sound.Mark();
    ClickPanel({206, 6, 24, 8});
    ExpectToHear(mark, {9, 0, 1, 2});

    // What is saved survives, even when the program ends with the editor still open.
    OpenEditor();
    desktop.Key("alt+y Home Delete alt+s");
    const CProfile saved("qvwav.ini");
    const auto startsWithFile0 = [&] { return saved.GetString("My mix", "1").ends_with("/0.wav"); };
    ASSERT_TRUE(rig::WaitUntil(startsWithFile0));
    EXPECT_EQ(program->Terminate(), 0);
    EXPECT_TRUE(startsWithFile0());
}

} // namespace
