/*
 * Feeds simulated input, posts and timers to a dialog and checks what reaches it. Probe sees
 * messages in DefWindowProc, notes the interesting ones as short strings and passes them all on.
 * Most checks compare the whole log, so an unexpected message fails a test just as a missing one
 * does. The rig delivers what is waiting when a test calls Settle.
 */
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_box.h"
#include "platform/ui/message_box.h"
#include "slider/qvccw.h"
#include "tests/rig/ui_rig.h"

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The numbers show up in the log: a click on kButton is noted as "command10".
enum { kButton = 10, kSlider, kList, kCombo, kEdit };

// The order matters: the label's mnemonic leads to the control after it, the edit, and Tab moves
// on from the edit, the last tab stop, to the button.
constexpr ControlTemplate kControls[] = {
    {kButton, ControlKind::OwnerDrawButton, "&Go", {0, 0, 24, 8}, WS_TABSTOP},
    {kSlider, ControlKind::Custom, "", {0, 10, 60, 7}, WS_TABSTOP, kLedSliderClass},
    {kList, ControlKind::ListBox, "", {0, 20, 60, 50}, WS_TABSTOP | LBS_EXTENDEDSEL},
    {kCombo, ControlKind::ComboBox, "", {70, 0, 60, 50}, WS_TABSTOP},
    {IDC_STATIC, ControlKind::Static, "&Name", {70, 20, 60, 8}},
    {kEdit, ControlKind::Edit, "", {70, 30, 60, 12}, WS_TABSTOP},
};

// Logs what reaches it, and runs `onUser` for WM_USER.
class Probe : public CDialog {
public:
    Probe()
    {
        // The template names the slider's class, so it has to be registered before Create.
        QVREGISTERLEDSLIDERCLASS();
        Create({"Probe", {0, 0, 140, 80}, kControls, "PROBE"});
        ShowWindow(SW_SHOW);
    }

    std::vector<std::string> log;
    std::function<void(std::int64_t)> onUser;
    bool gone = false;

private:
    void PostNcDestroy() override { gone = true; }

    Reply DefWindowProc(const Message& message) override
    {
        static const std::map<MessageId, std::string> names{
            {WM_USER, "user"}, {WM_TIMER, "tick"}, {WM_COMMAND, "command"}, {WM_HSCROLL, "scroll"}};
        // The entry is made before onUser runs, so a message stands in the log ahead of whatever
        // its handler sets off.
        if (names.contains(message.id))
            log.push_back(names.at(message.id) + std::to_string(message.wParam));
        if (message.id == WM_DRAWITEM)
            log.push_back(message.lParam ? "down" : "up");
        if (message.id == WM_USER && onUser)
            onUser(message.wParam);
        return CDialog::DefWindowProc(message);
    }
};

// The members are built in this order: the probe needs the rig, and the button is looked up in the
// finished probe.
struct Window : testing::Test {
    Window() { ui.Settle(); }

    rig::UiRig ui;
    Probe probe;
    CWnd& button = probe.GetDlgItem(kButton);
};

TEST_F(Window, PostedMessagesComeInOrderAheadOfTimersAndAKilledTimerLosesItsTick)
{
    probe.SetTimer(1, 100ms);
    probe.SetTimer(2, 100ms);
    probe.onUser = [&](auto number) { number == 2 ? probe.KillTimer(2) : void(); };
    // Both 100 ms timers fall due here, before the posts are made. The posts still go first, and
    // user2 kills timer 2 while its tick is waiting, so that tick has to vanish.
    CClientDC(probe).Present(150ms);
    probe.PostMessage(WM_USER, 1);
    probe.PostMessage(WM_USER, 2);
    ui.Settle();
    EXPECT_THAT(probe.log, ElementsAre("user1", "user2", "tick1"));
}

TEST_F(Window, AnEndlessChainOfPostsLetsInputThroughAndADrainEnds)
{
    probe.onUser = [&](auto) { probe.PostMessage(WM_USER); };
    probe.PostMessage(WM_USER);
    // Each handled message posts the next, so a drain that waited for an empty queue would not
    // return.
    DrainQueue();
    ui.Click(button);
    EXPECT_THAT(probe.log, testing::Contains("command10"));
}

TEST_F(Window, ADrainDropsWhatItIsToldKeepsAQuitAndLeavesTheHandlersObjectAlone)
{
    probe.onUser = [&](auto number) {
        if (number == 1) {
            // The filter returns false for what is to be dropped: message 2 is lost, while message
            // 3 still destroys the window and posts the quit.
            DrainQueue([](const Message& waiting) { return waiting.wParam != 2; });
            ui.Settle();
            EXPECT_FALSE(probe.IsWindow());
            // The handler of message 1 is still running on this object, so PostNcDestroy, where an
            // object may delete itself, has to wait until it returns.
            EXPECT_FALSE(probe.gone);
        } else {
            probe.DestroyWindow();
            PostQuitMessage();
        }
    };
    for (const int number : {1, 2, 3})
        probe.PostMessage(WM_USER, number);
    ui.Settle();
    EXPECT_THAT(probe.log, ElementsAre("user1", "user3"));
    EXPECT_TRUE(probe.gone);
    EXPECT_TRUE(ui::IsQuitting());
}

TEST_F(Window, AModalBoxPassesTimersAndPostsToItsDisabledOwnerButNoInput)
{
    probe.SetTimer(1, 100ms);
    ui.ExpectDialog([&](CDialog& box) {
        EXPECT_EQ(&probe.GetLastActivePopup(), &box);
        probe.PostMessage(WM_USER, 7);
        ui.Advance(100ms);
        ui.Click(button);
        // A Yes/No box has no Cancel, so Escape must not close it.
        ui.Key(box, VK_ESCAPE);
        EXPECT_TRUE(box.IsWindow());
    });
    EXPECT_EQ(MessageBox(nullptr, "Sure?", "Probe", MB_YESNO), IDNO);
    EXPECT_THAT(probe.log, ElementsAre("user7", "tick1"));
    EXPECT_TRUE(probe.IsWindowEnabled());
}

TEST_F(Window, APressedButtonIsReleasedWithoutAClickWhenItIsLeftDisabledOrLosesTheCapture)
{
    // Disabling comes last because the button stays disabled afterwards and could not be pressed
    // in a further round.
    const std::function<void()> interruptions[] = {
        [&] {
            ui.Mouse(button, WM_MOUSEMOVE, {100, 5});
        },
        [&] { probe.GetDlgItem(kSlider).SetCapture(), probe.GetDlgItem(kSlider).ReleaseCapture(); },
        [&] { button.EnableWindow(false); },
    };
    for (const auto& interrupt : interruptions) {
        probe.log.clear();
        ui.Mouse(button, WM_LBUTTONDOWN, {5, 5});
        interrupt();
        ui.Mouse(button, WM_LBUTTONUP, {100, 5});
        EXPECT_THAT(probe.log, ElementsAre("down", "up"));
    }
}

TEST_F(Window, TheProgramsOwnChangesNotifyNobodyAndTheTopIndexIsClamped)
{
    auto& list = probe.GetDlgItem<CListBox>(kList);
    auto& combo = probe.GetDlgItem<CComboBox>(kCombo);
    list.SetStrings(std::vector<std::string>(20, "line"));
    list.SetCurSel(3);
    list.SelectAll(true);
    list.DeleteString(0);
    list.SetTopIndex(99);
    combo.AddString("one");
    combo.SetCurSel(0);
    probe.GetDlgItem(kEdit).SetWindowText("text");
    QVSETLEDSLIDERCTRLPOS(probe.GetDlgItem(kSlider), 1, true);
    ui.Settle();
    EXPECT_THAT(probe.log, IsEmpty());
    // Deleting one of 20 lines leaves 19. If six whole rows fitted the box, the highest top index
    // would be 19 - 6 = 13, not 99.
    EXPECT_EQ(list.GetTopIndex(), 19 - list.GetClientRect().Height() / list.GetItemHeight());
}

TEST_F(Window, KeysGoByMnemonicAndTabUnlessAnEditWantsThem)
{
    // The button has the focus and takes no text, so G works without Alt. Alt+N then moves to the
    // edit, where the letters of "go" are text and press nothing.
    ui.Key(probe, 'G');
    ui.Key(probe, 'N', MK_ALT);
    ui.Type(probe, "go");
    EXPECT_EQ(probe.GetDlgItem(kEdit).GetWindowText(), "go");
    EXPECT_THAT(probe.log, ElementsAre("command10"));
    ui.Key(probe, VK_TAB);
    EXPECT_TRUE(button.HasFocus());
}

TEST_F(Window, EveryGestureOnASliderTracksAndThenEndsWithinTheRange)
{
    CWnd& slider = probe.GetDlgItem(kSlider);
    QVSETLEDSLIDERCTRLRANGE(slider, 0, 99);
    QVSETLEDSLIDERCTRLSTEP(slider, 2);
    // Each gesture starts where the last one ended. From 99 a step of 2 would reach 101 and is
    // held at 99, yet it still sends the tracking code 5 and the ending code 8.
    const std::pair<std::function<void()>, int> gestures[] = {
        {[&] {
             ui.Click(slider, Point{0, 4});
         },
         0},
        {[&] { ui.Key(probe, VK_RIGHT); }, 2},
        {[&] { ui.Key(probe, VK_END); }, 99},
        {[&] { ui.Key(probe, VK_UP); }, 99},
        {[&] { ui.Key(probe, VK_HOME); }, 0},
        {[&] {
             // No button-up follows, so disabling the slider has to end the drag by itself.
             ui.Mouse(slider, WM_LBUTTONDOWN, {104, 4}), slider.EnableWindow(false);
         },
         99},
    };
    for (const auto& [gesture, position] : gestures) {
        probe.log.clear();
        gesture();
        EXPECT_THAT(probe.log, ElementsAre("scroll5", "scroll8"));
        EXPECT_EQ(QVGETLEDSLIDERCTRLPOS(slider), position);
    }
    QVSETLEDSLIDERCTRLPOS(slider, -5, false);
    EXPECT_EQ(QVGETLEDSLIDERCTRLPOS(slider), 0);
}

} // namespace
