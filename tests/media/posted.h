#pragma once

#include "platform/desktop/messaging.h"
#include "platform/media/mci.h"
#include "tests/rig/sandbox.h"

#include <vector>

// A window of this process only, so that what is posted to it stays in the queue.
constexpr WindowHandle Listener = 0xFFF0;

// The outcomes of the completion notices that wait in the queue.
inline std::vector<int> TakeNotices()
{
    std::vector<int> outcomes;
    desktop::CollectMessages();
    while (const auto message = desktop::TakeMessage())
        outcomes.push_back(static_cast<int>(message->wParam));
    return outcomes;
}

inline std::vector<int> WaitForNotices()
{
    rig::WaitUntil([] { return desktop::CollectMessages() > 0; });
    return TakeNotices();
}
