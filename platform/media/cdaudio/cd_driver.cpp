// The cdaudio driver. It turns times into sectors and back; the drive's process does the playing.

#include "platform/base/text.h"
#include "platform/media/cd_drives.h"
#include "platform/media/cd_time.h"
#include "platform/media/cdaudio/drive_link.h"
#include "platform/media/cdaudio/image_stamp.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

namespace cdaudio {
namespace {

// A process that dies sooner than this after it was started may have met a passing mishap; when
// the next does too, they would most likely go on dying.
constexpr std::chrono::seconds kYoungDeath{5};
constexpr int kYoungDeathsInARow = 2;
constexpr int kStartAttempts = 2;
// How long after the last start the poll waits before it starts one more over a drive whose
// processes keep dying young: after the second death in a row, and after any later one. A disc that
// comes to a drive of the machine meanwhile is found that late; an image tells of its change by its
// files at once.
constexpr std::chrono::seconds kFirstStartWait{5};
constexpr std::chrono::seconds kLaterStartWait{10};
// An image that has changed since a process last looked at it starts one at once. An image still
// being written changes again and again, so later changes start one only after a wait that doubles
// each time, until the image has stayed as a process saw it for a moment, or a while has passed.
constexpr std::chrono::seconds kFirstChangeWait{2};
constexpr std::chrono::seconds kSettled{1};
constexpr std::chrono::seconds kChangesForgotten{20};
// Whatever comes, the poll starts none once it has started so many processes in a while. The starts
// of the player and of its plays are bounded by the player, and do not count.
constexpr int kMostStartsInAWhile = 6;
constexpr std::chrono::seconds kWhile{20};

Msf ToMsf(Sector length)
{
    const int seconds = length / kSectorsPerSecond;
    return {seconds / 60, seconds % 60, length % kSectorsPerSecond};
}

Tmsf ToTmsf(const Toc& toc, Sector sector)
{
    const int track = toc.FindTrack(sector);
    const Msf time = ToMsf(std::max(sector - toc.GetTrack(track).start, 0));
    return {track, time.minutes, time.seconds, time.frames};
}

std::optional<Sector> ToSector(const Toc& toc, std::uint32_t packed)
{
    const Tmsf place = Tmsf::Unpack(packed);
    const Sector offset = place.WholeSeconds() * kSectorsPerSecond + place.frames;
    if (!toc.HasTrack(place.track) || offset > toc.GetTrack(place.track).Length())
        return {};
    return toc.GetTrack(place.track).start + offset;
}

class CdDevice : public mci::Device {
public:
    explicit CdDevice(std::string path)
        : m_path(std::move(path)), m_isImage(cdrom::IsImage(m_path)),
          m_dataPath(m_isImage ? cdrom::GetImageDataFile(m_path) : std::string())
    {
    }

    // A process that was just ending drops the first connection, so a start is tried twice.
    MciError Connect(int attempts = kStartAttempts, bool byPoll = false)
    {
        for (int attempt = 0; attempt < attempts && (!m_link || m_link->IsLost()); ++attempt) {
            m_link = std::make_unique<DriveLink>(m_path);
            m_linkStart = std::chrono::steady_clock::now();
            if (byPoll)
                m_pollStarts.push_back(m_linkStart);
            m_looked = false;
            auto greeting = m_link->AwaitGreeting();
            // An image's tray is its process's own, and a new process closes it. One left open is
            // opened again, as the user left it.
            if (greeting && m_isImage && m_state.mode == DriveMode::TrayOpen &&
                greeting->mode != DriveMode::TrayOpen)
                greeting = m_link->Ask({Command::OpenTray});
            if (greeting)
                return Learn(*greeting);
        }
        return MCIERR_DEVICE_NOT_READY;
    }

    MciError SetTimeFormat(MciTimeFormat format) override
    {
        return format == MCI_FORMAT_TMSF ? 0 : MCIERR_BAD_TIME_FORMAT;
    }

    MciError SetDoor(bool open) override
    {
        return Ask({open ? Command::OpenTray : Command::CloseTray}, {}, Restart::Always);
    }

    MciError Play(const mci::PlayRequest& request, mci::PlayEnded ended) override
    {
        if (const MciError error = Ask({Command::Status}, {}, Restart::Always))
            return error;
        const Toc& toc = m_state.toc;
        if (!toc.HasDisc())
            return MCIERR_DEVICE_NOT_READY;
        const auto start = request.from ? ToSector(toc, *request.from) : m_state.position;
        const auto end = request.to ? ToSector(toc, *request.to) : toc.Whole().end;
        return start && end ? Ask({Command::Play, {*start, *end}}, std::move(ended), Restart::Always)
                            : MCIERR_OUTOFRANGE;
    }

    // A stopped drive keeps its position, which is all that a pause or a seek would be good for.
    MciError Pause() override { return MCIERR_UNSUPPORTED_FUNCTION; }
    MciError Seek(std::uint32_t) override { return MCIERR_UNSUPPORTED_FUNCTION; }
    MciError Stop() override { return Ask({Command::Stop}, {}, Restart::Never); }

    // A process that does not answer is taken to be as it was. A resting drive is not asked: its
    // process tells of changes by itself.
    mci::Answer Status(MciStatusItem item, int track) override
    {
        Ask({Command::Status});
        const Toc& toc = m_state.toc;
        if (item == MCI_STATUS_MODE)
            return {0, GetMode()};
        if (item == MCI_STATUS_MEDIA_PRESENT) {
            const bool present = TellPresence();
            return {present ? 0 : m_state.fault, present};
        }
        if (!toc.HasDisc())
            return {MCIERR_DEVICE_NOT_READY};
        if (track && !toc.HasTrack(track))
            return {MCIERR_OUTOFRANGE};
        if (item == MCI_STATUS_NUMBER_OF_TRACKS)
            return {0, static_cast<std::uint32_t>(toc.trackCount)};
        if (item == MCI_STATUS_LENGTH)
            return {0, ToMsf(track ? toc.GetTrack(track).Length() : toc.Whole().Length()).Pack()};
        return {0, ToTmsf(toc, track ? toc.GetTrack(track).start : m_state.position).Pack()};
    }

private:
    // Whether a request starts a process in place of one that is lost. A play and the tray do. The
    // questions of a poll do, so that a drive whose process was lost goes on telling of its discs;
    // after the last processes died young one after another, only now and then, or when the image has
    // changed: a poll would start one after another. A stop does not: a process that is gone plays
    // nothing.
    enum class Restart { Never, WhenDue, Always };

    MciError Ask(const Request& request, mci::PlayEnded ended = {}, Restart restart = Restart::WhenDue)
    {
        if (m_link->IsLost()) {
            // A lost process plays nothing; a tray stays as it was.
            if (m_state.mode == DriveMode::Playing)
                m_state.mode = DriveMode::Stopped;
            if (!m_lossSeen) {
                m_lossSeen = true;
                const bool young = std::chrono::steady_clock::now() - m_linkStart < kYoungDeath;
                m_youngDeaths = young ? m_youngDeaths + 1 : 0;
            }
            if (restart == Restart::Never)
                return 0;
            // Over a drive whose processes keep dying, the poll starts one only when it is due, and
            // tries once: each try is a process more.
            const bool sparing = restart == Restart::WhenDue && m_youngDeaths >= kYoungDeathsInARow;
            if (sparing && !IsStartDue())
                return MCIERR_DEVICE_NOT_READY;
            m_lossSeen = false;
            if (const MciError error = Connect(sparing ? 1 : kStartAttempts, restart == Restart::WhenDue))
                return error;
        }
        if (request.command == Command::Status) {
            if (const auto told = m_link->GetRestingState())
                return Learn(*told);
        }
        const auto reply = m_link->Ask(request, std::move(ended));
        return reply ? Learn(*reply) : MCIERR_DEVICE_NOT_READY;
    }

    bool IsStartDue()
    {
        const auto now = std::chrono::steady_clock::now();
        while (!m_pollStarts.empty() && now - m_pollStarts.front() >= kWhile)
            m_pollStarts.pop_front();
        if (std::ssize(m_pollStarts) >= kMostStartsInAWhile)
            return false;
        const ImageStamp stamp = StampDisc();
        if (now - m_changeStart >= kChangesForgotten ||
            (stamp == m_seenStamp && now - m_seenTime >= kSettled))
            m_changeWait = {};
        if (stamp != m_seenStamp && now - m_changeStart >= m_changeWait) {
            m_changeStart = now;
            m_changeWait = m_changeWait == decltype(m_changeWait){} ? kFirstChangeWait : 2 * m_changeWait;
            return true;
        }
        const auto wait = m_youngDeaths == kYoungDeathsInARow ? kFirstStartWait : kLaterStartWait;
        return now - m_linkStart >= wait;
    }

    // A drive of the machine has nothing to stamp.
    ImageStamp StampDisc() const
    {
        return m_dataPath.empty() ? ImageStamp{} : StampImage(m_path, m_dataPath);
    }

    MciError Learn(const Report& reply)
    {
        // A process that replaces a dead one has the same disc until it has looked.
        if (reply.mode == DriveMode::Looking)
            return reply.error;
        // The image as a living process has seen it, which later processes need not be started for.
        if (!m_looked || reply.toc != m_state.toc) {
            m_looked = true;
            m_seenStamp = StampDisc();
            m_seenTime = std::chrono::steady_clock::now();
        }
        if (m_toldPresent && reply.toc != m_state.toc)
            m_owesAbsence = true;
        m_state = reply;
        return reply.error;
    }

    // However quickly one disc follows another, a caller that polls finds the drive empty in between.
    bool TellPresence()
    {
        m_toldPresent = !std::exchange(m_owesAbsence, false) && m_state.toc.HasDisc();
        return m_toldPresent;
    }

    // A drive whose process is lost, and not yet replaced, is not ready, though it keeps its disc.
    MciMode GetMode() const
    {
        if (m_state.mode == DriveMode::TrayOpen)
            return MCI_MODE_OPEN;
        if (m_link->IsLost())
            return MCI_MODE_NOT_READY;
        if (m_state.mode == DriveMode::Playing)
            return MCI_MODE_PLAY;
        return m_state.toc.HasDisc() ? MCI_MODE_STOP : MCI_MODE_NOT_READY;
    }

    const std::string m_path;
    const bool m_isImage;
    // An image's data file; empty for a drive of the machine.
    const std::string m_dataPath;
    std::unique_ptr<DriveLink> m_link;
    std::chrono::steady_clock::time_point m_linkStart;
    // When the poll started the processes of the last while, the first first.
    std::deque<std::chrono::steady_clock::time_point> m_pollStarts;
    // When the poll last started a process for a change of the image, and how long it waits after that
    // before it starts another for a change.
    std::chrono::steady_clock::time_point m_changeStart;
    std::chrono::seconds m_changeWait{};
    // The image as the last process that looked at it found it, and whether the present one has.
    ImageStamp m_seenStamp;
    std::chrono::steady_clock::time_point m_seenTime;
    bool m_looked = false;
    bool m_lossSeen = false;
    // How many of the last processes died young, one after another.
    int m_youngDeaths = 0;
    Report m_state;
    bool m_toldPresent = false;
    bool m_owesAbsence = false;
};

} // namespace
} // namespace cdaudio

extern "C" void OPENDEVICE(const std::string& element, mci::Opened& result)
{
    const std::vector<std::string> drives = cdrom::ListDrives();
    const int drive = ParseInt(element).value_or(0);
    if (drive < 0 || drive >= std::ssize(drives)) {
        result.error = MCIERR_INVALID_DEVICE_NAME;
        return;
    }
    auto device = std::make_unique<cdaudio::CdDevice>(drives[drive]);
    result.error = device->Connect();
    if (!result.error)
        result.device = std::move(device);
}
