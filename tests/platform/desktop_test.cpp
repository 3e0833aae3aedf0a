/*
 * Checks the layer that lets separate programs find each other's windows, exchange messages, share
 * memory and start one another. Child runs the other side in a process of its own, and freezing or
 * killing it at a known point plays the peer that hangs or dies. Messages pass through two steps,
 * CollectMessages to take them in and TakeMessage to hand them out, with the wake descriptor to
 * sleep on in between. Expectations inside a Child reach the test through Succeeds.
 */
#include "platform/desktop/launch.h"
#include "platform/desktop/messaging.h"
#include "platform/desktop/packet.h"
#include "platform/desktop/shared_segment.h"
#include "platform/desktop/socket.h"
#include "platform/desktop/window_table.h"
#include "tests/rig/child.h"
#include "tests/rig/sandbox.h"

#include <deque>
#include <gmock/gmock.h>
#include <poll.h>
#include <thread>

namespace fs = std::filesystem;
using namespace desktop;
using namespace std::chrono_literals;
using rig::Child;

namespace {

constexpr auto kLong = 15s;

bool IsWoken(std::chrono::milliseconds within)
{
    pollfd wake{.fd = GetWakeDescriptor(), .events = POLLIN};
    return poll(&wake, 1, static_cast<int>(within.count())) == 1;
}

// Sleeps on the wake descriptor, as a message loop does.
Message NextMessage()
{
    // Collects before it sleeps, as a message may be there already, and again after each wake, as
    // a wake need not bring one. After 15 seconds without a wake it returns an empty Message, so
    // that a test fails rather than hangs.
    while (CollectMessages() == 0 && IsWoken(kLong)) {
    }
    return TakeMessage().value_or(Message());
}

WindowHandle AwaitWindow(const char* className)
{
    EXPECT_TRUE(rig::WaitUntil([&] { return FindWindow(className) != 0; }));
    return FindWindow(className);
}

int& Counter(const SharedSegment& segment)
{
    return *static_cast<int*>(segment.Data());
}

} // namespace

TEST(SharedSegment, IsSharedUnderItsLockAndZeroedWhenNobodyHasIt)
{
    constexpr int kRounds = 300;
    const auto count = [] {
        SharedSegment segment("test", sizeof(int));
        for (int i = 0; i < kRounds; ++i) {
            const std::lock_guard guard(segment);
            const int seen = Counter(segment);
            // Invites the other process in between the read and the write, where a lock that did
            // not hold would lose counts.
            std::this_thread::yield();
            Counter(segment) = seen + 1;
        }
    };
    {
        // Keeps the memory alive when both children have gone, so that their total of 600 can be
        // read.
        const SharedSegment kept("test", sizeof(int));
        Child a(count), b(count);
        ASSERT_TRUE(a.Succeeds() && b.Succeeds());
        EXPECT_EQ(Counter(kept), 2 * kRounds);
    }
    EXPECT_EQ(Counter(SharedSegment("test", sizeof(int))), 0);
    EXPECT_EQ(fs::status(GetRuntimeFolder()).permissions(), fs::perms::owner_all);
}

TEST(SharedSegment, ADeadOrFrozenHolderGivesTheLockUp)
{
    SharedSegment segment("test", sizeof(int));
    for (const bool dead : {true, false}) {
        Child holder([&] {
            segment.lock();
            Child::Freeze();
        });
        holder.AwaitFrozen();
        if (dead)
            holder.Kill();
        const auto start = std::chrono::steady_clock::now();
        const std::lock_guard guard(segment);
        // The lock of a dead holder must come in under 1.9 seconds, and that of a frozen one must
        // not: it may just be slow, and is given time first.
        EXPECT_EQ(std::chrono::steady_clock::now() - start < 1900ms, dead);
    }
}

TEST(WindowTable, TheWindowsOfADeadProcessAreGoneAndItsHandleIsNotReused)
{
    Child peer([] {
        PublishPlacement(AddWindow("PEER"), {{1, 2, 3, 4}, true});
        Child::Freeze();
    });
    peer.AwaitFrozen();
    const WindowHandle window = FindWindow("PEER");
    EXPECT_EQ(GetPlacement(window).value().rect, (Rect{1, 2, 3, 4}));
    peer.Kill();
    EXPECT_EQ(FindWindow("PEER"), 0);
    EXPECT_FALSE(GetPlacement(window));
    EXPECT_FALSE(PostMessage(window, WM_USER));
    // A new handle, so that a message meant for the dead window cannot reach this one.
    EXPECT_THAT(AddWindow("PEER"), testing::AllOf(testing::Ne(window), testing::Ne(0)));
}

TEST(WindowTable, OfSimultaneousLaunchesOneStaysAndHearsFromTheOthers)
{
    constexpr std::size_t kLaunches = 6;
    const auto launch = [] {
        Child::Freeze();
        if (const WindowHandle running = FindOrClaimWindow("PLAYER")) {
            EXPECT_TRUE(PostMessage(running, WM_USER));
            return;
        }
        // The others post to a handle that is claimed but has no window yet. Their messages wake
        // this process, yet stay uncollected until AddWindow, and then the five of them must still
        // arrive.
        ASSERT_TRUE(IsWoken(kLong));
        EXPECT_EQ(CollectMessages(), 0u) << "the window is not made yet";
        const WindowHandle window = AddWindow("PLAYER");
        for (std::size_t i = 1; i < kLaunches; ++i)
            ASSERT_EQ(NextMessage().window, window);
    };
    std::deque<Child> launches;
    while (launches.size() < kLaunches)
        launches.emplace_back(launch).AwaitFrozen();
    // Resumes them all before waiting for any; otherwise the launches would run one after another.
    for (Child& child : launches)
        child.Resume();
    for (Child& child : launches)
        EXPECT_TRUE(child.Succeeds());
}

TEST(WindowTable, AMoveByAnotherOutlastsAnOlderPlacementOfTheWindowItself)
{
    const WindowPlacement old{{0, 0, 40, 10}, true};
    const WindowHandle window = AddWindow("PLAYER");
    PublishPlacement(window, old);
    MoveAndRaiseWindow(window, {100, 200});
    HideWindow(window);
    // The window has not yet taken the notice of the move, so this placement is out of date and
    // must not undo it. Once the notice is taken, the same call counts again.
    PublishPlacement(window, old);
    EXPECT_EQ(GetPlacement(window)->rect, (Rect{100, 200, 140, 210}));
    EXPECT_FALSE(GetPlacement(window)->visible);

    EXPECT_EQ(NextMessage().id, WM_PLACEMENTCHANGED);
    PublishPlacement(window, old);
    EXPECT_EQ(GetPlacement(window)->rect, old.rect);
    EXPECT_TRUE(GetPlacement(window)->visible);
}

TEST(Messaging, ABurstKeepsItsOrderAfterTheSenderHasGoneEvenInADeepFolder)
{
    constexpr int kPosts = 600;
    // The folder's name alone is longer than the 108 bytes that a Unix socket address can hold on
    // Linux.
    const fs::path deep = rig::Sandbox() / std::string(200, 'd');
    fs::create_directory(deep);
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    Child sender([] {
        const WindowHandle window = AwaitWindow("PLAYER");
        for (int i = 0; i < kPosts; ++i)
            ASSERT_TRUE(PostMessage(window, WM_USER, i));
        // Nobody answers within 1 ms, as this test collects nothing until the sender has ended.
        // The message must arrive all the same, behind the 600 posts.
        EXPECT_FALSE(SendMessage({.window = window, .id = WM_USER, .text = "/a path"}, 1ms));
    });
    AddWindow("PLAYER");
    ASSERT_TRUE(sender.Succeeds());
    for (int i = 0; i < kPosts; ++i)
        ASSERT_EQ(NextMessage().wParam, i);
    const Message sent = NextMessage();
    EXPECT_EQ(sent.text, "/a path");
    ReplyTo(sent, {});
    CollectMessages();
    EXPECT_FALSE(IsWoken(0ms)) << "an idle process sleeps";
}

TEST(Messaging, ASendGetsItsReplyAndGivesUpOnAPeerThatDies)
{
    Child peer([] {
        AddWindow("PEER");
        const Message question = NextMessage();
        ReplyTo(question, {question.lParam + 1, question.text + "!"});
        NextMessage();
    });
    const Message question{.window = AwaitWindow("PEER"), .id = WM_USER, .lParam = 41, .text = "hello"};
    const Reply reply = SendMessage(question, kLong).value();
    EXPECT_EQ(reply.value, 42);
    EXPECT_EQ(reply.text, "hello!");
    // The peer takes this question and exits. With a limit of an hour, the call can return in time
    // only by noticing that.
    EXPECT_FALSE(SendMessage(question, 1h));
    EXPECT_FALSE(SendMessage({AddWindow("OWN"), WM_USER}, 1h));
}

TEST(Messaging, PostingToAFrozenPeerFailsRatherThanBlocks)
{
    Child peer([] {
        AddWindow("PEER");
        Child::Freeze();
    });
    peer.AwaitFrozen();
    const WindowHandle window = FindWindow("PEER");
    while (PostMessage(window, WM_USER)) {
    }
    // The peer's queue is full by now, but the move still shows, since GetPlacement does not
    // depend on the peer.
    MoveAndRaiseWindow(window, {5, 6});
    EXPECT_EQ(GetPlacement(window)->rect.TopLeft(), (Point{5, 6}));
}

TEST(Messaging, MalformedAndForbiddenMessagesAreDropped)
{
    const WindowHandle window = AddWindow("PLAYER");
    const std::string good = EncodeMessage({.window = window, .id = WM_USER, .text = "good"});
    const UniqueFd silent = Connect(ThisProcess());
    // Seven packets to be dropped, then a good one, which shows that neither they nor the silent
    // connection hold up what follows.
    for (const std::string& packet :
         {std::string("junk"), good + "x", good.substr(0, good.size() - 1), EncodeReply({}),
          EncodeMessage({window, MM_WIM_DATA}), EncodeMessage({kFirstPrivateWindow, WM_USER}),
          EncodeMessage({static_cast<WindowHandle>(window + 1), WM_USER}), good})
        ASSERT_TRUE(WritePacket(Connect(ThisProcess()), packet));
    EXPECT_EQ(CollectMessages(), 1u);
    EXPECT_EQ(NextMessage().text, "good");
}

TEST(Messaging, WithoutARuntimeFolderAProcessWorksAlone)
{
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", rig::Sandbox().c_str(), 1);
    const fs::path fallback = GetRuntimeFolder();
    ASSERT_EQ(fallback.parent_path(), rig::Sandbox());
    fs::remove(fallback);
    fs::create_symlink("home", fallback);
    ASSERT_EQ(GetRuntimeFolder(), "") << "a link that somebody planted is not used";

    EXPECT_EQ(FindOrClaimWindow("PLAYER"), 0);
    EXPECT_EQ(AddWindow("PLAYER"), 0);
    // Posting within the process must work without the shared table, and from another thread it
    // must also wake the sleeping reader.
    const std::jthread audio([] { PostMessage(kFirstPrivateWindow, MM_MCINOTIFY); });
    EXPECT_EQ(NextMessage().id, MM_MCINOTIFY);
}

TEST(Launch, StartsCleanReportsFailureAndLeavesNoZombie)
{
    EXPECT_FALSE(Launch({"no-such-program"}));
    EXPECT_FALSE(Launch({rig::WriteFile("not executable", "")}));

    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    ASSERT_TRUE(Launch({"cp", "/proc/self/status", rig::Sandbox() / "a b;c"}));
    siginfo_t child;
    // WNOWAIT leaves a finished child unreaped, so this loop cannot do the clearing up itself.
    // waitid returns 0 while a child exists and fails when none is left; by then the copy is also
    // complete.
    ASSERT_TRUE(rig::WaitUntil([&] { return waitid(P_ALL, 0, &child, WEXITED | WNOHANG | WNOWAIT) != 0; }));
    EXPECT_THAT(rig::ReadFile("a b;c"), testing::HasSubstr("SigBlk:\t0000000000000000"));
}

TEST(Launch, SplitsACommandUnlessItNamesAFile)
{
    const std::string program = rig::WriteFile("my mixer", "");
    EXPECT_THAT(SplitCommand(program), testing::ElementsAre(program));
    // Quotes may open in the middle of a word, and an empty pair still makes an argument.
    EXPECT_THAT(SplitCommand(R"( "/a b/c"  -t="x y" "" )"), testing::ElementsAre("/a b/c", "-t=x y", ""));
}
