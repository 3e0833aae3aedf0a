/*
 * Settles which SoundFont to play with: the path stored in the profile comes first, then the first
 * of the system's files that passes the header test.
 */
#include "platform/media/sequencer/sound_font.h"

#include "platform/profile/profile.h"

#include <filesystem>
#include <fstream>

namespace sequencer {
namespace {

constexpr char kProfile[] = "system.ini";
constexpr char kSection[] = "sequencer";
constexpr char kKey[] = "soundfont";

constexpr const char* kSystemSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/soundfonts/default.sf2",
};

} // namespace

std::string GetSoundFont()
{
    // Given back unchecked, so a stored path whose file has gone still wins over the system's;
    // Synth::Load tests it.
    if (std::string chosen = CProfile(kProfile).GetString(kSection, kKey); !chosen.empty())
        return chosen;
    for (const char* path : kSystemSoundFonts) {
        if (IsSoundFont(path))
            return path;
    }
    return {};
}

bool ChooseSoundFont(const std::string& path)
{
    return CProfile(kProfile).WriteString(kSection, kKey, path);
}

bool IsSoundFont(const std::string& path)
{
    if (std::error_code ignored; !std::filesystem::is_regular_file(path, ignored))
        return false;
    // RIFF, four bytes of size, then the form type. A file shorter than this leaves zeros at the
    // end and so fails.
    std::string header(12, '\0');
    std::ifstream(path, std::ios::binary).read(header.data(), std::ssize(header));
    return header.starts_with("RIFF") && header.ends_with("sfbk");
}

} // namespace sequencer
