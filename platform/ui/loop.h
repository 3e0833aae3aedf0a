#pragma once

// The inside of the message loop: for the window layer, and for the rig that tests drive it with.

#include "platform/ui/message_loop.h"

#include <optional>

namespace ui {

using TimePoint = std::chrono::steady_clock::time_point;

// Stands in for the display and the clock.
class LoopDriver {
public:
    virtual ~LoopDriver() = default;
    virtual TimePoint Now() = 0;
    virtual void Hold(std::chrono::milliseconds time) = 0;
    // In place of waiting, when a loop has nothing to do.
    virtual void OnIdle() = 0;
};

void SetLoopDriver(LoopDriver* driver);
LoopDriver* GetLoopDriver();

// Until `done`, or until the program quits.
void RunLoop(const std::function<bool()>& done);
// One round of posted messages, input, timers and painting; false when nothing waited.
bool RunTurn(const std::function<bool()>& done = {});
void DispatchPosted();
// Offers the message to PreTranslateMessage, then dispatches it.
void TranslateAndDispatch(const Message& message);
// Goes up whenever a modal loop starts.
unsigned CountLoops();
bool IsQuitting();
// Once a loop has nothing left to do: what has waited has been handled, and any modal loop that it
// brought up has started.
void WhenIdle(std::function<void()> task);
// Forgets what a program that has ended left behind.
void ResetLoop();

void StartTimer(WindowHandle window, int id, std::chrono::milliseconds period);
// Without an id, all of the window's.
void StopTimers(WindowHandle window, std::optional<int> id = std::nullopt);
std::optional<TimePoint> GetNextTimer();

// While one lives, destroyed windows are not deleted.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
};
void DeleteWhenIdle(CWnd& window);
void CancelDeletion(CWnd& window);
void DeleteDestroyedWindows();

// Safe in a signal handler.
void RequestEndSession();
void PaintWindows();
void SyncScreenFrame();

} // namespace ui
