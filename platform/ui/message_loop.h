#pragma once

#include "platform/base/message.h"

#include <chrono>
#include <functional>

class CWnd;

// Hands a message to its window's handler.
void DispatchMessage(const Message& message);

// Takes every waiting message out of the queue and dispatches those for which `dispatch` is true,
// or all. It ends even when handlers keep posting, and keeps a quit request. A handler that calls
// it must expect its own window to be destroyed afterwards.
void DrainQueue(const std::function<bool(const Message&)>& dispatch = {});
// Handles up to `most` mouse and key messages that wait for the window, ahead of posted ones.
void DispatchInputFor(const CWnd& window, int most);

// Ends the program's loop, and every modal one.
void PostQuitMessage();

// The clock of the timers.
std::chrono::steady_clock::time_point GetTickTime();
