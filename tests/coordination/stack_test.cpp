#include "tests/rig/cd_image.h"
#include "tests/rig/program_rig.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/sound_server.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;
using rig::WaitUntil;
using rig::Window;
using testing::EndsWith;
using testing::StartsWith;

namespace {

constexpr Size kPanel{490, 78};
constexpr Point kBackground{295, 35};
constexpr Point kPowerButton{24, 14};
constexpr Point kMinimizeButton{24, 53};
constexpr Point kCorner{100, 120};
// A point at a panel's left edge, which no player's box covers.
constexpr Point kBesideBoxes{8, 70};

// A qvctl that stays loaded. It starts with the first command, so that it too starts on the settings
// that the test has written.
class Controller {
public:
    std::string operator()(const std::string& command)
    {
        Load();
        dprintf(m_input.Get(), "%s\n", command.c_str());
        const std::string line = m_process->Read();
        return line.substr(0, line.size() - 1);
    }

    std::optional<int> EndInput()
    {
        Load();
        m_input.Reset();
        return m_process->Wait();
    }

    bool AwaitPlayer(const std::string& name)
    {
        return WaitUntil([&] { return (*this)("setactiveplayer " + name) == "ok"; });
    }

private:
    void Load()
    {
        if (m_process)
            return;
        const std::string pipe = rig::Sandbox() / "commands";
        mkfifo(pipe.c_str(), 0600);
        m_process.emplace(rig::Arguments{"sh", "-c", R"(exec "$0" <"$1")", rig::ProgramPath("qvctl"), pipe},
                          rig::Process::Output::Piped);
        m_input.Reset(open(pipe.c_str(), O_WRONLY | O_CLOEXEC));
    }

    std::optional<rig::Process> m_process;
    UniqueFd m_input;
};

bool FormsColumn(Point corner, const std::vector<Window>& windows, std::chrono::milliseconds limit = 15s)
{
    return WaitUntil(
        [&] {
            Rect place = Rect::At(corner, kPanel);
            for (const Window& window : windows) {
                if (!window.IsVisible() || window.GetRect() != place)
                    return false;
                place = place.Offset({0, kPanel.height});
            }
            return true;
        },
        limit);
}

// Drags a panel by its background until its corner is at `corner`, and says whether it came there. A
// busy player may take in the press only once the button is up again, and then does not follow; a
// window manager may still be placing a new panel when it is pressed. Then it is dragged again.
bool DragTo(const rig::Desktop& desktop, const Window& panel, Point corner)
{
    return rig::AskUntil([&] { desktop.Drag(panel.At(kBackground), corner + kBackground); },
                         [&] { return FormsColumn(corner, {panel}, 0s); }, 4, 5s);
}

// Whether the two panels come to lie one right under the other, in either order.
bool Stacked(const Window& one, const Window& other)
{
    return WaitUntil([&] {
        const Rect upper = one.GetRect(), lower = other.GetRect();
        return (upper.left == lower.left && upper.bottom == lower.top) ||
               (lower.left == upper.left && lower.bottom == upper.top);
    });
}

class Stack : public testing::TestWithParam<rig::WindowManager> {
protected:
    // Each is put lower than the one before, so that is the order of the column.
    Window Start(const char* program, const char* title)
    {
        players.emplace_back(rig::Arguments{rig::ProgramPath(program)});
        const Window window = desktop.WaitForWindow(title);
        const Point place{300 + 40 * static_cast<int>(players.size()),
                          150 * static_cast<int>(players.size())};
        EXPECT_TRUE(DragTo(desktop, window, place));
        return window;
    }

    void StartColumn()
    {
        wave = Start("qvwav", "TrivaneWave");
        midi = Start("qvmidi", "TrivaneMIDI");
        cd = Start("qvcd", "TrivaneCD");
        ASSERT_EQ(control("getplayerorder"), "ok");
        // The active player, of a column that nothing has laid out yet.
        desktop.MoveMouse(cd.At(kBackground));
        desktop.Press();
        ASSERT_TRUE(FormsColumn(wave.GetRect().TopLeft(), {wave, midi, cd}));
        desktop.MoveMouse(kCorner + Point{0, 2 * kPanel.height} + kBackground);
        desktop.Release();
        // On a busy machine under xfwm4 the column at times stays where it was after this first drag;
        // it is dragged again.
        if (!FormsColumn(kCorner, {wave, midi, cd}, 5s)) {
            ASSERT_TRUE(DragTo(desktop, cd, kCorner + Point{0, 2 * kPanel.height}));
        }
        ASSERT_TRUE(FormsColumn(kCorner, {wave, midi, cd}));
    }

    Stack()
    {
        rig::NameCdDrives({"disc"});
        rig::WriteCdImage("disc", {{4}});
    }

    ~Stack() override
    {
        for (const int id : rig::FindDriveProcesses())
            kill(id, SIGKILL);
    }

    rig::SoundServer sound;
    rig::Desktop desktop{GetParam()};
    Controller control;
    std::deque<rig::Process> players;
    Window wave, midi, cd;
};

} // namespace

TEST_P(Stack, MovesAsOneAndClosesItsGaps)
{
    ASSERT_NO_FATAL_FAILURE(StartColumn());
    const Point corner{400, 300};
    ASSERT_TRUE(DragTo(desktop, midi, midi.GetRect().TopLeft() + corner - kCorner));
    ASSERT_TRUE(FormsColumn(corner, {wave, midi, cd}));

    desktop.Click(wave.At(kMinimizeButton));
    ASSERT_TRUE(FormsColumn(corner, {midi, cd}));
    // The column closes as the player asks to be minimised; it is restored once it is.
    ASSERT_TRUE(WaitUntil([&] { return wave.IsMinimized(); })) << "QVWAV's panel was not minimised";
    wave.Activate();
    ASSERT_TRUE(FormsColumn(corner, {midi, cd, wave}));

    control("changecolor 9");
    // Mutter composites the screen from what the windows hold, and on this display it now and then
    // goes on showing a panel's older contents for good, whatever is drawn in it later; there, what
    // each panel holds is read.
    const auto shown = [&](const Window& window) {
        return GetParam() == rig::WindowManager::Mutter ? window.Capture()
                                                        : desktop.Capture(window.GetRect());
    };
    const auto showsNewColours = [&](const Window& window) {
        return WaitUntil([&] { return shown(window).At(kBackground) == Rgb(0, 0, 255); });
    };
    for (const auto& [window, name] : {std::pair{wave, "QVWAV"}, {midi, "QVMIDI"}, {cd, "QVCD"}})
        EXPECT_TRUE(showsNewColours(window)) << name << "'s panel still shows its old colours";

    players[2].Signal(SIGSTOP);
    EXPECT_TRUE(DragTo(desktop, midi, kCorner));
    EXPECT_TRUE(FormsColumn(kCorner + Point{0, 2 * kPanel.height}, {wave}));
    players[2].Signal(SIGCONT);
    EXPECT_TRUE(FormsColumn(kCorner, {midi, cd, wave}));
}

TEST_P(Stack, ADialogBlocksTheOthersUntilItsPlayerIsKilled)
{
    ASSERT_NO_FATAL_FAILURE(StartColumn());
    control("post midi PM_PLAYLIST");
    desktop.WaitForWindow("MIDI Playlist");

    desktop.Drag(wave.At(kBackground), {700, 20});
    control("post wave PM_PLAYLIST");
    EXPECT_THAT(control("status wave"), EndsWith("\t0xFFFFFFEF"));
    EXPECT_FALSE(desktop.FindWindow("Wave Playlist"));
    EXPECT_TRUE(FormsColumn(kCorner, {wave, midi, cd}));

    players[1].Signal(SIGKILL);
    players[1].Wait();
    ASSERT_TRUE(DragTo(desktop, wave, {20, 30}));
    EXPECT_TRUE(FormsColumn({20, 30}, {wave, cd}));
}

TEST_P(Stack, AControllerStartsShowsHidesAndClosesThePlayers)
{
    rig::WriteSettings("qvremote.ini", "[Player]\nPlayer2=" + rig::ProgramPath("qvwav") +
                                           "\nPlayer3=" + rig::ProgramPath("qvmidi"));
    players.emplace_back(rig::Arguments{rig::ProgramPath("qvcd"), "--hidden"});
    ASSERT_TRUE(control.AwaitPlayer("CDPlayer"));
    control("startup");
    ASSERT_TRUE(control.AwaitPlayer("Wave Player") && control.AwaitPlayer("Midi Player"));
    EXPECT_FALSE(desktop.FindWindow("TrivaneWave"));
    EXPECT_THAT(control("status midi"), testing::AllOf(StartsWith("202\t"), EndsWith("\t0xFFFFFFE7")));

    control("getplayerorder");
    control("showall");
    wave = desktop.WaitForWindow("TrivaneWave");
    midi = desktop.WaitForWindow("TrivaneMIDI");
    cd = desktop.WaitForWindow("TrivaneCD");
    control("hideall");
    ASSERT_TRUE(WaitUntil([&] { return !wave.IsVisible() && !midi.IsVisible() && !cd.IsVisible(); }));

    control("post cd PM_ACTIVATE");
    control("status cd");
    control("post wave PM_ACTIVATE");
    control("status wave");
    control("arrangeplayerfromplayer 100 120");
    ASSERT_TRUE(FormsColumn(kCorner, {cd, wave}));
    // The window manager takes in the panels that were shown and moved before one is clicked.
    ASSERT_TRUE(desktop.AwaitWindowManager());
    desktop.Click(wave.At(kPowerButton));
    ASSERT_TRUE(desktop.WaitUntilGone("TrivaneWave"));
    EXPECT_THAT(control("status wave"), StartsWith("202\t")) << "it is only hidden";

    control("changecolor 9");
    EXPECT_EQ(control.EndInput(), 0);
    for (const char* player : {"wave", "midi"}) {
        EXPECT_TRUE(WaitUntil([&] {
            return rig::Run({rig::ProgramPath("qvctl"), "status", player}).starts_with("error: not running");
        }));
    }
    EXPECT_TRUE(cd.IsVisible());
    EXPECT_EQ(players[0].Terminate(), 0);
    EXPECT_TRUE(WaitUntil([] {
        return rig::ReadFile(rig::SettingsFile("qvremote.ini")).find("Scheme=9") != std::string::npos;
    }));
}

class HeldBackPanel : public testing::TestWithParam<rig::WindowManager> {
protected:
    rig::SoundServer sound;
    rig::Desktop desktop{GetParam()};
    Controller control;
    std::deque<rig::Process> players;

    // QVMIDI, then QVWAV, held back by the box that a damaged file brings up: the MIDI panel, the
    // Wave panel and its box, the box active.
    std::array<Window, 3> StartHeldBack()
    {
        players.emplace_back(rig::Arguments{rig::ProgramPath("qvmidi")});
        const Window midi = desktop.WaitForWindow("TrivaneMIDI");
        const std::string damaged = rig::WriteFile("damaged.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
        players.emplace_back(rig::Arguments{rig::ProgramPath("qvwav"), damaged});
        const Window wave = desktop.WaitForMainWindow("TrivaneWave");
        EXPECT_TRUE(WaitUntil([&] { return desktop.CountWindows("TrivaneWave") == 2; }))
            << "QVWAV shows no box";
        const Window box = desktop.FindWindow("TrivaneWave").value_or(wave);
        EXPECT_TRUE(WaitUntil([&] { return box.IsActive(); }));
        return {midi, wave, box};
    }

    // Which of them has the keyboard, for a message.
    static const char* Holder(const std::array<Window, 3>& windows)
    {
        const auto& [midi, wave, box] = windows;
        return box.IsActive()    ? "its box"
               : wave.IsActive() ? "the panel"
               : midi.IsActive() ? "QVMIDI"
                                 : "no player";
    }
};

// A box that a player shows holds its panel back. The window manager's own switching passes the panel
// over and goes from the box to the other player and back, side by side or stacked, and a click on
// the panel gives the box the keyboard.
TEST_P(HeldBackPanel, SwitchingGoesOnToTheOtherPlayerAndAClickGivesTheBoxTheKeyboard)
{
    const auto [midi, wave, box] = StartHeldBack();
    ASSERT_FALSE(HasFailure());

    // What six single Alt+Tabs from the box reach: M for QVMIDI, W for QVWAV's panel, B for its box.
    // A panel that the switching stops at keeps the keyboard from going on, or, were it to pass it on
    // to its box, brings the switching back to the panel each time.
    const std::vector<const Window*> windows{&midi, &wave, &box};
    const auto active = [&] {
        return std::ranges::find_if(windows, [](auto* each) { return each->IsActive(); });
    };
    const auto switching = [&] {
        std::string reached;
        for (int press = 0; press < 6; ++press) {
            const auto before = active();
            desktop.Key("alt+Tab");
            // A busy window manager may take the Tab and grab the keyboard only after the release of
            // Alt has gone by, and then goes on choosing until Alt is released again.
            if (!WaitUntil([&] { return active() != before; }, 2s)) {
                desktop.Key("alt");
                WaitUntil([&] { return active() != before; });
            }
            // A window that passes its activation on does so at once.
            const auto first = active();
            WaitUntil([&] { return active() != first; }, 300ms);
            const auto settled = active();
            reached += settled == windows.end() ? '?' : "MWB"[settled - windows.begin()];
        }
        return reached;
    };
    // From a box that came up as its player started.
    EXPECT_EQ(switching(), "MBMBMB") << "from a box that came up at the start";
    // Mutter switches only between the windows that were active since it started.
    midi.Activate();
    box.Activate();
    EXPECT_EQ(switching(), "MBMBMB") << "side by side";

    // The stack raises every player's panel when one is activated.
    ASSERT_EQ(control("getplayerorder"), "ok");
    ASSERT_EQ(control("arrangeplayer"), "ok");
    ASSERT_TRUE(Stacked(midi, wave)) << "the players were not stacked";
    box.Activate();
    EXPECT_EQ(switching(), "MBMBMB") << "stacked";

    midi.Activate();
    desktop.Click(wave.At(kBesideBoxes));
    EXPECT_TRUE(WaitUntil([&] { return box.IsActive(); })) << "the click left the keyboard elsewhere";
}

// A box that a click on its held-back panel gave the keyboard, and one over it, answered with Enter,
// leave the panel with the keyboard, and its keys work: Ctrl+M brings up a box again.
TEST_P(HeldBackPanel, AnsweredLeavesThePanelWithTheKeyboard)
{
    players.emplace_back(rig::Arguments{rig::ProgramPath("qvmidi")});
    const Window midi = desktop.WaitForMainWindow("TrivaneMIDI");
    players.emplace_back(rig::Arguments{rig::ProgramPath("qvwav")});
    const Window wave = desktop.WaitForMainWindow("TrivaneWave");
    // Both come up in the same place, the newer on top.
    ASSERT_TRUE(DragTo(desktop, wave, {300, 400}) && DragTo(desktop, midi, {100, 100}))
        << "the panels were not moved";

    const auto boxes = [&] { return desktop.CountWindows("TrivaneWave") - 1; };
    std::optional<Window> box;
    const auto holder = [&] {
        return box && box->IsActive() ? "the box"
               : wave.IsActive()      ? "the panel"
               : midi.IsActive()      ? "QVMIDI"
                                      : "no player";
    };
    // Ctrl+M on a panel whose mixer is not set up brings up a box; a file that is not there, another.
    const auto bringUpBox = [&](int nested) {
        if (nested == 0)
            desktop.Key("ctrl+m");
        else
            players.emplace_back(rig::Arguments{rig::ProgramPath("qvwav"), rig::Sandbox() / "missing.wav"});
        EXPECT_TRUE(WaitUntil([&] { return boxes() == nested + 1; })) << "no box came up";
        box = desktop.FindWindow("TrivaneWave");
    };
    for (const int nested : {0, 1}) {
        wave.Activate();
        for (int each = 0; each <= nested; ++each)
            bringUpBox(each);
        ASSERT_FALSE(HasFailure());
        desktop.Click(midi.At(kBackground));
        ASSERT_TRUE(WaitUntil([&] { return midi.IsActive(); }))
            << "the click left the keyboard with " << holder();
        desktop.Click(wave.At(kBesideBoxes));
        ASSERT_TRUE(WaitUntil([&] { return box->IsActive(); }))
            << "the click left the keyboard with " << holder();
        // The player has taken in all that the click brought about once it answers.
        control("status wave");
        for (int each = nested; each >= 0; --each) {
            desktop.Key("Return");
            ASSERT_TRUE(WaitUntil([&] { return boxes() == each; })) << "Enter did not answer the box";
            box = desktop.FindWindow("TrivaneWave");
            if (each > 0) {
                ASSERT_TRUE(WaitUntil([&] { return box->IsActive(); }))
                    << "the box under it has not the keyboard";
            }
        }
        EXPECT_TRUE(WaitUntil([&] { return wave.IsActive(); }))
            << "with " << nested + 1 << " boxes answered, the keyboard is with " << holder();
        desktop.Key("ctrl+m");
        EXPECT_TRUE(WaitUntil([&] { return boxes() == 1; }))
            << "with " << nested + 1 << " boxes answered, Ctrl+M on the panel brought up no box";
        desktop.Key("Return");
        ASSERT_TRUE(WaitUntil([&] { return boxes() == 0; }));
    }
}

// A task list that activates a held-back panel, while another program has the keyboard, gives the
// keyboard to the panel's box, and Enter answers the box; the panel then has the keyboard.
TEST_P(HeldBackPanel, ATaskListsActivationOfThePanelGivesItsBoxTheKeyboard)
{
    const auto windows = StartHeldBack();
    ASSERT_FALSE(HasFailure());
    const auto& [midi, wave, box] = windows;
    for (int round = 0; round < 2; ++round) {
        midi.Activate();
        // The player takes in that its box has lost the keyboard a moment after QVMIDI has it, and a
        // busy window manager may take the panel's hints in later still: it is asked again.
        const bool passed = rig::AskUntil(
            [&] {
                rig::Run({"xdotool", "windowactivate", wave.id});
            },
            [&] { return box.IsActive(); }, 3, 3s);
        EXPECT_TRUE(passed) << "activating the held-back panel left the keyboard with " << Holder(windows)
                            << " (round " << round << ")";
    }
    desktop.Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return desktop.CountWindows("TrivaneWave") == 1; }))
        << "Enter did not answer the box";
    EXPECT_TRUE(WaitUntil([&] { return wave.IsActive(); }))
        << "once answered, the keyboard is with " << Holder(windows);
}

// The same with a box over the box: the switching from the newer one passes over the panel and the
// older box, which it holds back too, to the other player, and from there comes back to the newer box.
class HeldBackTwice : public HeldBackPanel {};

TEST_P(HeldBackTwice, SwitchingFromTheNewerBoxGoesOnToTheOtherPlayerAndBack)
{
    players.emplace_back(rig::Arguments{rig::ProgramPath("qvmidi")});
    const Window midi = desktop.WaitForMainWindow("TrivaneMIDI");
    players.emplace_back(rig::Arguments{rig::ProgramPath("qvwav")});
    const Window wave = desktop.WaitForMainWindow("TrivaneWave");
    wave.Activate();
    desktop.Key("ctrl+m");
    ASSERT_TRUE(WaitUntil([&] { return desktop.CountWindows("TrivaneWave") == 2; })) << "no box came up";
    const Window older = desktop.FindWindow("TrivaneWave").value_or(wave);
    players.emplace_back(rig::Arguments{rig::ProgramPath("qvwav"), rig::Sandbox() / "missing.wav"});
    ASSERT_TRUE(WaitUntil([&] { return desktop.CountWindows("TrivaneWave") == 3; })) << "no second box";
    const Window newer = desktop.FindWindow("TrivaneWave").value_or(wave);
    ASSERT_TRUE(WaitUntil([&] { return newer.IsActive(); })) << "the second box has not the keyboard";

    // M for QVMIDI, C for the newer box, B for the older one, W for the panel.
    const auto holder = [&] {
        for (const auto& [window, name] : {std::pair{&midi, 'M'}, {&newer, 'C'}, {&older, 'B'}, {&wave, 'W'}})
            if (window->IsActive())
                return name;
        return '?';
    };
    std::string reached;
    for (int press = 0; press < 6; ++press) {
        // The player has taken in where the keyboard is once it answers.
        control("status wave");
        const char before = holder();
        desktop.Key("alt+Tab");
        // A busy window manager may still be choosing when Alt is released; it is released again.
        if (!WaitUntil([&] { return holder() != before; }, 2s))
            desktop.Key("alt");
        // A window that passes its activation on does so at once.
        const char first = holder();
        WaitUntil([&] { return holder() != first; }, 300ms);
        reached += holder();
    }
    EXPECT_EQ(reached, "MCMCMC") << "six Alt+Tabs from the newer box";
}

// Three stacked players, each held back by a box of its own, one of them counted by the stack. A click
// on a panel gives that panel's box the keyboard and no other's, and the window manager's activation of
// a panel leaves the keyboard with that player: the panel itself is not taken for the active player,
// which would have the stack bring up every player's box, the last to come keeping the keyboard. A turn
// of the wheel is not a click.
TEST_P(HeldBackPanel, AClickGivesThePanelsOwnBoxTheKeyboardAndTheWheelLeavesItWhereItIs)
{
    rig::WriteFile(rig::SettingsFile("kdwin.ini"), "[General]\n");
    const std::vector<std::pair<std::string, std::string>> programs{
        {"qvwav", "TrivaneWave"}, {"qvmidi", "TrivaneMIDI"}, {"qvcd", "TrivaneCD"}};
    std::vector<Window> panels;
    std::vector<Window> boxes;
    // Each call of getplayerorder turns the stack on or off: off and on again collects the column
    // afresh. With the stack off, no player would bring up the others' boxes.
    const auto arrange = [&](int calls) {
        for (int call = 0; call < calls; ++call)
            ASSERT_EQ(control("getplayerorder"), "ok");
        ASSERT_EQ(control("arrangeplayer"), "ok");
    };
    for (const auto& [program, title] : programs) {
        if (program == "qvcd")
            arrange(1);
        players.emplace_back(rig::Arguments{rig::ProgramPath(program)});
        panels.push_back(desktop.WaitForMainWindow(title));
        // The mixer that is not set up brings up a box on QVWAV and QVMIDI; QVCD starts with one.
        if (program != "qvcd") {
            panels.back().Activate();
            desktop.Key("ctrl+m");
        }
        ASSERT_TRUE(WaitUntil([&] { return desktop.CountWindows(title) == 2; })) << title << " shows no box";
        boxes.push_back(*desktop.FindWindow(title));
    }
    arrange(2);
    ASSERT_TRUE(FormsColumn(panels.front().GetRect().TopLeft(), panels));

    const auto holder = [&] {
        for (std::size_t each = 0; each < programs.size(); ++each) {
            if (boxes[each].IsActive())
                return programs[each].second + "'s box";
            if (panels[each].IsActive())
                return programs[each].second + "'s panel";
        }
        return std::string("no player");
    };
    // What had the keyboard for a moment in between.
    std::string taken;
    // Every box that the stack brings up is activated at once, one after another.
    const auto keeps = [&](const Window& box) {
        const auto lost = [&] {
            taken = holder();
            return !box.IsActive();
        };
        return WaitUntil([&] { return box.IsActive(); }) && !WaitUntil(lost, 300ms);
    };
    // The window manager's own switching activates a panel as this does. The keyboard may go to that
    // player's box or stay where it was, but no other player's box is brought up. While it is handed
    // on, for a moment no window may have it.
    for (std::size_t each = 0; each < programs.size(); ++each) {
        const std::string before = holder();
        rig::Run({"xdotool", "windowactivate", panels[each].id});
        std::string reached;
        const auto elsewhere = [&] {
            reached = holder();
            return reached != before && reached != "no player" &&
                   !reached.starts_with(programs[each].second + "'s");
        };
        EXPECT_FALSE(WaitUntil(elsewhere, 300ms))
            << "activating " << programs[each].second << "'s panel took the keyboard from " << before
            << " to " << reached;
    }
    for (int round = 0; round < 2; ++round) {
        for (std::size_t each = 0; each < programs.size(); ++each) {
            desktop.Click(panels[each].At(kBesideBoxes));
            EXPECT_TRUE(keeps(boxes[each]))
                << "a click on " << programs[each].second << "'s panel left the keyboard in " << holder()
                << ", after " << taken << " had it for a moment";
        }
    }
    // Xfwm4 gives the keyboard to any window that the wheel is turned over, and so to the box of a
    // held-back one.
    if (GetParam() == rig::WindowManager::Xfwm4)
        return;
    for (std::size_t each = 0; each + 1 < programs.size(); ++each) {
        desktop.Click(panels[each].At(kBesideBoxes), rig::MouseButton::WheelDown);
        EXPECT_TRUE(keeps(boxes.back()))
            << "a turn of the wheel over " << programs[each].second << "'s panel took the keyboard to "
            << holder() << ", after " << taken << " had it for a moment";
    }
}

// The same, and with no window manager, where the players raise their windows themselves.
class HeldBackColumn : public HeldBackPanel {};

// When another player brings the column up, a held-back panel comes up with it, its box above it:
// neither is left under a window of another program.
TEST_P(HeldBackColumn, ComesUpWithItsBoxWhenAnotherPlayerBringsTheColumnUp)
{
    const auto [midi, wave, box] = StartHeldBack();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(control("getplayerorder"), "ok");
    ASSERT_EQ(control("arrangeplayer"), "ok");
    // The other program's window is put over the panel where the stack has laid it.
    ASSERT_TRUE(Stacked(midi, wave)) << "the players were not stacked";

    const Rect panel = wave.GetRect();
    players.emplace_back(
        rig::Arguments{"xclock", "-geometry",
                       "300x50+" + std::to_string(panel.left + 100) + "+" + std::to_string(panel.top + 10)});
    const Window clock = desktop.WaitForWindow("xclock");
    const auto stacking = [&] {
        std::string order;
        for (const Window& each : desktop.Stacking())
            for (const auto& [window, name] :
                 {std::pair{&midi, 'M'}, {&wave, 'W'}, {&box, 'B'}, {&clock, 'K'}})
                if (window->id == each.id)
                    order += name;
        return order;
    };
    clock.Raise();
    ASSERT_TRUE(WaitUntil([&] { return stacking().ends_with('K'); })) << "the clock was not raised";
    desktop.Click(midi.At(kBackground));
    const auto above = [&] {
        const std::string order = stacking();
        return order.find('K') < order.find('W') && order.find('W') < order.find('B');
    };
    EXPECT_TRUE(WaitUntil(above)) << "bottom to top " << stacking() << " (K the other program's window, "
                                  << "W the held-back panel, B its box)";
}

// Hidden and shown again by the controller while another program's window is up, a stacked held-back
// panel comes up with its box, under it and over the other window.
TEST_P(HeldBackColumn, ComesUpWithItsBoxWhenShownAgain)
{
    const auto [midi, wave, box] = StartHeldBack();
    ASSERT_FALSE(HasFailure());
    for (const char* command : {"getplayerorder", "arrangeplayer"})
        ASSERT_EQ(control(command), "ok") << command;
    EXPECT_TRUE(WaitUntil([&] {
        const Rect upper = midi.GetRect(), lower = wave.GetRect();
        return upper.left == lower.left && upper.top != lower.top;
    })) << "the players were not stacked";
    // Over the whole screen, wherever the column is.
    players.emplace_back(rig::Arguments{"xclock", "-geometry", "1280x800+0+0"});
    const Window clock = desktop.WaitForWindow("xclock");
    // Where each is, counted from the bottom; -1 for one that is not shown.
    const auto levels = [&] {
        const std::vector<Window> order = desktop.Stacking();
        std::array<long, 3> found{};
        const std::array<const Window*, 3> windows{&wave, &box, &clock};
        for (std::size_t index = 0; index < windows.size(); ++index) {
            const auto at = std::ranges::find(order, windows[index]->id, &Window::id);
            found[index] = at == order.end() ? -1 : at - order.begin();
        }
        return found;
    };
    clock.Raise();
    ASSERT_TRUE(WaitUntil([&] { return levels()[2] > levels()[1]; })) << "the clock was not raised";
    ASSERT_EQ(control("hideall"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return !wave.IsVisible() && !midi.IsVisible(); }));
    ASSERT_EQ(control("showall"), "ok");
    const auto together = [&] {
        const auto [panelLevel, boxLevel, clockLevel] = levels();
        return clockLevel < panelLevel && panelLevel < boxLevel;
    };
    EXPECT_TRUE(WaitUntil(together)) << "counted from the bottom, the panel is at " << levels()[0]
                                     << ", its box at " << levels()[1]
                                     << " and the other program's window at " << levels()[2];
}

// A held-back panel that the window manager restores, as a task list asks it to, gives its box the
// keyboard, whether or not the window manager gives it to a window that cannot take it.
TEST_P(HeldBackPanel, RestoredGivesItsBoxTheKeyboard)
{
    const auto windows = StartHeldBack();
    ASSERT_FALSE(HasFailure());
    const auto& [midi, wave, box] = windows;
    for (int round = 0; round < 2; ++round) {
        midi.Activate();
        // A busy window manager may not have taken the panel in again after the last restore: it is
        // asked again when the panel stays up.
        const bool minimized = rig::AskUntil(
            [&] {
                rig::Run({"xdotool", "windowminimize", wave.id});
            },
            [&] { return wave.IsMinimized(); }, 5, 3s);
        ASSERT_TRUE(minimized) << "the panel was not minimised";
        // A player takes in what the window manager did once its own change has settled, 300 ms on:
        // a restore sooner than that is not seen as one.
        std::this_thread::sleep_for(500ms);
        rig::Run({"xdotool", "windowactivate", wave.id});
        ASSERT_TRUE(WaitUntil([&] { return !wave.IsMinimized(); })) << "the panel was not restored";
        EXPECT_TRUE(WaitUntil([&] { return box.IsActive(); }))
            << "restoring the held-back panel left the keyboard with " << Holder(windows) << " (round "
            << round << ")";
    }
}

// Hidden and shown again by the controller, a held-back panel leaves its box with the keyboard.
TEST_P(HeldBackPanel, ShownAgainLeavesItsBoxWithTheKeyboard)
{
    if (GetParam() == rig::WindowManager::Metacity) {
        GTEST_SKIP() << "on a busy machine metacity now and then leaves the keyboard with QVMIDI here, "
                        "not with the box";
    }
    const auto windows = StartHeldBack();
    ASSERT_FALSE(HasFailure());
    const auto& [midi, wave, box] = windows;
    ASSERT_EQ(control("hideall"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return !wave.IsVisible() && !midi.IsVisible(); }));
    ASSERT_EQ(control("showall"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return wave.IsVisible() && midi.IsVisible(); }));
    EXPECT_TRUE(WaitUntil([&] { return box.IsActive(); }))
        << "after hideall and showall the keyboard is with " << Holder(windows);
}

// A player started hidden shows the box that its file brings up at once, and shown by the controller,
// its panel comes up held back by the box, which keeps the keyboard.
TEST_P(HeldBackPanel, StartedHiddenAndShownLeavesItsBoxWithTheKeyboard)
{
    players.emplace_back(rig::Arguments{rig::ProgramPath("qvmidi")});
    const Window midi = desktop.WaitForWindow("TrivaneMIDI");
    const std::string damaged = rig::WriteFile("damaged.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
    players.emplace_back(rig::Arguments{rig::ProgramPath("qvwav"), "--hidden", damaged});
    const Window box = desktop.WaitForWindow("TrivaneWave");
    ASSERT_TRUE(box.IsOwned()) << "QVWAV started hidden shows its panel";
    ASSERT_EQ(control("showall"), "ok");
    const Window wave = desktop.WaitForMainWindow("TrivaneWave");
    EXPECT_TRUE(WaitUntil([&] { return box.IsActive(); }))
        << "shown, the held-back panel left the keyboard with " << Holder({midi, wave, box});
}

// A script may restore a panel as soon as its player has asked to have it minimised. When the window
// manager has done both before the player takes in either, the player still has its panel in view, in
// the column, and it minimises and restores it as before. A window manager that is slow to minimise is
// not taken for one that restored the panel meanwhile. The window manager is stopped while the player
// asks, for a second, and then the player while the window manager answers.
class RestoredAtOnce : public Stack {};

TEST_P(RestoredAtOnce, TheColumnTakesThePanelBackInAndASlowMinimiseIsNoRestore)
{
    ASSERT_NO_FATAL_FAILURE(StartColumn());
    rig::Process& player = players[0];
    {
        rig::RequestWatch requests;
        // A window manager sees a click before the window, and then passes it on.
        player.Signal(SIGSTOP);
        desktop.Click(wave.At(kMinimizeButton));
        const bool passedOn = desktop.AwaitWindowManager();
        desktop.PauseWindowManager(true);
        player.Signal(SIGCONT);
        const bool asked = requests.Await("WM_CHANGE_STATE", wave);
        // A player that takes the panel for restored brings it up, and asks for it to be activated.
        const bool takenForRestored = asked && requests.Await("_NET_ACTIVE_WINDOW", wave, 1s);
        player.Signal(SIGSTOP);
        desktop.PauseWindowManager(false);
        ASSERT_TRUE(passedOn && asked) << "QVWAV did not ask to have its panel minimised";
        EXPECT_FALSE(takenForRestored) << "the panel was taken for restored while the window manager was "
                                          "slow to minimise it";
    }
    const bool minimized = WaitUntil([&] { return wave.IsMinimized(); });
    rig::Run({"xdotool", "windowactivate", wave.id});
    const bool restored = WaitUntil([&] { return !wave.IsMinimized(); });
    player.Signal(SIGCONT);
    ASSERT_TRUE(minimized && restored) << "the window manager did not minimise and restore the panel";
    EXPECT_TRUE(FormsColumn(kCorner, {midi, cd, wave}))
        << "restored at once after a minimise, the panel is still taken for minimised: the column leaves it "
           "out";

    desktop.Click(wave.At(kMinimizeButton));
    EXPECT_TRUE(FormsColumn(kCorner, {midi, cd})) << "the column kept the panel that was minimised again";
    EXPECT_TRUE(WaitUntil([&] { return wave.IsMinimized(); })) << "the panel was not minimised again";
    control("showall");
    EXPECT_TRUE(FormsColumn(kCorner, {midi, cd, wave})) << "shown again, the panel did not join the column";
}

// A panel that its player restored, then minimised by the window manager and activated at once, as
// two commands of a script, is still minimised by its own button, and the column still takes it in.
class MinimisedAndActivated : public Stack {};

TEST_P(MinimisedAndActivated, TheButtonStillMinimisesThePanel)
{
    ASSERT_NO_FATAL_FAILURE(StartColumn());
    for (int round = 0; round < 3; ++round) {
        desktop.Click(wave.At(kMinimizeButton));
        ASSERT_TRUE(WaitUntil([&] { return wave.IsMinimized(); })) << "the button did not minimise the panel";
        control("showall");
        ASSERT_TRUE(FormsColumn(kCorner, {midi, cd, wave}))
            << "shown again, the panel did not join the column";
        rig::Run({"xdotool", "windowminimize", wave.id});
        rig::Run({"xdotool", "windowactivate", wave.id});
        ASSERT_TRUE(WaitUntil([&] { return !wave.IsMinimized(); }))
            << "the window manager did not restore it";
        desktop.Click(wave.At(kMinimizeButton));
        EXPECT_TRUE(WaitUntil([&] { return wave.IsMinimized(); }))
            << "round " << round << ": minimised by the window manager and activated at once, the panel "
            << "is taken for minimised: its button does nothing";
        if (!wave.IsMinimized())
            return;
    }
}

const auto kNamed = [](const auto& manager) { return rig::NameOf(manager.param); };
// Every window manager that the rig runs.
const auto kEveryWindowManager =
    testing::Values(rig::WindowManager::Openbox, rig::WindowManager::IceWm, rig::WindowManager::Xfwm4,
                    rig::WindowManager::Mutter, rig::WindowManager::Metacity);
INSTANTIATE_TEST_SUITE_P(, Stack,
                         testing::Values(rig::WindowManager::Openbox, rig::WindowManager::Xfwm4,
                                         rig::WindowManager::Mutter),
                         kNamed);
INSTANTIATE_TEST_SUITE_P(, MinimisedAndActivated,
                         testing::Values(rig::WindowManager::Openbox, rig::WindowManager::IceWm,
                                         rig::WindowManager::Xfwm4, rig::WindowManager::Metacity),
                         kNamed);
INSTANTIATE_TEST_SUITE_P(, RestoredAtOnce, kEveryWindowManager, kNamed);
INSTANTIATE_TEST_SUITE_P(, HeldBackPanel, kEveryWindowManager, kNamed);
INSTANTIATE_TEST_SUITE_P(, HeldBackTwice,
                         testing::Values(rig::WindowManager::Openbox, rig::WindowManager::IceWm,
                                         rig::WindowManager::Mutter, rig::WindowManager::Metacity),
                         kNamed);
INSTANTIATE_TEST_SUITE_P(, HeldBackColumn,
                         testing::Values(rig::WindowManager::Openbox, rig::WindowManager::IceWm,
                                         rig::WindowManager::Xfwm4, rig::WindowManager::Mutter,
                                         rig::WindowManager::Metacity, rig::WindowManager::None),
                         kNamed);

TEST(Qvctl, AnswersEveryLineWithOneAndFailsOnAnError)
{
    Controller control;
    for (const std::string command :
         {"", "dance", "showall now", "changecolor x", "changecolor", "status cd", "status tape",
          "post wave PM_PLAY", "post wave PM_NOTHING", "setactiveplayer CDPlayer"}) {
        EXPECT_THAT(control(command), StartsWith("error: ")) << command;
        EXPECT_EQ(rig::Process({rig::ProgramPath("qvctl"), command}).Wait(), 1) << command;
    }
    EXPECT_EQ(control("getactiveplayerid"), "");
    EXPECT_EQ(rig::Run({rig::ProgramPath("qvctl"), "getplayerorder"}), "ok\n");
    EXPECT_EQ(control("instackmode"), "1");
}
