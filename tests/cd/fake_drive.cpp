/*
 * Imitates CD drives beneath the media layer, with a device that answers from plain fields the
 * test sets and reads. FakeDrives names the drives and installs a driver that opens a device onto
 * one of them by number. The device holds just a reference, so what a play changed outlives the
 * closing of the device. No clock runs here: an accepted play leaves its position and its end
 * notice with the drive, until the test moves the one and fires the other.
 */
#include "tests/cd/fake_drive.h"

#include "platform/base/text.h"
#include "tests/rig/cd_image.h"
#include "tests/rig/sandbox.h"

#include <numeric>
#include <utility>

namespace rig {
namespace {

// Frames are dropped, so track 3 at 0:31 and 40 frames reads "3@0:31"; playedFrom keeps them.
std::string Describe(Tmsf place)
{
    return std::to_string(place.track) + "@" + std::to_string(place.minutes) + ":" + TwoDigits(place.seconds);
}

} // namespace

class FakeDrive::Device : public mci::Device {
public:
    explicit Device(FakeDrive& drive) : m_drive(drive) { drive.isOpen = true; }
    ~Device() override { m_drive.isOpen = false; }

    MciError SetTimeFormat(MciTimeFormat) override { return 0; }
    MciError Pause() override { return MCIERR_UNSUPPORTED_FUNCTION; }
    MciError Seek(std::uint32_t) override { return MCIERR_UNSUPPORTED_FUNCTION; }

    MciError SetDoor(bool open) override
    {
        m_drive.trayOpen = open;
        // Playing ends with no notice. The tracks and the position stay, so closing the tray
        // brings the same disc back.
        return Stop();
    }

    MciError Play(const mci::PlayRequest& request, mci::PlayEnded ended) override
    {
        const Tmsf from = request.from ? Tmsf::Unpack(*request.from) : m_drive.position;
        m_drive.playedFrom = from;
        // Noted before the checks below, so a refused play is listed too.
        m_drive.plays.push_back(Describe(from) + "-" +
                                (request.to ? Describe(Tmsf::Unpack(*request.to)) : ""));
        m_drive.ready = m_drive.ready || m_drive.backOnPlay;
        if (!HasDisc() || !m_drive.ready)
            return MCIERR_DEVICE_NOT_READY;
        // Only the track where the play begins is checked: a run from 1 passes over data track 2,
        // but a play from 2 is refused.
        if (m_drive.m_dataTracks.contains(from.track))
            return MCIERR_HARDWARE;
        if (m_drive.playError)
            return m_drive.playError;
        m_drive.position = from;
        // An end of 6@0:00 makes 5 the last track; without an end it is the last on the disc.
        m_drive.m_lastTrack =
            request.to ? Tmsf::Unpack(*request.to).track - 1 : static_cast<int>(m_drive.m_lengths.size());
        m_drive.playing = true;
        m_drive.m_ended = std::move(ended);
        return 0;
    }

    MciError Stop() override
    {
        m_drive.playing = false;
        return 0;
    }

    mci::Answer Status(MciStatusItem item, int track) override
    {
        const int count = static_cast<int>(m_drive.m_lengths.size());
        if (item == MCI_STATUS_MODE) {
            if (m_drive.trayOpen)
                return {0, MCI_MODE_OPEN};
            if (!m_drive.ready)
                return {0, MCI_MODE_NOT_READY};
            return {0, m_drive.playing ? MCI_MODE_PLAY : MCI_MODE_STOP};
        }
        if (item == MCI_STATUS_MEDIA_PRESENT)
            return {HasDisc() ? 0 : m_drive.fault, HasDisc()};
        // A drive that is not measurable refuses lengths alone, and still tells its number of
        // tracks and its position.
        if (!HasDisc() || track > count || (item == MCI_STATUS_LENGTH && !m_drive.measurable))
            return {MCIERR_DEVICE_NOT_READY};
        if (item == MCI_STATUS_NUMBER_OF_TRACKS)
            return {0, static_cast<std::uint32_t>(count)};
        return {0, item == MCI_STATUS_LENGTH ? m_drive.GetLength(track).Pack() : m_drive.position.Pack()};
    }

private:
    bool HasDisc() const { return !m_drive.trayOpen && !m_drive.m_lengths.empty(); }

    FakeDrive& m_drive;
};

void FakeDrive::Insert(std::vector<int> lengths, std::set<int> dataTracks)
{
    m_lengths = std::move(lengths);
    m_dataTracks = std::move(dataTracks);
    WriteFile(m_name + ".bin", "");
    WriteFile(m_name + ".cue", "");
}

void FakeDrive::Remove()
{
    m_lengths.clear();
    playing = false;
    std::filesystem::remove(Sandbox() / (m_name + ".cue"));
}

void FakeDrive::FinishTrack()
{
    // With 4 as the last track and 3 a data track, leaving 2 lands on 4, and leaving 4 gives 5,
    // which ends the play.
    int track = position.track + 1;
    while (m_dataTracks.contains(track))
        ++track;
    if (track <= m_lastTrack)
        position = {track};
    else
        EndPlay();
}

void FakeDrive::EndPlay(bool successful)
{
    // Cleared before the notice, so that a play begun from within it is not marked as stopped.
    playing = false;
    m_ended(successful);
}

Msf FakeDrive::GetLength(int track) const
{
    // Track 0 means the whole disc.
    const int seconds =
        track ? m_lengths.at(track - 1) : std::accumulate(m_lengths.begin(), m_lengths.end(), 0);
    return {seconds / 60, seconds % 60};
}

std::string FakeDrive::GetDiscId() const
{
    // Needs a disc: at() throws on an empty drive.
    return std::to_string(GetLength(0).Pack() + m_lengths.at(0));
}

FakeDrives::FakeDrives(int count) : m_drives(count)
{
    std::vector<std::string> names;
    for (FakeDrive& drive : m_drives)
        names.push_back(drive.m_name = "disc" + std::to_string(names.size()));
    NameCdDrives(names);
    mci::InstallDriver(mci::CdAudioDriver, [this](const std::string& element, mci::Opened& result) {
        // An element that is not a number opens the first drive.
        FakeDrive& drive = m_drives.at(ParseInt(element).value_or(0));
        result.error = drive.openError;
        if (!result.error)
            result.device = std::make_unique<FakeDrive::Device>(drive);
    });
}

FakeDrives::~FakeDrives()
{
    // The installed driver holds this object's address, so it must go before the drives do.
    mci::InstallDriver(mci::CdAudioDriver, {});
}

} // namespace rig
