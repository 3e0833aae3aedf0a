/*
 * Drives QVREMOTE.DLL through its exported functions, using small fake players that own a window
 * and register themselves through SENDADDR. Tests load the library, act on it, and compare the
 * registry, the windows' published placements or the posted messages with what they expect.
 * Players, colours and the dialog count are shared between the processes that have the library
 * loaded, so several tests run part of their work in a Child. The child freezes at chosen points
 * and the test waits for that, because the order in which processes load, register and leave
 * decides the outcome.
 */
#include "coordination/player_registry.h"
#include "coordination/qvremote.h"
#include "platform/desktop/library.h"
#include "platform/desktop/messaging.h"
#include "platform/desktop/window_table.h"
#include "protocol/color_scheme.h"
#include "protocol/player_messages.h"
#include "tests/rig/child.h"
#include "tests/rig/sandbox.h"

#include <deque>
#include <gmock/gmock.h>

using rig::Child;
using testing::ElementsAre;
using testing::IsEmpty;

// Looks the export up afresh at each use, typed by its declaration in the header, so no function
// pointer is kept across an Unload. It needs a loaded g_library.
#define REMOTE(name) g_library.Find<decltype(name)>(#name)

namespace {

desktop::Library g_library;

void Load()
{
    g_library = desktop::Library("QVREMOTE.DLL");
    // A failed ASSERT leaves only the function it stands in, which must return void; the caller
    // still goes on after Load.
    ASSERT_TRUE(g_library);
}

void Unload()
{
    g_library = {};
}

Message NextMessage()
{
    // The result of the wait is not looked at: if nothing arrives, the default Message returned
    // below fails the caller's checks instead of an empty optional being read.
    rig::WaitUntil([] { return desktop::CollectMessages() > 0; });
    return desktop::TakeMessage().value_or(Message());
}

using Posted = std::pair<WindowHandle, MessageId>;

std::vector<Posted> TakePosted()
{
    std::vector<Posted> posted;
    // Empties the queue, so each call reports only what was posted since the one before.
    while (const auto message = desktop::TakeMessage())
        posted.emplace_back(message->window, message->id);
    return posted;
}

// Registers its own address, so it must stay where it was built while the library may call it. It
// never calls PLAYERQUIT itself; a test that wants a player gone does so by name.
struct Player : CPlayerControl {
    explicit Player(const std::string& name, Rect rect = {0, 0, 100, 50}) : window(desktop::AddWindow(name))
    {
        // The placement goes out before SENDADDR, so the window already has a place when the
        // library learns of it. GetRect also relies on this, as it reads the placement without
        // checking that there is one.
        desktop::PublishPlacement(window, {rect, true});
        registered = REMOTE(SENDADDR)({name, this, 219, window});
    }

    Rect GetRect() const { return desktop::GetPlacement(window)->rect; }
    void Show(bool visible, bool minimized = false) const
    {
        desktop::PublishPlacement(window, {GetRect(), visible, minimized});
    }

    WindowHandle window;
    bool registered;
};

std::vector<WindowHandle> StackOrder()
{
    const CPlayerRegistry& registry = *REMOTE(GETPLAYEROBJ)();
    std::vector<WindowHandle> order;
    for (int i = 0; i < registry.stackCount; ++i)
        order.push_back(WindowOf(registry.stack[i].control));
    return order;
}

std::string ActiveName()
{
    // A value the library would not give, so that an empty name written by the call differs from a
    // call that wrote nothing.
    std::string name = "unset";
    REMOTE(GETACTIVEPLAYERID)(&name);
    return name;
}

ColorScheme Colors()
{
    ColorScheme colors{};
    REMOTE(GETCOLORSCHEME)(&colors.face, &colors.highlight, &colors.shadow);
    return colors;
}

void WriteProfile(const std::string& text)
{
    rig::WriteFile(rig::SettingsFile("qvremote.ini"), text);
}

// TearDown also runs when an ASSERT ends a test early, and after tests that have unloaded already,
// where it only empties an empty g_library.
class Remote : public testing::Test {
    void TearDown() override { Unload(); }
};

} // namespace

TEST_F(Remote, SlotsAreFilledFromTheLowestAndOnlyPlayersInThemQuit)
{
    Load();
    // A deque, because growing it at the end leaves earlier elements in place; a vector could move
    // players whose addresses are already registered.
    std::deque<Player> players;
    // One player more than there are slots: the last one, with i equal to kSlotCount, must be
    // refused.
    for (int i = 0; i <= kSlotCount; ++i)
        EXPECT_EQ(players.emplace_back("P" + std::to_string(i)).registered, i < kSlotCount);
    REMOTE(GETPLAYERORDER)();
    // Four calls may remove only two players; the second P3, for one, finds its slot already
    // empty.
    for (const char* name : {"P3", "P3", "p4", "P7"})
        REMOTE(PLAYERQUIT)(name);
    const CPlayerRegistry* registry = REMOTE(GETPLAYEROBJ)();
    // The unary plus hands EXPECT_EQ a plain value rather than a reference to the registry's
    // field.
    EXPECT_EQ(+registry->registeredCount, kSlotCount - 2);
    EXPECT_THAT(StackOrder(), testing::AllOf(testing::SizeIs(kSlotCount - 2),
                                             testing::Not(testing::Contains(players[3].window))));

    const Player again("P7");
    // A slot holds its name as a byte offset from the start of the registry, not as a pointer.
    // Slot 3 is the lowest one freed, so the newcomer lands there.
    EXPECT_STREQ(reinterpret_cast<const char*>(registry) + registry->slots[3].name, "P7");
    EXPECT_EQ(+registry->slots[3].window, again.window);
}

TEST_F(Remote, TheActivePlayerMovesOnButDoesNotWrap)
{
    Load();
    EXPECT_EQ(ActiveName(), "");
    Player a("A"), b("B"), c("C");
    EXPECT_EQ(REMOTE(GETACTIVEPLAYER)(), &a);
    REMOTE(SETACTIVEPLAYER)("B");
    // An unknown name leaves the choice as it was.
    REMOTE(SETACTIVEPLAYER)("Nobody");
    EXPECT_EQ(ActiveName(), "B");
    REMOTE(PLAYERQUIT)("B");
    EXPECT_EQ(REMOTE(GETACTIVEPLAYERHWND)(), c.window);
    // C was in the last slot used, so nobody follows it and the active player becomes null instead
    // of going back to A. Asked for the name after that, the library gives A.
    REMOTE(PLAYERQUIT)("C");
    EXPECT_EQ(REMOTE(GETACTIVEPLAYER)(), nullptr);
    EXPECT_EQ(ActiveName(), "A");
}

TEST_F(Remote, EveryOperationReachesAPlayerInAnotherProcess)
{
    // The child answers with 200 plus the slot number and a text with that number, so each result
    // shows which operation reached it: GetCapabilities is slot 11 and gives 211. It checks wParam
    // against its own counter, so the test has to make its calls in slot order.
    Child player([] {
        Load();
        const Player control("Far");
        for (int slot = 0; slot <= static_cast<int>(ControlSlot::GetPlayerIcon); ++slot) {
            // IsVisible sends the player no message; waiting for one here would take the next
            // operation's call in its place. The test shows this by asking while the child is
            // frozen.
            if (slot == static_cast<int>(ControlSlot::IsVisible))
                continue;
            const Message call = NextMessage();
            EXPECT_EQ(call.id, PM_CONTROLCALL);
            EXPECT_EQ(call.wParam, slot);
            desktop::ReplyTo(call, {call.lParam == 7 ? 0 : 200 + slot, "line " + std::to_string(slot)});
        }
        Child::Freeze();
    });
    Load();
    ASSERT_TRUE(rig::WaitUntil([] { return ActiveName() == "Far"; }));
    CPlayerControl& far = *REMOTE(GETACTIVEPLAYER)();
    for (int slot = 0; slot <= static_cast<int>(ControlSlot::Playlist); ++slot)
        CallControl(far, static_cast<ControlSlot>(slot));
    // The child replies 0 to an lParam of 7, which comes back as false.
    EXPECT_FALSE(far.GoToTrack(7));
    EXPECT_EQ(far.GetCapabilities(), 211u);
    far.Activate();
    EXPECT_EQ(far.GetDisplayText1(), "line 14");
    EXPECT_EQ(far.GetDisplayText2(), "line 15");
    EXPECT_EQ(static_cast<int>(far.GetDisplayIcon()), 216);
    EXPECT_EQ(far.GetPlayerIcon(), 217);
    player.AwaitFrozen();
    EXPECT_TRUE(far.IsVisible());
    player.Resume();
    EXPECT_TRUE(player.Succeeds());
    // The child has ended by now, yet the control can still be called and gives fallback answers.
    EXPECT_FALSE(far.IsVisible());
    EXPECT_EQ(far.GetDisplayIcon(), DisplayIcon::Stop);
}

TEST_F(Remote, TheOrderIsByHeightAndAPlayerThatComesBackJoinsBelow)
{
    Load();
    Player a("A", {0, 10, 90, 30}), b("B", {7, 10, 90, 40}), c("C", {0, 5, 90, 30}), hidden("H"), iconic("I");
    hidden.Show(false);
    iconic.Show(true, true);
    Point place;
    // Before GETPLAYERORDER there is no column, so all four calls must refuse; one that returned
    // true would make the whole expression true.
    EXPECT_FALSE(REMOTE(GETPLAYERPOS)(&hidden, &place) || REMOTE(ISTOPOFSTACK)(0) ||
                 REMOTE(ARRANGEPLAYERFROMPLAYER)(0, 0) || REMOTE(POPUPMODALDLG)());
    REMOTE(GETPLAYERORDER)();
    // C leads with its top at 5; A and B share 10, and B comes first. The hidden and the minimised
    // player are left out.
    EXPECT_THAT(StackOrder(), ElementsAre(c.window, b.window, a.window));
    EXPECT_TRUE(REMOTE(ISTOPOFSTACK)(5));
    EXPECT_FALSE(REMOTE(ISTOPOFSTACK)(6));

    REMOTE(HIDEALL)();
    EXPECT_FALSE(desktop::GetPlacement(iconic.window)->visible);
    // GETPLAYERPOS also adds the player to the column. HIDEALL has emptied it, so B joins first
    // and gets no place; A then gets B's left edge and bottom, (7, 40).
    EXPECT_FALSE(REMOTE(GETPLAYERPOS)(&b, &place));
    EXPECT_TRUE(REMOTE(GETPLAYERPOS)(&a, &place));
    EXPECT_EQ(place, (Point{7, 40}));
    EXPECT_THAT(StackOrder(), ElementsAre(b.window, a.window));
}

TEST_F(Remote, TheColumnIsLaidOutFromItsLeadingEnd)
{
    Load();
    Player a("A", {0, 100, 300, 160}), b("B", {0, 160, 300, 220}), c("C", {0, 220, 200, 300});
    const auto tops = [&] { return std::vector{a.GetRect().top, b.GetRect().top, c.GetRect().top}; };
    REMOTE(GETPLAYERORDER)();
    Rect tracker;
    ASSERT_TRUE(REMOTE(ARRANGEPLAYERFROMPLAYER)(50, 400) && REMOTE(GETTRACKERRECT)(&tracker));
    // The heights are 60, 60 and 80, so from 400 the tops are 460 and 520, and the column ends at
    // 600. The tracker is 200 wide like C, not 300 like A and B.
    EXPECT_THAT(tops(), ElementsAre(400, 460, 520));
    EXPECT_EQ(tracker, (Rect{50, 400, 250, 600}));
    // Moving down, the bottom player is the first to get a message; moving up, below, it is the
    // top one. Taking the messages here keeps this move's out of the second check.
    EXPECT_EQ(TakePosted().front().first, c.window);

    ASSERT_TRUE(REMOTE(ARRANGEPLAYERFROMPLAYER)(-5, 40) && REMOTE(GETTRACKERRECT)(&tracker));
    EXPECT_THAT(tops(), ElementsAre(40, 100, 160));
    EXPECT_EQ(tracker, (Rect{-5, 40, 195, 240}));
    EXPECT_EQ(TakePosted().front().first, a.window);

    b.Show(true, true);
    REMOTE(ARRANGEPLAYER)();
    // Minimised, B keeps its old top of 100 but takes no room, so C closes up to 100, right under
    // A.
    EXPECT_THAT(tops(), ElementsAre(40, 100, 100));

    REMOTE(PLAYERQUIT)("B");
    REMOTE(PLAYERQUIT)("C");
    EXPECT_FALSE(REMOTE(GETTRACKERRECT)(&tracker));
    // A single player has no tracker rectangle, but with the dialog count at -1 the call succeeds
    // and reports kNone. The count may go below zero.
    EXPECT_EQ(REMOTE(INCMODALDLG)(-1), -1);
    EXPECT_TRUE(REMOTE(GETTRACKERRECT)(&tracker));
    EXPECT_EQ(tracker.left, kNone);
}

TEST_F(Remote, EachNoticeGoesToThoseItConcerns)
{
    Load();
    const WindowHandle controller = desktop::AddWindow("CONTROLLER");
    const Player shown("S"), hidden("H");
    REMOTE(STARTUP)(controller);
    const Player iconic("I");
    hidden.Show(false);
    iconic.Show(true, true);
    const auto to = [](std::vector<WindowHandle> windows, MessageId id) {
        std::vector<Posted> posted;
        for (const WindowHandle window : windows)
            posted.emplace_back(window, id);
        return posted;
    };
    // The whole setup yields this one message, so the players registered before STARTUP bring the
    // controller none.
    EXPECT_EQ(TakePosted(), to({controller}, WM_ACTIVATE));
    REMOTE(SENDREFRESHMESSAGE)(true);
    EXPECT_EQ(TakePosted(), to({controller, shown.window}, PM_REFRESH));
    REMOTE(CHANGECOLOR)(12);
    // 12 is no valid scheme and nobody is told; 2 is, and reaches hidden and minimised players
    // too, unlike a refresh.
    EXPECT_THAT(TakePosted(), IsEmpty());
    REMOTE(CHANGECOLOR)(2);
    EXPECT_EQ(TakePosted(), to({controller, shown.window, hidden.window, iconic.window}, PM_COLORCHANGED));
    REMOTE(GETPLAYERORDER)();
    EXPECT_TRUE(REMOTE(POPUPMODALDLG)());
    EXPECT_EQ(TakePosted(), to({shown.window, hidden.window, iconic.window}, PM_SHOWDIALOG));
    REMOTE(CLOSEDOWN)();
    // Only the hidden player is asked to close; the visible and the minimised one stay.
    EXPECT_EQ(TakePosted(), to({hidden.window}, WM_SYSCOMMAND));
    EXPECT_FALSE(REMOTE(ISREMOTEON)() || REMOTE(INSTACKMODE)());
}

TEST_F(Remote, StartupRunsEachListedPathWholeAndHidden)
{
    // The path is long and has a space in it, so the script runs only if the entry is neither cut
    // short nor split. It records its arguments, which must be --hidden alone. The missing
    // program, the Nil entry and the gap up to Player20 must not stop the reading.
    const std::string program =
        rig::WriteFile(std::string(150, 'x') + "/a player", "#!/bin/sh\necho \"$@\" >\"$HOME/ran\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    WriteProfile("[Player]\nPlayer1=/missing\nPlayer2=Nil\nPlayer20=" + program + "\n");
    Load();
    REMOTE(STARTUP)(0);
    EXPECT_TRUE(rig::WaitUntil([] { return rig::ReadFile("home/ran") == "--hidden\n"; }));
}

TEST_F(Remote, TheSchemeComesFromTheProfile)
{
    // Scheme 10 is out of range and falls back to the system colours, and a given Scheme overrides
    // single keys. Without one, absent keys count as 0, and a value keeps its low byte: 300
    // becomes 300 - 256 = 44.
    const std::pair<const char*, ColorScheme> cases[] = {
        {"Scheme=9", {0xFF0000, 0x00FF00, 0x400000}},
        {"Scheme=10", kSystemColors},
        {"Scheme=0\nFaceG=9", kSystemColors},
        {"FaceR=0", {}},
        {"FaceR=300\nHighlightG=2\nShadowB=3", {Rgb(44, 0, 0), Rgb(0, 2, 0), Rgb(0, 0, 3)}},
    };
    for (const auto& [keys, colors] : cases) {
        WriteProfile(std::string("[Color]\n") + keys);
        Load();
        EXPECT_EQ(Colors(), colors) << keys;
        Unload();
    }
}

TEST_F(Remote, TheLastProcessToLeaveSavesTheScheme)
{
    Child last([] {
        Load();
        Child::Freeze();
        Unload();
    });
    // The child must hold the library before this process loads and leaves it; otherwise this
    // Unload would be the last and would save the scheme itself.
    last.AwaitFrozen();
    Load();
    REMOTE(CHANGECOLOR)(9);
    Unload();
    EXPECT_EQ(rig::ReadFile(rig::SettingsFile("qvremote.ini")), "");
    last.Resume();
    EXPECT_TRUE(last.Succeeds());
    EXPECT_EQ(rig::ReadFile(rig::SettingsFile("qvremote.ini")), "[Color]\nScheme=9\n");
}

TEST_F(Remote, AKilledProcessLeavesNothingBehind)
{
    Child victim([] {
        Load();
        const Player player("Victim");
        REMOTE(INCMODALDLG)(2);
        REMOTE(STARTUP)(0);
        Child::Freeze();
    });
    victim.AwaitFrozen();
    Load();
    const Player survivor("Survivor");
    REMOTE(GETPLAYERORDER)();
    // The victim's 2 and this process's 1 make 3. After the kill only the 1 is left, which adding
    // 0 reads without changing it.
    EXPECT_EQ(REMOTE(INCMODALDLG)(1), 3);
    EXPECT_EQ(StackOrder().size(), 2u);
    victim.Kill();
    EXPECT_EQ(REMOTE(INCMODALDLG)(0), 1);
    EXPECT_THAT(StackOrder(), ElementsAre(survivor.window));
    EXPECT_EQ(ActiveName(), "Survivor");
    EXPECT_EQ(+REMOTE(GETPLAYEROBJ)()->registeredCount, 1);
    EXPECT_FALSE(REMOTE(ISREMOTEON)());
}

TEST_F(Remote, PlayersThatRebuildAtOnceNeverFindStackModeOff)
{
    const auto rebuild = [] {
        Load();
        const Player player("Player");
        Child::Freeze();
        // Each pair of calls turns the column off and on again. Were it one plain switch, two
        // processes could interleave as off, on, off, and the first would then find it off after
        // its own second call.
        for (int i = 0; i < 300; ++i) {
            REMOTE(GETPLAYERORDER)();
            REMOTE(GETPLAYERORDER)();
            ASSERT_TRUE(REMOTE(INSTACKMODE)());
        }
    };
    Child a(rebuild), b(rebuild);
    a.AwaitFrozen();
    b.AwaitFrozen();
    Load();
    REMOTE(GETPLAYERORDER)();
    a.Resume();
    b.Resume();
    EXPECT_TRUE(a.Succeeds() && b.Succeeds());
    EXPECT_TRUE(REMOTE(INSTACKMODE)());
}

// Each child is frozen before the next starts, which fixes the slot order as Frozen, First,
// Second. Second is resumed before First, so the order of waking cannot produce the expected
// result.
TEST_F(Remote, ShowAllBringsPlayersInSlotOrderPastAFrozenOne)
{
    std::deque<Child> players;
    for (const char* name : {"Frozen", "First", "Second"}) {
        const auto live = [name] {
            Load();
            Player player(name);
            player.Show(false);
            Child::Freeze();
            const Message activate = NextMessage();
            Point place;
            REMOTE(GETPLAYERPOS)(&player, &place);
            // The reply comes only after the player has joined the column, so SHOWALL, which waits
            // for it, cannot bring up the next player too early. The freeze that follows keeps the
            // process, and with it its place in the column, alive for the check.
            desktop::ReplyTo(activate, {});
            Child::Freeze();
        };
        players.emplace_back(live).AwaitFrozen();
    }
    players[2].Resume();
    players[1].Resume();
    Load();
    REMOTE(GETPLAYERORDER)();
    REMOTE(SHOWALL)();
    players[1].AwaitFrozen();
    players[2].AwaitFrozen();
    EXPECT_THAT(StackOrder(), ElementsAre(desktop::FindWindow("First"), desktop::FindWindow("Second")));
}
