#include "platform/desktop/mailbox.h"

#include "platform/desktop/packet.h"
#include "platform/desktop/socket.h"
#include "platform/desktop/window_table.h"

#include <algorithm>
#include <sys/epoll.h>
#include <sys/eventfd.h>

namespace desktop {
namespace {

// So that a peer that never stops posting cannot keep us here.
constexpr int kMostCallersAtOnce = 4096;

} // namespace

Mailbox& Mailbox::Get()
{
    // Never destroyed: an audio thread may still post while the process ends.
    static Mailbox& mailbox = *new Mailbox;
    return mailbox;
}

Mailbox::Mailbox() : m_poll(epoll_create1(EPOLL_CLOEXEC)), m_bell(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    Watch(m_bell);
}

void Mailbox::Watch(const UniqueFd& descriptor)
{
    epoll_event event{.events = EPOLLIN};
    epoll_ctl(m_poll.Get(), EPOLL_CTL_ADD, descriptor.Get(), &event);
}

bool Mailbox::Open()
{
    if (!m_listener && (m_listener = Listen()))
        Watch(m_listener);
    return static_cast<bool>(m_listener);
}

void Mailbox::ExpectWindow(WindowHandle window)
{
    const std::lock_guard guard(m_mutex);
    m_windows.insert(window);
    m_heldBack[window];
}

void Mailbox::AddWindow(WindowHandle window)
{
    const std::lock_guard guard(m_mutex);
    m_windows.insert(window);
    if (const auto held = m_heldBack.extract(window)) {
        for (Message& message : held.mapped())
            Enqueue(std::move(message));
    }
}

void Mailbox::RemoveWindow(WindowHandle window)
{
    const std::lock_guard guard(m_mutex);
    m_windows.erase(window);
    m_heldBack.erase(window);
}

bool Mailbox::IsLocal(WindowHandle window)
{
    const std::lock_guard guard(m_mutex);
    return window == 0 || window >= kFirstPrivateWindow || m_windows.contains(window);
}

void Mailbox::Post(Message message)
{
    const std::lock_guard guard(m_mutex);
    Enqueue(std::move(message));
}

void Mailbox::Enqueue(Message message)
{
    if (const auto held = m_heldBack.find(message.window); held != m_heldBack.end()) {
        held->second.push_back(std::move(message));
        return;
    }
    m_queue.push_back(std::move(message));
    eventfd_write(m_bell.Get(), 1);
}

std::size_t Mailbox::Collect()
{
    ReadCallers();
    for (int i = 0; m_listener && i < kMostCallersAtOnce; ++i) {
        UniqueFd connection = Accept(m_listener);
        if (!connection)
            break;
        Watch(connection);
        m_callers[++m_lastToken].connection = std::move(connection);
        // All of them again: an earlier packet of the same sender may have come only just now.
        ReadCallers();
    }

    const std::lock_guard guard(m_mutex);
    eventfd_t rings;
    eventfd_read(m_bell.Get(), &rings);
    return m_queue.size();
}

void Mailbox::ReadCallers()
{
    for (auto caller = m_callers.begin(); caller != m_callers.end();)
        caller = Read(caller->first, caller->second) ? std::next(caller) : m_callers.erase(caller);
}

bool Mailbox::Read(std::uint64_t token, Caller& caller)
{
    const auto packet = ReadPacket(caller.connection);
    if (!packet)
        return true;
    auto message = DecodeMessage(*packet);
    if (caller.awaitsReply || !message || !IsLocal(message->window))
        return false;
    caller.awaitsReply = message->replyToken != 0;
    message->replyToken = caller.awaitsReply ? token : 0;
    Post(std::move(*message));
    return caller.awaitsReply;
}

std::optional<Message> Mailbox::Take(const std::function<bool(const Message&)>& wanted)
{
    const std::lock_guard guard(m_mutex);
    const auto found = std::find_if(m_queue.begin(), m_queue.end(), std::cref(wanted));
    if (found == m_queue.end())
        return std::nullopt;
    Message message = std::move(*found);
    m_queue.erase(found);
    return message;
}

void Mailbox::Answer(std::uint64_t replyToken, const Reply& reply)
{
    if (const auto caller = m_callers.extract(replyToken))
        WritePacket(caller.mapped().connection, EncodeReply(reply));
}

} // namespace desktop
