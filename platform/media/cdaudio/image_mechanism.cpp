// A disc image is read as it lies: its sheet says where the tracks begin in the one data file, and
// the sound is read straight from that file. Nothing is copied or linked anywhere else.

#include "platform/base/text.h"
#include "platform/media/cd_drives.h"
#include "platform/media/cdaudio/disc_mechanism.h"
#include "platform/media/cdaudio/image_stamp.h"
#include "platform/media/cue_sheet.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <limits>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>

namespace cdaudio {
namespace {

namespace fs = std::filesystem;

// Room for many events, each with a name of any length.
constexpr std::size_t kEventsRead = 64 * (sizeof(inotify_event) + NAME_MAX + 1);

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

    // A folder may be busy with files that the image has nothing to do with: they are not looked at
    // again for those.
    MciError Examine() override
    {
        if (std::exchange(m_unexamined, !m_changes))
            m_verdict = cdrom::CheckImage(m_path);
        return m_verdict;
    }

    bool HasChanged() override
    {
        m_unexamined = TakeEvents() || m_unexamined;
        const ImageStamp stamps = StampImage(m_path, m_dataPath);
        if (stamps.first != m_stamps.first || m_names.empty())
            ReadNames();
        const bool changed = std::exchange(m_stamps, stamps) != stamps;
        m_unexamined = m_unexamined || changed;
        return changed;
    }

    // Whether anything has come, gone or changed since the last call that the image may be made of:
    // an entry by one of its names in any case, or a watched folder itself. Nothing else may change
    // what it is, though it changes the folder.
    bool TakeEvents()
    {
        bool concerned = false;
        alignas(inotify_event) std::array<char, kEventsRead> events;
        for (ssize_t size = 0; (size = read(m_changes.Get(), events.data(), events.size())) > 0;) {
            for (auto at = events.begin(); at < events.begin() + size;) {
                inotify_event event{};
                std::memcpy(&event, &*at, sizeof event);
                const std::string_view name(&*at + sizeof event, strnlen(&*at + sizeof event, event.len));
                concerned = concerned || (event.mask & IN_Q_OVERFLOW) || name.empty() ||
                            m_names.contains(ToUpper(name));
                at += static_cast<std::ptrdiff_t>(sizeof event + event.len);
            }
        }
        return concerned;
    }

    // The names of its files, and those of the files and folders that its sheet names: whatever they
    // lead to, the entries of other names have no part in it.
    void ReadNames()
    {
        m_names = {};
        if (const UniqueFd sheetFile = cdrom::OpenImageFile(m_path))
            m_names = cdrom::ReadNamedEntries(sheetFile);
        for (const fs::path file : {m_path, m_dataPath}) {
            std::error_code ignored;
            m_names.insert(ToUpper(file.filename().string()));
            m_names.insert(ToUpper(fs::weakly_canonical(file, ignored).filename().string()));
        }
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
    std::set<std::string> m_names;
    // Whether something that the image may be made of has changed since it was last examined, or
    // nothing would tell.
    bool m_unexamined = true;
    MciError m_verdict = 0;
};

} // namespace

std::unique_ptr<Mechanism> OpenImageMechanism(const std::string& path)
{
    return std::make_unique<ImageMechanism>(path);
}

} // namespace cdaudio
