/*
 * Makes disc images in the sandbox and finds the processes that serve them. WriteCdImage lays the
 * tracks end to end in one file and derives the sheet's index times from the bytes gathered so
 * far; NameCdDrives lists sheets by the same names.
 */
#include "tests/rig/cd_image.h"

#include "platform/base/text.h"
#include "platform/media/cdaudio/toc.h"
#include "tests/rig/sandbox.h"

#include <cmath>

using namespace cdaudio;

namespace rig {
namespace {

// Minutes, seconds and sectors: at 75 sectors a second, sector 4651 becomes 01:02:01.
std::string CueTime(Sector sector)
{
    const int second = sector / kSectorsPerSecond;
    return TwoDigits(second / 60) + ":" + TwoDigits(second % 60) + ":" +
           TwoDigits(sector % kSectorsPerSecond);
}

} // namespace

CdImage WriteCdImage(const std::string& name, const std::vector<ImageTrack>& tracks)
{
    CdImage image;
    std::string cue = "FILE \"" + name + ".bin\" BINARY\n";
    std::string bin;
    for (const ImageTrack& track : tracks) {
        const int number = static_cast<int>(image.tracks.size()) + 1;
        cue += "  TRACK " + TwoDigits(number) + (track.isAudio ? " AUDIO\n" : " MODE1/2352\n");
        // Taken before the track's own sound is appended, so the first starts at 00:00:00. A
        // length that is not whole sectors would be rounded down here.
        cue += "    INDEX 01 " + CueTime(static_cast<Sector>(bin.size() / kSectorBytes)) + "\n";
        const std::chrono::milliseconds length{std::lround(track.seconds * 1000)};
        bin += ToBytes(image.tracks.emplace_back(Noise(std::hash<std::string>{}(name) + number, length)));
    }
    image.binPath = WriteFile(name + ".bin", bin);
    image.cuePath = Sandbox() / (name + ".cue");
    // A drive that is watching must not see half a sheet.
    std::filesystem::rename(WriteFile(name + ".new", cue), image.cuePath);
    return image;
}

void NameCdDrives(const std::vector<std::string>& names)
{
    // The empty key keeps the machine's own drives out of a list without names.
    std::string profile = "[cdrom]\ndrive26=\n";
    for (std::size_t index = 0; index < names.size(); ++index)
        profile += "drive" + std::to_string(index + 1) + "=" + (Sandbox() / names[index]).string() + ".cue\n";
    WriteSettings("system.ini", profile);
}

std::vector<int> FindDriveProcesses()
{
    // /proc separates arguments with a null character, so this matches the program name followed
    // by an argument that starts with the sandbox's path.
    const std::string wanted = std::string("qvcddrive") + '\0' + Sandbox().string();
    std::vector<int> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto id = ParseInt(entry.path().filename().string());
        if (id && ReadFile(entry.path() / "cmdline").find(wanted) != std::string::npos)
            ids.push_back(*id);
    }
    return ids;
}

} // namespace rig
