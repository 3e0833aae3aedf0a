#pragma once

#include "platform/media/mci.h"

#include <memory>
#include <mutex>

namespace mci {

// The one MM_MCINOTIFY that a play is owed. The program's thread and an audio thread may race to
// post it; the first wins.
class Notice {
public:
    // The notice of the play that this one replaces always goes out first.
    Notice(WindowHandle window, MciDeviceId device, std::shared_ptr<Notice> replaced);

    void Post(int outcome);
    void SupersedeReplaced();

private:
    const WindowHandle m_window;
    const MciDeviceId m_device;
    std::mutex m_mutex;
    std::shared_ptr<Notice> m_replaced;
    bool m_posted = false;
};

} // namespace mci
