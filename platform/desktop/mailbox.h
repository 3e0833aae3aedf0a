#pragma once

#include "platform/base/message.h"
#include "platform/base/unique_fd.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace desktop {

// This process's message queue, and the socket through which other processes add to it.
// IsLocal and Post may be called on any thread, the rest only on the program's own.
class Mailbox {
public:
    static Mailbox& Get();

    // Starts to listen to other processes; false when that cannot be done.
    bool Open();
    // Messages to a window that is expected are held back until it is added.
    void ExpectWindow(WindowHandle window);
    void AddWindow(WindowHandle window);
    void RemoveWindow(WindowHandle window);

    bool IsLocal(WindowHandle window);
    void Post(Message message);
    std::size_t Collect();
    std::optional<Message> Take(const std::function<bool(const Message&)>& wanted);
    void Answer(std::uint64_t replyToken, const Reply& reply);
    int GetWakeDescriptor() const { return m_poll.Get(); }

private:
    struct Caller {
        UniqueFd connection;
        bool awaitsReply = false;
    };

    Mailbox();
    void Watch(const UniqueFd& descriptor);
    void Enqueue(Message message);
    void ReadCallers();
    // False when the connection has served its purpose.
    bool Read(std::uint64_t token, Caller& caller);

    UniqueFd m_poll;
    UniqueFd m_bell;
    UniqueFd m_listener;
    // By reply token, which is the order of their coming.
    std::map<std::uint64_t, Caller> m_callers;
    std::uint64_t m_lastToken = 0;

    // Guards what follows.
    std::mutex m_mutex;
    std::deque<Message> m_queue;
    std::set<WindowHandle> m_windows;
    std::map<WindowHandle, std::vector<Message>> m_heldBack;
};

} // namespace desktop
