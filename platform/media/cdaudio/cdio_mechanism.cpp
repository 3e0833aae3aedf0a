/*
 * Chooses how a drive's disc is reached: a .cue path goes to the image mechanism, anything else to
 * one that drives a real device through libcdio. That one keeps two resources: a kernel event
 * socket, which hints that a disc may have changed, and the libcdio handle, which is null while no
 * disc is open. Reading sound needs the handle, while the tray and the drive's status are reached
 * by path.
 */
#include "platform/base/releaser.h"
#include "platform/base/unique_fd.h"
#include "platform/media/cd_drives.h"
#include "platform/media/cdaudio/disc_mechanism.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <linux/netlink.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <vector>

namespace cdaudio {
namespace {

using CdioHandle = Owned<CdIo_t, cdio_destroy>;

// Tells of the system's device events, among them a disc that was inserted or ejected.
UniqueFd ListenForDeviceEvents()
{
    UniqueFd events(socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT));
    sockaddr_nl kernel{.nl_family = AF_NETLINK, .nl_groups = 1};
    if (!events || bind(events.Get(), reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) != 0)
        return {};
    return events;
}

// Track numbers run on from the disc's first, which need not be 1: with first 3 and two tracks, 3
// and 4 are asked for. The lead-out's sector is passed along as the end of the last track.
Contents ReadToc(CdIo_t* disc)
{
    const int first = cdio_get_first_track_num(disc);
    const int named = cdio_get_num_tracks(disc);
    if (named > kMaxTracks)
        return {.fault = MCIERR_IMAGE_DAMAGED};
    std::vector<TrackStart> starts;
    for (int index = 0; index < named; ++index) {
        const auto number = static_cast<track_t>(first + index);
        starts.push_back(
            {cdio_get_track_lsn(disc, number), cdio_get_track_format(disc, number) == TRACK_FORMAT_AUDIO});
    }
    lsn_t lastSession = 0;
    // A failed query does not spoil the table; the last session then counts as starting at sector
    // 0.
    if (cdio_get_last_session(disc, &lastSession) != DRIVER_OP_SUCCESS)
        lastSession = 0;
    return LayOutTracks(first, starts, cdio_get_track_lsn(disc, CDIO_CDROM_LEADOUT_TRACK), lastSession);
}

class DeviceMechanism : public DiscMechanism {
public:
    explicit DeviceMechanism(const std::string& path)
        : DiscMechanism(path), m_changes(ListenForDeviceEvents())
    {
    }

    int GetChangeSignal() const override { return m_changes.Get(); }

    // The system tells of a disc only where it is set to watch its drives.
    std::optional<std::chrono::milliseconds> GetLookPatience() const override
    {
        return m_changes ? std::chrono::seconds(2) : Mechanism::GetLookPatience();
    }

    void MoveTray(bool open) override
    {
        // The system opens no tray while the device is open elsewhere.
        Unload();
        if (open)
            cdio_eject_media_drive(m_path.c_str());
        else
            cdio_close_tray(m_path.c_str(), nullptr);
    }

    bool Read(Sector start, std::span<std::byte> sound) override
    {
        // Only whole sectors are read: room for two and a half asks for two.
        const auto count = static_cast<std::uint32_t>(sound.size() / kSectorBytes);
        return m_disc &&
               cdio_read_audio_sectors(m_disc.get(), sound.data(), start, count) == DRIVER_OP_SUCCESS;
    }

private:
    bool IsTrayOpen() override
    {
        // O_NONBLOCK lets the device open even with no disc in it, which an open tray implies.
        const UniqueFd device(open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        return device && ioctl(device.Get(), CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_TRAY_OPEN;
    }

    MciError Examine() override { return cdrom::HoldsDisc(m_path) ? 0 : MCIERR_CANNOT_LOAD_DRIVER; }
    // A device that failed to open may only have been spinning up.
    bool HasChanged() override
    {
        // Drained before the drive is asked, so an event that comes during the question still
        // signals afterwards. An error from libcdio is not 1 and counts as no change.
        DrainSignal(m_changes);
        return !m_disc || cdio_get_media_changed(m_disc.get()) == 1;
    }

    Contents OpenDisc() override
    {
        // When opening fails the handle stays null, so HasChanged goes on returning true and Read
        // returns false.
        m_disc.reset(cdio_open(m_path.c_str(), DRIVER_DEVICE));
        return m_disc ? ReadToc(m_disc.get()) : Contents{};
    }

    void CloseDisc() override { m_disc.reset(); }
    MciError Explain(MciError) override { return 0; }

    const UniqueFd m_changes;
    CdioHandle m_disc;
};

} // namespace

std::unique_ptr<Mechanism> OpenMechanism(const std::string& path)
{
    if (cdrom::IsImage(path))
        return OpenImageMechanism(path);
    // The library's own handler ends the process at the first error.
    cdio_log_set_handler([](cdio_log_level_t, const char*) {});
    return std::make_unique<DeviceMechanism>(path);
}

} // namespace cdaudio
