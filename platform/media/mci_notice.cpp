/*
 * Posts a play's outcome at most once, after settling the notice of the play it replaced.
 */
#include "platform/media/mci_notice.h"

#include "platform/desktop/messaging.h"

#include <utility>

namespace mci {

Notice::Notice(WindowHandle window, MciDeviceId device, std::shared_ptr<Notice> replaced)
    : m_window(window), m_device(device), m_replaced(std::move(replaced))
{
}

void Notice::Post(int outcome)
{
    // Must come before the lock: it takes the same mutex, which is not recursive, and sends the
    // older notice first.
    SupersedeReplaced();
    const std::lock_guard lock(m_mutex);
    if (!std::exchange(m_posted, true) && m_window != 0)
        desktop::PostMessage(m_window, MM_MCINOTIFY, outcome, m_device);
}

void Notice::SupersedeReplaced()
{
    const std::lock_guard lock(m_mutex);
    if (const auto replaced = std::exchange(m_replaced, nullptr))
        replaced->Post(MCI_NOTIFY_SUPERSEDED);
}

} // namespace mci
