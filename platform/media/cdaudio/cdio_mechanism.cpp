#include "platform/base/unique_fd.h"
#include "platform/media/cd_drives.h"
#include "platform/media/cdaudio/mechanism.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace cdaudio {
namespace {

using CdioHandle = std::unique_ptr<CdIo_t, decltype([](CdIo_t* handle) { cdio_destroy(handle); })>;

// The lead-out, lead-in and pause between a disc's music and a later session of data.
constexpr Sector kSessionGap = 11400;

Toc ReadToc(CdIo_t* disc)
{
    const int first = cdio_get_first_track_num(disc);
    const int count = cdio_get_num_tracks(disc);
    if (first < 1 || count < 1 || first + count - 1 > kMaxTracks)
        return {};
    lsn_t lastSession = 0;
    if (cdio_get_last_session(disc, &lastSession) != DRIVER_OP_SUCCESS)
        lastSession = 0;

    Toc toc{count};
    Sector end = cdio_get_track_lsn(disc, CDIO_CDROM_LEADOUT_TRACK);
    for (int index = count - 1; index >= 0; --index) {
        const auto number = static_cast<track_t>(first + index);
        const Sector start = cdio_get_track_lsn(disc, number);
        const bool isAudio = cdio_get_track_format(disc, number) == TRACK_FORMAT_AUDIO;
        toc.tracks[index] = {{start, end}, isAudio};
        end = !isAudio && start == lastSession ? start - kSessionGap : start;
    }
    return toc.IsSound() ? toc : Toc{};
}

// Reads devices and images alike.
class CdioMechanism : public Mechanism {
public:
    CdioMechanism(std::string path, driver_id_t driver) : m_path(std::move(path)), m_driver(driver) {}

    Contents Look() override
    {
        const bool trayOpen = IsTrayOpen();
        const bool holdsDisc = !trayOpen && cdrom::HoldsDisc(m_path);
        const bool changed = HasChanged();
        if (!holdsDisc || (changed && m_toc.HasDisc()))
            Unload();
        else if (changed || !m_loaded)
            Load();
        return {trayOpen, m_toc};
    }

    bool Read(Sector start, std::span<std::byte> sound) override
    {
        const auto count = static_cast<std::uint32_t>(sound.size() / kSectorBytes);
        return m_disc &&
               cdio_read_audio_sectors(m_disc.get(), sound.data(), start, count) == DRIVER_OP_SUCCESS;
    }

protected:
    virtual bool IsTrayOpen() = 0;
    // Whether another disc may have come since the last call.
    virtual bool HasChanged() = 0;

    void Unload()
    {
        m_disc.reset();
        m_toc = {};
        m_loaded = false;
    }

    const std::string m_path;
    CdioHandle m_disc;

private:
    void Load()
    {
        m_disc.reset(cdio_open(m_path.c_str(), m_driver));
        m_toc = m_disc ? ReadToc(m_disc.get()) : Toc{};
        m_loaded = true;
    }

    const driver_id_t m_driver;
    Toc m_toc;
    // Also true of a disc that could not be read, which is not tried again until it changes.
    bool m_loaded = false;
};

class ImageMechanism : public CdioMechanism {
public:
    explicit ImageMechanism(const std::string& path) : CdioMechanism(path, DRIVER_BINCUE) {}

    void MoveTray(bool open) override { m_trayOpen = open; }

private:
    using FileStamp = std::tuple<ino_t, off_t, time_t, long>;

    static FileStamp Stamp(const std::string& path)
    {
        struct stat file {};
        stat(path.c_str(), &file);
        return {file.st_ino, file.st_size, file.st_mtim.tv_sec, file.st_mtim.tv_nsec};
    }

    bool IsTrayOpen() override { return m_trayOpen; }

    bool HasChanged() override
    {
        const std::pair stamps{Stamp(m_path), Stamp(cdrom::GetImageDataFile(m_path))};
        return std::exchange(m_stamps, stamps) != stamps;
    }

    bool m_trayOpen = false;
    std::pair<FileStamp, FileStamp> m_stamps;
};

class DeviceMechanism : public CdioMechanism {
public:
    explicit DeviceMechanism(const std::string& path) : CdioMechanism(path, DRIVER_DEVICE) {}

    void MoveTray(bool open) override
    {
        // The system opens no tray while the device is open elsewhere.
        Unload();
        if (open)
            cdio_eject_media_drive(m_path.c_str());
        else
            cdio_close_tray(m_path.c_str(), nullptr);
    }

private:
    bool IsTrayOpen() override
    {
        const UniqueFd device(open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        return device && ioctl(device.Get(), CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_TRAY_OPEN;
    }

    // A device that failed to open may only have been spinning up.
    bool HasChanged() override { return !m_disc || cdio_get_media_changed(m_disc.get()) == 1; }
};

} // namespace

std::unique_ptr<Mechanism> OpenMechanism(const std::string& path)
{
    // The library's own handler ends the process at the first error.
    cdio_log_set_handler([](cdio_log_level_t, const char*) {});
    if (cdrom::IsImage(path))
        return std::make_unique<ImageMechanism>(path);
    return std::make_unique<DeviceMechanism>(path);
}

} // namespace cdaudio
