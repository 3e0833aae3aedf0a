#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_file.h"

#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <pwd.h>
#include <set>

namespace {

std::string SystemProfile()
{
    return R"(; The devices that Trivane plays through. A line that begins with ";" is a comment.

[mci]
; The CD player enters its drives here by itself.

[cdrom]
; Up to four CD drives, each a device or the .cue file of a disc image.
; With no such key, the machine's own drives are used.
;drive1=/dev/sr0
;drive2=/home/me/Music/album.cue

[sequencer]
; The SoundFont that MIDI files are played with. Without the key, an installed one is used.
;soundfont=/home/me/Music/orchestra.sf2
)";
}

// The key's line with the first of the programs that is installed, or no line.
std::string InstalledProgramLine(const std::string& key, std::initializer_list<const char*> programs)
{
    const char* searchPath = getenv("PATH");
    for (const char* program : programs) {
        for (const std::string& folder : Split(searchPath ? searchPath : "", ":")) {
            const std::string path = JoinPath(folder, program);
            if (path.starts_with('/') && access(path.c_str(), X_OK) == 0)
                return std::string(key).append("=").append(path).append("\n");
        }
    }
    return {};
}

std::string ProgramsProfile()
{
    return "; The programs that the players start. A line that begins with \";\" is a comment.\n\n"
           "[General]\n"
           "; Mixer names the program behind \"Mixer Settings\".\n" +
           InstalledProgramLine("Mixer", {"pavucontrol", "pavucontrol-qt", "pwvucontrol", "kmix",
                                          "mate-volume-control", "qasmixer"}) +
           "; WAVEdit names the program behind \"Wave Editor\".\n" +
           InstalledProgramLine("WAVEdit", {"audacity", "tenacity", "kwave", "mhwaveedit", "ocenaudio"});
}

void WriteIfMissing(const std::string& path, std::string (*contents)())
{
    const auto isMissing = [&path] { return access(path.c_str(), F_OK) != 0; };
    if (!isMissing())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(GetFolder(path), ignored);
    if (const ini::WriteLock lock(path); isMissing())
        lock.Replace(contents());
}

std::string GetConfigHome()
{
    if (const char* folder = getenv("XDG_CONFIG_HOME"); folder && folder[0] == '/')
        return folder;
    if (const char* home = getenv("HOME"); home && home[0] == '/')
        return JoinPath(home, ".config");
    const passwd* user = getpwuid(getuid());
    return JoinPath(user ? user->pw_dir : "/", ".config");
}

// Nothing reads a draft, and the next write of its file replaces it. One of a file that is seldom
// written would stay for long without this.
void RemoveDeadDraftsOnce(const std::string& folder)
{
    static std::mutex mutex;
    static auto& swept = *new std::set<std::string>;
    const std::lock_guard guard(mutex);
    if (swept.insert(folder).second)
        ini::RemoveDeadDrafts(folder);
}

} // namespace

std::string GetSettingsFolder()
{
    std::string folder = JoinPath(GetConfigHome(), "trivane");
    WriteIfMissing(JoinPath(folder, "system.ini"), SystemProfile);
    WriteIfMissing(JoinPath(folder, "kdwin.ini"), ProgramsProfile);
    RemoveDeadDraftsOnce(folder);
    return folder;
}
