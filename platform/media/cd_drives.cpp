#include "platform/media/cd_drives.h"

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/base/unique_fd.h"
#include "platform/media/cue_sheet.h"
#include "platform/profile/profile.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <iterator>
#include <linux/cdrom.h>
#include <map>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>

namespace fs = std::filesystem;

namespace cdrom {
namespace {

constexpr std::chrono::milliseconds kDevicePatience{50};

// Nothing when no key names a drive; a key left empty says that there is none.
std::optional<std::vector<std::string>> ListNamedDrives()
{
    const CProfile profile("system.ini");
    std::optional<std::vector<std::string>> drives;
    for (int number = 1; number <= kMaxDrives; ++number) {
        const auto path = profile.Find("cdrom", "drive" + std::to_string(number));
        if (path && !drives)
            drives.emplace();
        if (path && !path->empty())
            drives->push_back(fs::path(GetSettingsFolder()) / *path);
    }
    return drives;
}

std::vector<std::string> ListMachineDrives()
{
    std::vector<std::string> drives;
    for (int number = 0; number < kMaxDrives; ++number) {
        if (std::string path = "/dev/sr" + std::to_string(number); access(path.c_str(), F_OK) == 0)
            drives.push_back(std::move(path));
    }
    return drives;
}

// A stuck device holds up only the thread that asks it, and is not asked again meanwhile.
bool AskDevice(const std::string& path)
{
    static std::map<std::string, std::future<bool>> answers;
    std::future<bool>& answer = answers[path];
    if (!answer.valid()) {
        std::packaged_task<bool()> question([path] { return HoldsDisc(path); });
        answer = question.get_future();
        std::thread(std::move(question)).detach();
    }
    return answer.wait_for(kDevicePatience) == std::future_status::ready && answer.get();
}

// What tells one version of a file from another without reading it. A rewrite that keeps the size
// and sets the time back still changes the change time.
using FileStamp = std::tuple<dev_t, ino_t, off_t, time_t, long, time_t, long>;

FileStamp StampOf(const struct stat& file)
{
    return {file.st_dev,          file.st_ino,         file.st_size,        file.st_mtim.tv_sec,
            file.st_mtim.tv_nsec, file.st_ctim.tv_sec, file.st_ctim.tv_nsec};
}

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat file {};
    if (stat(path.c_str(), &file) != 0)
        return std::nullopt;
    return StampOf(file);
}

// A folder, and how it was before it was looked into.
using Stamped = std::pair<std::string, std::optional<FileStamp>>;

std::vector<Stamped> StampFolders(const std::vector<std::string>& folders)
{
    std::vector<Stamped> stamped;
    stamped.reserve(folders.size());
    for (const std::string& folder : folders)
        stamped.emplace_back(folder, StampOf(folder));
    return stamped;
}

// What was found of a sheet, and what it was found from: the sheet, and the folders whose files told
// whether its names are of one file.
struct SheetVerdict {
    FileStamp sheet;
    std::vector<Stamped> folders;
    // Whether the folders that were stamped are those that the reading looked into, and so all that
    // the verdict was found from.
    bool settled = true;
    MciError verdict = 0;

    bool Holds(const FileStamp& now) const
    {
        return settled && sheet == now && std::ranges::all_of(folders, [](const auto& folder) {
                   return StampOf(folder.first) == folder.second;
               });
    }
};

// A player with no drive open looks into it every few hundred milliseconds, and a sheet is read again
// only when its file, or a folder that its names were looked for in, has changed since.
MciError ReadSeveralFiles(const std::string& path, const UniqueFd& file)
{
    static std::mutex mutex;
    static std::map<std::string, SheetVerdict> verdicts;
    struct stat opened {};
    if (fstat(file.Get(), &opened) != 0)
        return MCIERR_IMAGE_SHEET_UNREADABLE;
    const FileStamp stamp = StampOf(opened);
    const std::lock_guard lock(mutex);
    const auto known = verdicts.find(path);
    if (known != verdicts.end() && known->second.Holds(stamp))
        return known->second.verdict;
    // The folders are stamped before they are looked into, so that a change made while they are is
    // seen by the next look: those that the last reading looked into, which are nearly always those
    // of this one, and else those of this one, before it is read again.
    std::vector<std::string> searched;
    if (known != verdicts.end())
        std::ranges::transform(known->second.folders, std::back_inserter(searched), &Stamped::first);
    SheetVerdict found{.sheet = stamp, .folders = StampFolders(searched)};
    CueSheet sheet = ReadCueSheet(file, path);
    if (sheet.foldersSearched != searched) {
        searched = std::move(sheet.foldersSearched);
        found.folders = StampFolders(searched);
        if (!searched.empty()) {
            sheet = ReadCueSheet(file, path);
            found.settled = sheet.foldersSearched == searched;
        }
    }
    found.verdict = sheet.fault == MCIERR_IMAGE_SEVERAL_FILES ? MCIERR_IMAGE_SEVERAL_FILES : 0;
    verdicts.insert_or_assign(path, found);
    return found.verdict;
}

// A sheet that names a file for each track has no data of its own name either, and that is not
// what is wrong with it.
MciError CheckSheet(const std::string& path)
{
    struct stat sheet {};
    if (stat(path.c_str(), &sheet) != 0)
        return IsMissingFile(errno) ? MCIERR_CANNOT_LOAD_DRIVER : MCIERR_IMAGE_SHEET_UNREADABLE;
    if (!S_ISREG(sheet.st_mode) || access(path.c_str(), R_OK) != 0)
        return MCIERR_IMAGE_SHEET_UNREADABLE;
    const UniqueFd file = OpenImageFile(path);
    if (!file)
        return IsMissingFile(errno) ? MCIERR_CANNOT_LOAD_DRIVER : MCIERR_IMAGE_SHEET_UNREADABLE;
    return ReadSeveralFiles(path, file);
}

} // namespace

std::vector<std::string> ListDrives()
{
    const auto named = ListNamedDrives();
    return named ? *named : ListMachineDrives();
}

bool IsCdRomDrive(int drive)
{
    return drive >= 0 && drive < CountDrives();
}

int CountDrives()
{
    return static_cast<int>(ListDrives().size());
}

DiscTest TestDisc(int drive)
{
    const std::vector<std::string> drives = ListDrives();
    if (drive < 0 || drive >= std::ssize(drives))
        return {};
    const std::string& path = drives[drive];
    if (!IsImage(path))
        return {.holdsDisc = AskDevice(path)};
    const MciError verdict = CheckImage(path);
    return {.holdsDisc = verdict == 0,
            .isImage = true,
            .fault = verdict == MCIERR_CANNOT_LOAD_DRIVER ? 0 : verdict};
}

bool IsDiscInDrive(int drive)
{
    return TestDisc(drive).holdsDisc;
}

bool IsImage(const std::string& path)
{
    return EqualsIgnoreCase(GetFileExtension(path), "cue");
}

std::string GetImageDataFile(const std::string& path)
{
    return fs::path(path).replace_extension(path.ends_with("CUE") ? "BIN" : "bin");
}

MciError CheckImage(const std::string& path)
{
    if (const MciError fault = CheckSheet(path))
        return fault;
    const std::string data = GetImageDataFile(path);
    struct stat file {};
    if (stat(data.c_str(), &file) != 0)
        return IsMissingFile(errno) ? MCIERR_IMAGE_NO_DATA : MCIERR_IMAGE_DATA_UNREADABLE;
    if (!S_ISREG(file.st_mode) || access(data.c_str(), R_OK) != 0)
        return MCIERR_IMAGE_DATA_UNREADABLE;
    return 0;
}

UniqueFd OpenImageFile(const std::string& path)
{
    UniqueFd file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file && (fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode))) {
        file.Reset();
        errno = EINVAL;
    }
    return file;
}

bool IsMissingFile(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

bool HoldsDisc(const std::string& path)
{
    if (IsImage(path))
        return CheckImage(path) == 0;
    const UniqueFd device(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return device && ioctl(device.Get(), CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_DISC_OK;
}

} // namespace cdrom
