#include "platform/desktop/socket.h"

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/desktop/packet.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>

namespace desktop {
namespace {

constexpr const char* kSocketExtension = "mailbox";

std::string MailboxName(ProcessToken process)
{
    return std::to_string(process) + '.' + kSocketExtension;
}

class Address {
public:
    explicit Address(const std::string& name)
    {
        const std::string folder = GetRuntimeFolder();
        std::string path = JoinPath(folder, name);
        if (folder.empty() || path.size() >= sizeof m_address.sun_path) {
            // A socket's path is short, so a deep folder is named by a descriptor.
            m_folder.Reset(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            path = JoinPath("/proc/self/fd/" + std::to_string(m_folder.Get()), name);
        }
        path.copy(m_address.sun_path, sizeof m_address.sun_path - 1);
    }

    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&m_address); }

private:
    UniqueFd m_folder;
    sockaddr_un m_address{.sun_family = AF_UNIX};
};

UniqueFd NewSocket()
{
    return UniqueFd(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

bool IsSameUser(const UniqueFd& connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(connection.Get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

void RemoveSocketsOfTheDead()
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry(GetRuntimeFolder(), error), end; entry != end;
         entry.increment(error)) {
        const std::string path = entry->path();
        const auto process = ParseInt(GetFileStem(path));
        if (GetFileExtension(path) == kSocketExtension && process &&
            !IsAlive(static_cast<ProcessToken>(*process)))
            unlink(path.c_str());
    }
}

} // namespace

UniqueFd Listen()
{
    RemoveSocketsOfTheDead();
    return Listen(MailboxName(ThisProcess()));
}

UniqueFd Listen(const std::string& name)
{
    UniqueFd listener = NewSocket();
    if (bind(listener.Get(), Address(name).Get(), sizeof(sockaddr_un)) != 0 ||
        listen(listener.Get(), SOMAXCONN) != 0)
        return {};
    return listener;
}

UniqueFd Accept(const UniqueFd& listener)
{
    UniqueFd connection;
    do
        connection.Reset(accept4(listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    while (connection && !IsSameUser(connection));
    return connection;
}

UniqueFd Connect(ProcessToken process)
{
    return Connect(MailboxName(process));
}

UniqueFd Connect(const std::string& name)
{
    UniqueFd connection = NewSocket();
    if (connect(connection.Get(), Address(name).Get(), sizeof(sockaddr_un)) != 0 || !IsSameUser(connection))
        return {};
    return connection;
}

bool WritePacket(const UniqueFd& connection, std::string_view packet)
{
    return packet.size() <= kLargestPacket &&
           send(connection.Get(), packet.data(), packet.size(), MSG_NOSIGNAL) > 0;
}

std::optional<std::string> ReadPacket(const UniqueFd& connection)
{
    // One byte more, so that a packet that is too long is seen to be.
    char packet[kLargestPacket + 1];
    const ssize_t size = recv(connection.Get(), packet, sizeof packet, 0);
    if (size < 0 && errno == EAGAIN)
        return std::nullopt;
    return std::string(packet, size < 0 ? 0 : static_cast<std::size_t>(size));
}

} // namespace desktop
