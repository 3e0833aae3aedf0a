// A disc image is read as it lies: its sheet says where the tracks begin in the one data file, and
// the sound is read straight from that file. Nothing is copied or linked anywhere else.

#include "platform/media/cd_drives.h"
#include "platform/media/cdaudio/disc_mechanism.h"
#include "platform/media/cdaudio/image_stamp.h"
#include "platform/media/cue_sheet.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <sys/inotify.h>
#include <sys/stat.h>

namespace cdaudio {
namespace {

namespace fs = std::filesystem;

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

// What keeps a file that was examined a moment ago from being opened now: one that has gone since
// is `missing`, and the next look tells of it.
MciError FaultOfOpening(MciError missing, MciError unreadable)
{
    return cdrom::IsMissingFile(errno) ? missing : unreadable;
}

class ImageMechanism : public DiscMechanism {
public:
    explicit ImageMechanism(const std::string& path)
        : DiscMechanism(path), m_dataPath(cdrom::GetImageDataFile(path)),
          m_changes(WatchFolders({path, m_dataPath}))
    {
    }

    void MoveTray(bool open) override { m_trayOpen = open; }
    int GetChangeSignal() const override { return m_changes.Get(); }

    std::optional<std::chrono::milliseconds> GetLookPatience() const override
    {
        return m_changes ? std::nullopt : Mechanism::GetLookPatience();
    }

    bool Read(Sector start, std::span<std::byte> sound) override
    {
        const off_t offset = static_cast<off_t>(start) * static_cast<off_t>(kSectorBytes);
        return m_data && pread(m_data.Get(), sound.data(), sound.size(), offset) == std::ssize(sound);
    }

private:
    bool IsTrayOpen() override { return m_trayOpen; }
    MciError Examine() override { return cdrom::CheckImage(m_path); }

    bool HasChanged() override
    {
        DrainSignal(m_changes);
        const ImageStamp stamps = StampImage(m_path, m_dataPath);
        return std::exchange(m_stamps, stamps) != stamps;
    }

    // The files are opened anew, and what is read is what was opened, whatever their names lead to
    // by then.
    Contents OpenDisc() override
    {
        const UniqueFd sheetFile = cdrom::OpenImageFile(m_path);
        if (!sheetFile)
            return {.fault = FaultOfOpening(0, MCIERR_IMAGE_SHEET_UNREADABLE)};
        const cdrom::CueSheet sheet = cdrom::ReadCueSheet(sheetFile, m_path);
        if (sheet.fault)
            return {.fault = sheet.fault};
        UniqueFd data = cdrom::OpenImageFile(m_dataPath);
        struct stat file {};
        if (!data || fstat(data.Get(), &file) != 0)
            return {.fault = FaultOfOpening(MCIERR_IMAGE_NO_DATA, MCIERR_IMAGE_DATA_UNREADABLE)};

        std::vector<TrackStart> starts;
        for (const cdrom::SheetTrack& track : sheet.tracks)
            starts.push_back({track.start, track.isAudio});
        const auto dataEnd = static_cast<Sector>(std::min<off_t>(
            file.st_size / static_cast<off_t>(kSectorBytes), std::numeric_limits<Sector>::max()));
        const Contents contents = LayOutTracks(sheet.firstTrack, starts, dataEnd);
        if (contents.toc.HasDisc())
            m_data = std::move(data);
        return contents;
    }

    void CloseDisc() override { m_data.Reset(); }

    const std::string m_dataPath;
    const UniqueFd m_changes;
    UniqueFd m_data;
    bool m_trayOpen = false;
    ImageStamp m_stamps;
};

} // namespace

std::unique_ptr<Mechanism> OpenImageMechanism(const std::string& path)
{
    return std::make_unique<ImageMechanism>(path);
}

} // namespace cdaudio
