// The one message loop of a program, and the modal loops that run inside it. A turn takes the posted
// messages first, then input, then the timers' ticks, and waits in the toolkit until the next timer
// is due or something arrives. Nothing polls: a stopped player sleeps here. Windows that are
// destroyed while a handler runs on them are deleted only once no handler runs at all. A test can
// drive the loop itself (a LoopDriver) with a clock that it advances.

#include "platform/desktop/messaging.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "platform/ui/loop.h"
#include "platform/ui/toolkit.h"

using namespace std::chrono_literals;

namespace ui {
namespace {

// How many messages posted meanwhile a round takes on top of those that waited when it began. It
// is enough for any chain that ends, and lets input and painting past one that does not.
constexpr std::size_t kFollowUps = 64;

struct Timer {
    WindowHandle window;
    int id;
    std::chrono::milliseconds period;
    TimePoint due;
};

LoopDriver* g_driver = nullptr;
std::vector<Timer> g_timers;
std::vector<CWnd*> g_destroyed;
int g_runningHandlers = 0;
unsigned g_loops = 0;
bool g_quitting = false;
std::vector<std::function<void()>> g_idleTasks;

auto EarliestTimer()
{
    return std::ranges::min_element(g_timers, {}, &Timer::due);
}

std::optional<Message> TakeTick(TimePoint now)
{
    const auto timer = EarliestTimer();
    if (timer == g_timers.end() || timer->due > now)
        return std::nullopt;
    // A late tick keeps the beat; missed ones are not made up for.
    timer->due += ((now - timer->due) / timer->period + 1) * timer->period;
    return Message{timer->window, WM_TIMER, timer->id};
}

// Hands `handle` what waits: posted messages first, and again after each input or tick.
bool TakeWaiting(const std::function<void(const Message&)>& handle, const std::function<bool()>& done,
                 bool postedOnly)
{
    const TimePoint now = GetTickTime();
    std::size_t allowance = desktop::CollectMessages() + kFollowUps;
    bool tookAny = false;
    while (!done || !done()) {
        std::optional<Message> message;
        if (allowance > 0 && (message = desktop::TakeMessage()))
            --allowance;
        else if (postedOnly || !((message = TakeInput()) || (message = TakeTick(now))))
            break;
        tookAny = true;
        handle(*message);
    }
    return tookAny;
}

void Wait()
{
    if (g_driver)
        return g_driver->OnIdle();
    std::optional<std::chrono::milliseconds> limit;
    if (const auto next = GetNextTimer())
        limit = std::chrono::ceil<std::chrono::milliseconds>(*next - GetTickTime());
    PumpToolkit(limit);
}

// A control's messages are first offered to its dialog, a popup's to its owner.
CWnd* NextTranslator(CWnd& window)
{
    if (window.GetParent())
        return window.GetParent();
    const bool modal = std::ranges::count(ModalStack(), &window) != 0;
    return modal ? nullptr : CWnd::FromHandle(window.State().owner);
}

} // namespace

void SetLoopDriver(LoopDriver* driver)
{
    g_driver = driver;
}

LoopDriver* GetLoopDriver()
{
    return g_driver;
}

void TranslateAndDispatch(const Message& message)
{
    const HandlerScope scope;
    for (CWnd* window = CWnd::FromHandle(message.window); window; window = NextTranslator(*window))
        if (window->PreTranslateMessage(message))
            return desktop::ReplyTo(message, {});
    DispatchMessage(message);
}

void DispatchPosted()
{
    TakeWaiting(TranslateAndDispatch, {}, true);
}

bool RunTurn(const std::function<bool()>& done)
{
    const bool busy = TakeWaiting(TranslateAndDispatch, done, false);
    DeleteDestroyedWindows();
    PaintWindows();
    SyncScreenFrame();
    PumpToolkit(0ms);
    return busy || HasInput() || desktop::CollectMessages() > 0;
}

void RunLoop(const std::function<bool()>& done)
{
    ++g_loops;
    const auto over = [&] { return g_quitting || done(); };
    while (!over()) {
        if (RunTurn(over) || over())
            continue;
        // The toolkit's events may have asked for painting.
        PaintWindows();
        if (!g_idleTasks.empty()) {
            for (const auto& task : std::exchange(g_idleTasks, {}))
                task();
            continue;
        }
        Wait();
    }
}

unsigned CountLoops()
{
    return g_loops;
}

bool IsQuitting()
{
    return g_quitting;
}

void WhenIdle(std::function<void()> task)
{
    g_idleTasks.push_back(std::move(task));
}

void ResetLoop()
{
    g_idleTasks.clear();
    DeleteDestroyedWindows();
    while (desktop::TakeMessage() || TakeInput()) {
    }
    g_quitting = false;
}

void StartTimer(WindowHandle window, int id, std::chrono::milliseconds period)
{
    StopTimers(window, id);
    g_timers.push_back({window, id, period, GetTickTime() + period});
}

void StopTimers(WindowHandle window, std::optional<int> id)
{
    std::erase_if(g_timers,
                  [&](const Timer& timer) { return timer.window == window && (!id || timer.id == id); });
}

std::optional<TimePoint> GetNextTimer()
{
    return g_timers.empty() ? std::nullopt : std::optional(EarliestTimer()->due);
}

HandlerScope::HandlerScope()
{
    ++g_runningHandlers;
}

HandlerScope::~HandlerScope()
{
    --g_runningHandlers;
}

void DeleteWhenIdle(CWnd& window)
{
    g_destroyed.push_back(&window);
}

void CancelDeletion(CWnd& window)
{
    std::erase(g_destroyed, &window);
}

void DeleteDestroyedWindows()
{
    while (g_runningHandlers == 0 && !g_destroyed.empty()) {
        CWnd* const window = g_destroyed.back();
        g_destroyed.pop_back();
        window->PostNcDestroy();
        CWinApp::ReleaseWindow(*window);
    }
}

} // namespace ui

void DispatchMessage(const Message& message)
{
    CWnd* const window = CWnd::FromHandle(message.window);
    desktop::ReplyTo(message, window ? window->SendMessage(message) : Reply{});
}

void DrainQueue(const std::function<bool(const Message&)>& dispatch)
{
    const ui::HandlerScope scope;
    ui::PumpToolkit(0ms);
    const auto handle = [&](const Message& message) {
        if (!dispatch || dispatch(message))
            DispatchMessage(message);
    };
    ui::TakeWaiting(handle, {}, false);
}

void DispatchInputFor(const CWnd& window, int most)
{
    for (; most > 0 && window.IsWindow(); --most)
        if (const auto message = ui::TakeInput(window.GetSafeHwnd()))
            DispatchMessage(*message);
}

void PostQuitMessage()
{
    ui::g_quitting = true;
}

ui::TimePoint GetTickTime()
{
    return ui::g_driver ? ui::g_driver->Now() : std::chrono::steady_clock::now();
}
