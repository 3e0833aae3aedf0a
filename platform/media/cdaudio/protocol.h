#pragma once

#include "platform/media/cdaudio/toc.h"
#include "platform/media/mci.h"

#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// What the driver and a drive's process say to each other, one record to a packet.
namespace cdaudio {

enum class Command : std::uint32_t { Status, Play, Stop, OpenTray, CloseTray };

struct Request {
    Command command = Command::Status;
    Extent stretch;
    // Counts the requests of a connection from 1.
    std::uint32_t serial = 0;
};

enum class DriveMode : std::uint32_t { Looking, TrayOpen, Stopped, Playing };

// A new connection is greeted with a reply of serial 0, and every request gets a reply. A play that
// ends by itself, well or badly, is reported once more, and so is a tray or a disc that has changed
// by itself, so that nobody need ask a resting drive.
struct Report {
    enum class Kind : std::uint32_t { Reply, PlayEnded, Change };

    Kind kind = Kind::Reply;
    std::uint32_t serial = 0;
    MciError error = 0;
    DriveMode mode = DriveMode::Looking;
    Sector position = 0;
    Toc toc;
    // Why there is no disc, when the drive can tell: an image's error.
    MciError fault = 0;
};

// Never blocks.
template <class Record>
bool Send(int socket, const Record& record)
{
    return send(socket, &record, sizeof record, MSG_DONTWAIT | MSG_NOSIGNAL) == sizeof record;
}

// Waits for the next record. Nothing when the peer has gone, or does not speak this protocol.
template <class Record>
std::optional<Record> Receive(int socket)
{
    pollfd arrival{socket, POLLIN};
    if (socket < 0 || TEMP_FAILURE_RETRY(poll(&arrival, 1, -1)) != 1)
        return {};
    Record record;
    if (recv(socket, &record, sizeof record, MSG_TRUNC) != sizeof record)
        return {};
    return record;
}

} // namespace cdaudio
