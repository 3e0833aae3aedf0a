// The process that stands for one drive, so that a disc can play on after its player has gone. The
// driver starts it with the drive's path as its argument and a listening socket as its input, with
// the first connection already waiting. It ends when it is neither open nor playing.

#include "platform/base/unique_fd.h"
#include "platform/desktop/socket.h"
#include "platform/media/cdaudio/drive.h"

#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>

namespace cdaudio {
namespace {

// How long the first opener waits to learn what is in the drive.
constexpr int kFirstLookPatienceMs = 200;

class DriveServer {
public:
    DriveServer(UniqueFd listener, const std::string& path)
        : m_listener(std::move(listener)),
          m_drive(OpenMechanism(path), [this] { eventfd_write(m_wake.Get(), 1); })
    {
    }

    void Run()
    {
        pollfd wake{m_wake.Get(), POLLIN};
        poll(&wake, 1, kFirstLookPatienceMs);
        do
            ServeEvents();
        while (m_client || m_drive.IsPlaying());
        m_listener.Reset();
    }

private:
    void ServeEvents()
    {
        pollfd sources[] = {{m_wake.Get(), POLLIN}, {m_client.Get(), POLLIN}, {m_listener.Get(), POLLIN}};
        auto& [wake, client, listener] = sources;
        poll(sources, std::size(sources), m_client || m_drive.IsPlaying() ? -1 : 0);
        if (eventfd_t count = 0; wake.revents)
            eventfd_read(m_wake.Get(), &count);
        if (const std::optional<MciError> outcome = m_drive.CatchUp())
            Send(m_client.Get(), Report{.kind = Report::Kind::PlayEnded, .error = *outcome});
        TellChange();
        // A client that has closed is seen off before the next one is looked at.
        if (client.revents)
            ServeRequest();
        if (listener.revents && !(client.revents && m_client))
            Admit();
    }

    void ServeRequest()
    {
        if (const auto request = Receive<Request>(m_client.Get()))
            m_told = Answer(m_client, request->serial, m_drive.Obey(*request));
        else
            m_client.Reset();
    }

    void Admit()
    {
        UniqueFd caller = desktop::Accept(m_listener);
        const Report greeting = Answer(caller, 0, m_client ? MCIERR_MUST_USE_SHAREABLE : 0);
        if (!m_client) {
            m_client = std::move(caller);
            m_told = greeting;
        }
    }

    Report Answer(const UniqueFd& peer, std::uint32_t serial, MciError error)
    {
        Report reply = m_drive.Describe();
        reply.serial = serial;
        reply.error = error;
        Send(peer.Get(), reply);
        return reply;
    }

    void TellChange()
    {
        Report state = m_drive.Describe();
        if (!m_client ||
            (state.mode == m_told.mode && state.toc == m_told.toc && state.fault == m_told.fault))
            return;
        state.kind = Report::Kind::Change;
        Send(m_client.Get(), state);
        m_told = state;
    }

    UniqueFd m_listener;
    UniqueFd m_client;
    // What the client was last told of the drive.
    Report m_told;
    const UniqueFd m_wake{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    Drive m_drive;
};

} // namespace
} // namespace cdaudio

int main(int argc, char** argv)
{
    if (argc != 2)
        return EXIT_FAILURE;
    // It may outlive its player, and must not keep the player's folder or terminal busy.
    if (chdir("/") != 0 || !std::freopen("/dev/null", "w", stderr))
        return EXIT_FAILURE;
    cdaudio::DriveServer server(UniqueFd(STDIN_FILENO), argv[1]);
    server.Run();
    // An orderly end would wait for a reader that may be stuck in the drive.
    _exit(EXIT_SUCCESS);
}
