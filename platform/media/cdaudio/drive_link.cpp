#include "platform/media/cdaudio/drive_link.h"

#include "platform/media/cdaudio/drive_launch.h"

#include <utility>

namespace cdaudio {
namespace {

// The process never waits for its disc, so these run out only when it is frozen. Starting it and
// starting a play wait for the system and for the sound server.
constexpr std::chrono::seconds kStartPatience{3};
constexpr std::chrono::seconds kAnswerPatience{1};

} // namespace

DriveLink::DriveLink(const std::string& drivePath)
    : m_socket(ConnectToDrive(drivePath)), m_thread([this] { Listen(); })
{
}

DriveLink::~DriveLink()
{
    Lock lock(m_mutex);
    m_runningPlay = {};
    lock.unlock();
    shutdown(m_socket.Get(), SHUT_RDWR);
    m_thread.join();
}

std::optional<Report> DriveLink::AwaitGreeting()
{
    Lock lock(m_mutex);
    return AwaitAnswer(lock, kStartPatience);
}

std::optional<Report> DriveLink::Ask(Request request, mci::PlayEnded ended)
{
    Lock lock(m_mutex);
    const bool isBehind = !IsAnswered();
    // Questions would pile up and leave no room for a Stop, and a late play would startle.
    if (isBehind && (request.command == Command::Status || request.command == Command::Play))
        return {};
    request.serial = m_serial + 1;
    if (!Send(m_socket.Get(), request))
        return {};
    m_serial = request.serial;
    if (isBehind)
        return {};
    m_askedPlay = std::move(ended);
    const auto reply = AwaitAnswer(lock, m_askedPlay ? kStartPatience : kAnswerPatience);
    m_askedPlay = {};
    return reply;
}

bool DriveLink::IsLost() const
{
    const Lock lock(m_mutex);
    return m_lost;
}

std::optional<Report> DriveLink::GetRestingState() const
{
    const Lock lock(m_mutex);
    if (m_lost || !IsAnswered() || !m_told || m_told->mode == DriveMode::Playing ||
        m_told->mode == DriveMode::Looking)
        return {};
    return m_told;
}

std::optional<Report> DriveLink::AwaitAnswer(Lock& lock, std::chrono::milliseconds patience)
{
    m_heard.wait_for(lock, patience, [this] { return m_lost || IsAnswered(); });
    return IsAnswered() ? m_reply : std::nullopt;
}

void DriveLink::Listen()
{
    while (const auto report = Receive<Report>(m_socket.Get())) {
        if (!report->toc.IsSound())
            break;
        if (report->kind == Report::Kind::Reply)
            TakeReply(*report);
        else if (report->kind == Report::Kind::Change)
            TakeChange(*report);
        else
            EndPlay(!report->error);
    }
    Lock lock(m_mutex);
    m_lost = true;
    m_heard.notify_one();
    lock.unlock();
    EndPlay(false);
}

void DriveLink::TakeReply(const Report& reply)
{
    Lock lock(m_mutex);
    const bool cutShort = m_askedPlay && reply.error && reply.mode != DriveMode::Playing;
    if (m_askedPlay && !reply.error)
        m_runningPlay = std::exchange(m_askedPlay, {});
    m_reply = reply;
    RememberState(reply);
    m_heard.notify_one();
    lock.unlock();
    if (cutShort)
        EndPlay(false);
}

void DriveLink::TakeChange(const Report& change)
{
    const Lock lock(m_mutex);
    RememberState(change);
}

void DriveLink::RememberState(Report report)
{
    // The error belongs to the request that was answered, not to the drive.
    report.error = 0;
    m_told = report;
}

void DriveLink::EndPlay(bool successful)
{
    Lock lock(m_mutex);
    const mci::PlayEnded ended = std::exchange(m_runningPlay, {});
    lock.unlock();
    if (ended)
        ended(successful);
}

} // namespace cdaudio
