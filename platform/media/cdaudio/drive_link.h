#pragma once

#include "platform/base/unique_fd.h"
#include "platform/media/cdaudio/protocol.h"
#include "platform/media/mci_driver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace cdaudio {

// The driver's end of a connection to a drive's process. A thread of its own listens for the
// process; m_mutex guards everything that it shares.
class DriveLink {
public:
    // Starts the process when the drive has none.
    explicit DriveLink(const std::string& drivePath);
    ~DriveLink();

    // Nothing when the process is lost or does not answer in time.
    std::optional<Report> AwaitGreeting();
    // Likewise. A process that still owes an earlier answer gets the request but is not waited for.
    // `ended` hears of the end of a play that is accepted; the loss of the process is a failure.
    std::optional<Report> Ask(Request request, mci::PlayEnded ended = {});
    bool IsLost() const;
    // What the process last told of a drive that rests, when it owes no answer; nothing while the
    // drive plays or has yet to look.
    std::optional<Report> GetRestingState() const;

private:
    using Lock = std::unique_lock<std::mutex>;

    bool IsAnswered() const { return m_reply && m_reply->serial == m_serial; }
    std::optional<Report> AwaitAnswer(Lock& lock, std::chrono::milliseconds patience);
    void Listen();
    void TakeReply(const Report& reply);
    void TakeChange(const Report& change);
    void RememberState(Report report);
    void EndPlay(bool successful);

    const UniqueFd m_socket;

    mutable std::mutex m_mutex;
    std::condition_variable m_heard;
    std::uint32_t m_serial = 0;
    std::optional<Report> m_reply;
    std::optional<Report> m_told;
    mci::PlayEnded m_askedPlay;
    mci::PlayEnded m_runningPlay;
    bool m_lost = false;
    std::thread m_thread;
};

} // namespace cdaudio
