#include "platform/base/releaser.h"
#include "platform/base/unique_fd.h"
#include "platform/media/cd_drives.h"
#include "platform/media/cdaudio/mechanism.h"

#include <array>
#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <fcntl.h>
#include <filesystem>
#include <linux/cdrom.h>
#include <linux/netlink.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace cdaudio {
namespace {

namespace fs = std::filesystem;

using CdioHandle = Owned<CdIo_t, cdio_destroy>;

// The lead-out, lead-in and pause between a disc's music and a later session of data.
constexpr Sector kSessionGap = 11400;

// Tells of whatever comes and goes in the folders of these files, and of those that their links lead
// to: an image has no tray to watch.
UniqueFd WatchFolders(const std::vector<std::string>& files)
{
    constexpr std::uint32_t kChanges =
        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB;
    UniqueFd watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    for (const fs::path file : files) {
        std::error_code ignored;
        for (const auto& place : {file, fs::weakly_canonical(file, ignored)}) {
            if (place.empty())
                continue;
            const fs::path folder = place.has_parent_path() ? place.parent_path() : ".";
            if (inotify_add_watch(watch.Get(), folder.c_str(), kChanges) < 0)
                return {};
        }
    }
    return watch;
}

// Tells of the system's device events, among them a disc that was inserted or ejected.
UniqueFd ListenForDeviceEvents()
{
    UniqueFd events(socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT));
    sockaddr_nl kernel{.nl_family = AF_NETLINK, .nl_groups = 1};
    if (!events || bind(events.Get(), reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) != 0)
        return {};
    return events;
}

// A signal only says that something may have changed, so what it holds is dropped unread.
void DrainSignal(const UniqueFd& signal)
{
    std::array<char, 8192> discarded;
    while (signal && read(signal.Get(), discarded.data(), discarded.size()) > 0) {
    }
}

// Tracks that begin after the end of the disc's data are dropped, and the track in which the data
// ends ends there. An image may be shorter than its sheet says.
Contents ReadToc(CdIo_t* disc)
{
    const int first = cdio_get_first_track_num(disc);
    const int named = cdio_get_num_tracks(disc);
    if (named == 0)
        return {.fault = MCIERR_IMAGE_NO_TRACK};
    if (first < 1 || named < 1 || first + named - 1 > kMaxTracks)
        return {.fault = MCIERR_IMAGE_DAMAGED};
    lsn_t lastSession = 0;
    if (cdio_get_last_session(disc, &lastSession) != DRIVER_OP_SUCCESS)
        lastSession = 0;

    const Sector dataEnd = cdio_get_track_lsn(disc, CDIO_CDROM_LEADOUT_TRACK);
    const auto startsInData = [&](int index) {
        return cdio_get_track_lsn(disc, static_cast<track_t>(first + index)) < dataEnd;
    };
    int count = 0;
    while (count < named && startsInData(count))
        ++count;
    for (int index = count; index < named; ++index) {
        if (startsInData(index))
            return {.fault = MCIERR_IMAGE_DAMAGED};
    }
    if (count == 0)
        return {.fault = MCIERR_IMAGE_TOO_SHORT};

    Toc toc{count};
    Sector end = dataEnd;
    for (int index = count - 1; index >= 0; --index) {
        const auto number = static_cast<track_t>(first + index);
        const Sector start = cdio_get_track_lsn(disc, number);
        const bool isAudio = cdio_get_track_format(disc, number) == TRACK_FORMAT_AUDIO;
        toc.tracks[index] = {{start, end}, isAudio};
        end = !isAudio && start == lastSession ? start - kSessionGap : start;
    }
    return toc.IsSound() ? Contents{.toc = toc} : Contents{.fault = MCIERR_IMAGE_DAMAGED};
}

// Reads devices and images alike.
class CdioMechanism : public Mechanism {
public:
    explicit CdioMechanism(std::string path) : m_path(std::move(path)) {}

    Contents Look() override
    {
        const bool trayOpen = IsTrayOpen();
        const MciError absence = trayOpen ? MCIERR_CANNOT_LOAD_DRIVER : Examine();
        const bool changed = HasChanged();
        if (absence || (changed && m_contents.toc.HasDisc()))
            Unload(absence == MCIERR_CANNOT_LOAD_DRIVER ? 0 : absence);
        else if (changed || !m_loaded)
            Load();
        return {trayOpen, m_contents.toc, m_contents.fault};
    }

    bool Read(Sector start, std::span<std::byte> sound) override
    {
        const auto count = static_cast<std::uint32_t>(sound.size() / kSectorBytes);
        return m_disc &&
               cdio_read_audio_sectors(m_disc.get(), sound.data(), start, count) == DRIVER_OP_SUCCESS;
    }

protected:
    virtual bool IsTrayOpen() = 0;
    // 0 when there may be a disc to read, MCIERR_CANNOT_LOAD_DRIVER when there is none, or what is
    // wrong with it.
    virtual MciError Examine() = 0;
    // Whether another disc may have come since the last call.
    virtual bool HasChanged() = 0;
    virtual CdioHandle OpenDisc() = 0;
    // Only an image tells why it is no disc.
    virtual MciError Explain(MciError fault) { return fault; }

    void Unload(MciError fault = 0)
    {
        m_disc.reset();
        m_contents = {.fault = Explain(fault)};
        m_loaded = false;
    }

    const std::string m_path;
    CdioHandle m_disc;

private:
    void Load()
    {
        m_disc = OpenDisc();
        m_contents = m_disc ? ReadToc(m_disc.get()) : Contents{.fault = MCIERR_IMAGE_DAMAGED};
        m_contents.fault = Explain(m_contents.fault);
        m_loaded = true;
    }

    Contents m_contents;
    // Also true of a disc that could not be read, which is not tried again until it changes.
    bool m_loaded = false;
};

class ImageMechanism : public CdioMechanism {
public:
    explicit ImageMechanism(const std::string& path)
        : CdioMechanism(path), m_changes(WatchFolders({path, cdrom::GetImageDataFile(path)}))
    {
    }

    void MoveTray(bool open) override { m_trayOpen = open; }
    int GetChangeSignal() const override { return m_changes.Get(); }

    std::optional<std::chrono::milliseconds> GetLookPatience() const override
    {
        return m_changes ? std::nullopt : Mechanism::GetLookPatience();
    }

private:
    using FileStamp = std::tuple<ino_t, off_t, time_t, long>;

    static FileStamp Stamp(const std::string& path)
    {
        struct stat file {};
        stat(path.c_str(), &file);
        return {file.st_ino, file.st_size, file.st_mtim.tv_sec, file.st_mtim.tv_nsec};
    }

    // A file that is no longer what was examined is not read.
    static UniqueFd OpenFile(const std::string& path)
    {
        UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {};
        if (file && (fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)))
            file.Reset();
        return file;
    }

    bool IsTrayOpen() override { return m_trayOpen; }
    MciError Examine() override { return cdrom::CheckImage(m_path); }

    bool HasChanged() override
    {
        DrainSignal(m_changes);
        const std::pair stamps{Stamp(m_path), Stamp(cdrom::GetImageDataFile(m_path))};
        return std::exchange(m_stamps, stamps) != stamps;
    }

    // The library finds the data by the sheet's name itself, knows the extension in two spellings
    // only, and opens whatever a name leads to. So it is shown the very files that were examined,
    // under names of its liking, for as long as it takes to open them.
    CdioHandle OpenDisc() override
    {
        const UniqueFd sheet = OpenFile(m_path);
        const UniqueFd data = OpenFile(cdrom::GetImageDataFile(m_path));
        std::string folder = fs::temp_directory_path() / "trivane-image-XXXXXX";
        if (!sheet || !data || !mkdtemp(folder.data()))
            return {};
        const fs::path alias = fs::path(folder) / "disc.cue";
        CdioHandle disc;
        if (symlink(FdPath(sheet).c_str(), alias.c_str()) == 0 &&
            symlink(FdPath(data).c_str(), fs::path(alias).replace_extension("bin").c_str()) == 0)
            disc.reset(cdio_open(alias.c_str(), DRIVER_BINCUE));
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return disc;
    }

    static std::string FdPath(const UniqueFd& file) { return "/proc/self/fd/" + std::to_string(file.Get()); }

    const UniqueFd m_changes;
    bool m_trayOpen = false;
    std::pair<FileStamp, FileStamp> m_stamps;
};

class DeviceMechanism : public CdioMechanism {
public:
    explicit DeviceMechanism(const std::string& path)
        : CdioMechanism(path), m_changes(ListenForDeviceEvents())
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

private:
    bool IsTrayOpen() override
    {
        const UniqueFd device(open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        return device && ioctl(device.Get(), CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_TRAY_OPEN;
    }

    MciError Examine() override { return cdrom::HoldsDisc(m_path) ? 0 : MCIERR_CANNOT_LOAD_DRIVER; }
    // A device that failed to open may only have been spinning up.
    bool HasChanged() override
    {
        DrainSignal(m_changes);
        return !m_disc || cdio_get_media_changed(m_disc.get()) == 1;
    }

    CdioHandle OpenDisc() override { return CdioHandle(cdio_open(m_path.c_str(), DRIVER_DEVICE)); }
    MciError Explain(MciError) override { return 0; }

    const UniqueFd m_changes;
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
