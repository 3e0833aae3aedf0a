#include "platform/media/cue_sheet.h"

#include "platform/base/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace cdrom {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// What a sheet may end in besides its last line.
constexpr std::string_view kPadding{"\0 \t\r\n", 5};
// Far more than a sheet of 99 tracks with all their titles takes.
constexpr std::size_t kLongestSheet = 1 << 20;
constexpr std::size_t kReadPiece = 1 << 14;
constexpr int kLastTrackNumber = 99;
constexpr int kLastIndex = 99;
constexpr int kLastMinute = 99;
constexpr int kSecondsPerMinute = 60;
constexpr int kSectorsPerSecond = 75;

// Only audio is played; a track of any of these is data.
constexpr std::string_view kDataModes[] = {"MODE1/2048", "MODE1/2352", "MODE2/2048",
                                           "MODE2/2324", "MODE2/2336", "MODE2/2352"};
// What a sheet may say of the disc or a track beside where its tracks lie.
constexpr std::string_view kOtherKeywords[] = {
    "ARRANGER", "CATALOG",   "CDTEXTFILE", "COMPOSER", "DISC_ID", "FLAGS",      "GENRE", "ISRC",
    "MESSAGE",  "PERFORMER", "POSTGAP",    "PREGAP",   "REM",     "SONGWRITER", "TITLE", "UPC_EAN"};

bool IsOneOf(std::string_view word, std::span<const std::string_view> words)
{
    return std::ranges::find(words, word) != words.end();
}

// A line's words. A word in quotes may hold blanks.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    for (std::size_t at = line.find_first_not_of(" \t"); at != line.npos;
         at = line.find_first_not_of(" \t", at)) {
        const bool quoted = line[at] == '"';
        const std::size_t start = at + (quoted ? 1 : 0);
        const std::size_t end = line.find_first_of(quoted ? "\"" : " \t", start);
        words.push_back(line.substr(start, end == line.npos ? line.npos : end - start));
        if (end == line.npos)
            break;
        at = end + (quoted ? 1 : 0);
    }
    return words;
}

std::optional<int> ParseBetween(std::string_view text, int low, int high)
{
    const std::optional<int> number = ParseInt(text);
    return number && *number >= low && *number <= high ? number : std::nullopt;
}

// MM:SS:FF, as sectors.
std::optional<std::int32_t> ParseTime(std::string_view text)
{
    const std::size_t first = text.find(':');
    const std::size_t second = first == text.npos ? text.npos : text.find(':', first + 1);
    if (second == text.npos)
        return std::nullopt;
    const auto minutes = ParseBetween(text.substr(0, first), 0, kLastMinute);
    const auto seconds = ParseBetween(text.substr(first + 1, second - first - 1), 0, kSecondsPerMinute - 1);
    const auto frames = ParseBetween(text.substr(second + 1), 0, kSectorsPerSecond - 1);
    if (!minutes || !seconds || !frames)
        return std::nullopt;
    return (*minutes * kSecondsPerMinute + *seconds) * kSectorsPerSecond + *frames;
}

// What the names of a sheet's data files lead to. Two names of one file are given one key. A name that
// leads to one of several files that differ only in case is its own key; so is one that leads to no
// file, but for its letters' case: the system that the sheet was written on may not have told case
// apart, and nothing here tells those names apart either.
class DataFiles {
public:
    explicit DataFiles(std::optional<fs::path> folder) : m_folder(std::move(folder)) {}

    // The name as a path from the folder, in which two spellings of one name are the same.
    std::string Spell(std::string_view name) const
    {
        std::string spelled(name);
        std::ranges::replace(spelled, '\\', '/');
        fs::path path(spelled);
        if (m_folder && path.is_relative())
            path = *m_folder / path;
        return path.lexically_normal().string();
    }

    // Whether two names, as Spell gives them, lead to one file. The files are looked for only when the
    // names differ, as they seldom do.
    bool AreOneFile(const std::string& first, const std::string& second)
    {
        return first == second || Find(first) == Find(second);
    }

    std::vector<std::string> TakeFoldersSearched() { return std::move(m_folders); }

private:
    std::string Find(const std::string& name)
    {
        if (const auto known = m_found.find(name); known != m_found.end())
            return known->second;
        // A name with a NUL in it names no file of the system, which would take it to end there. Where
        // no file is looked for, names are told apart as where none is found.
        std::string key = "~" + ToUpper(name);
        if (m_folder && !name.empty() && name.find('\0') == name.npos)
            key = FindFile(name).value_or("=" + name);
        return m_found.emplace(name, std::move(key)).first->second;
    }

    static std::optional<std::string> Identify(const fs::path& path)
    {
        struct stat file {};
        if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
            return std::nullopt;
        return "#" + std::to_string(file.st_dev) + ":" + std::to_string(file.st_ino);
    }

    // The file by that name, or else the one file of its folder whose name differs from it only in case,
    // or else, where no file has the name in any case, the name in capitals.
    std::optional<std::string> FindFile(const fs::path& path)
    {
        const fs::path folder = path.has_parent_path() ? path.parent_path() : ".";
        if (std::ranges::find(m_folders, folder.string()) == m_folders.end())
            m_folders.push_back(folder.string());
        if (std::optional<std::string> file = Identify(path))
            return file;
        const std::string folded = folder.string() + "/" + ToUpper(path.filename().string());
        if (const auto known = m_folded.find(folded); known != m_folded.end())
            return known->second;
        std::optional<fs::path> match;
        int matches = 0;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end && matches < 2;
             entry.increment(error)) {
            if (EqualsIgnoreCase(entry->path().filename().string(), path.filename().string())) {
                match = entry->path();
                ++matches;
            }
        }
        std::optional<std::string> file;
        if (matches == 0)
            file = "~" + folded;
        else if (matches == 1)
            file = Identify(*match);
        return m_folded.emplace(folded, std::move(file)).first->second;
    }

    const std::optional<fs::path> m_folder;
    std::map<std::string, std::string> m_found;
    std::map<std::string, std::optional<std::string>> m_folded;
    std::vector<std::string> m_folders;
};

// Takes a sheet line by line. Each step answers 0, or what is wrong with the sheet.
class SheetParser {
public:
    explicit SheetParser(std::optional<fs::path> folder) : m_files(std::move(folder)) {}

    MciError Take(std::string_view line)
    {
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty())
            return 0;
        const std::string keyword = ToUpper(words[0]);
        if (keyword == "FILE")
            return TakeFile(words);
        if (keyword == "TRACK")
            return TakeTrack(words);
        if (keyword == "INDEX")
            return TakeIndex(words);
        return IsOneOf(keyword, kOtherKeywords) ? 0 : MCIERR_IMAGE_DAMAGED;
    }

    CueSheet Finish(MciError fault)
    {
        if (!fault && m_sheet.tracks.empty())
            fault = MCIERR_IMAGE_NO_TRACK;
        if (!fault && !m_started)
            fault = MCIERR_IMAGE_DAMAGED;
        CueSheet sheet = fault ? CueSheet{.fault = fault} : std::move(m_sheet);
        sheet.foldersSearched = m_files.TakeFoldersSearched();
        return sheet;
    }

private:
    // The data is one file, whatever its name.
    MciError TakeFile(const std::vector<std::string_view>& words)
    {
        if (words.size() < 2)
            return MCIERR_IMAGE_DAMAGED;
        std::string file = m_files.Spell(words[1]);
        if (m_file && !m_files.AreOneFile(*m_file, file))
            return MCIERR_IMAGE_SEVERAL_FILES;
        if (!m_file)
            m_file = std::move(file);
        return 0;
    }

    MciError TakeTrack(const std::vector<std::string_view>& words)
    {
        const std::optional<int> number =
            words.size() < 3 ? std::nullopt : ParseBetween(words[1], 1, kLastTrackNumber);
        const std::string mode = words.size() < 3 ? "" : ToUpper(words[2]);
        const bool isAudio = mode == "AUDIO";
        const bool known = isAudio || IsOneOf(mode, kDataModes);
        if (!number || !known || !IsStarted() || std::ssize(m_sheet.tracks) == kLastTrackNumber)
            return MCIERR_IMAGE_DAMAGED;
        if (m_sheet.tracks.empty())
            m_sheet.firstTrack = *number;
        m_sheet.tracks.push_back({.isAudio = isAudio});
        m_started = false;
        return 0;
    }

    // A track begins at its index 1; the others mark places within it, or the gap before it.
    MciError TakeIndex(const std::vector<std::string_view>& words)
    {
        const std::optional<int> index =
            words.size() < 3 ? std::nullopt : ParseBetween(words[1], 0, kLastIndex);
        const std::optional<std::int32_t> time = index ? ParseTime(words[2]) : std::nullopt;
        if (!time || m_sheet.tracks.empty())
            return MCIERR_IMAGE_DAMAGED;
        if (*index == 1 && !m_started) {
            m_sheet.tracks.back().start = *time;
            m_started = true;
        }
        return 0;
    }

    // Before the first track, and when the last has its start.
    bool IsStarted() const { return m_sheet.tracks.empty() || m_started; }

    DataFiles m_files;
    CueSheet m_sheet;
    std::optional<std::string> m_file;
    bool m_started = false;
};

CueSheet Parse(std::string_view text, std::optional<fs::path> folder)
{
    // Programs that write whole blocks pad the sheet to the end of its last one.
    text = text.substr(0, text.find_last_not_of(kPadding) + 1);
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    SheetParser parser(std::move(folder));
    for (const std::string& line : Split(text, "\r\n")) {
        if (const MciError fault = parser.Take(line))
            return parser.Finish(fault);
    }
    return parser.Finish(0);
}

} // namespace

CueSheet ParseCueSheet(std::string_view text)
{
    return Parse(text, std::nullopt);
}

CueSheet ParseCueSheet(std::string_view text, const fs::path& folder)
{
    return Parse(text, folder);
}

CueSheet ReadCueSheet(const UniqueFd& file, const std::string& path)
{
    std::string text;
    std::array<char, kReadPiece> piece;
    while (text.size() <= kLongestSheet) {
        const ssize_t count = pread(file.Get(), piece.data(), piece.size(), static_cast<off_t>(text.size()));
        if (count == 0)
            return ParseCueSheet(text, fs::path(path).has_parent_path() ? fs::path(path).parent_path() : ".");
        if (count > 0)
            text.append(piece.data(), static_cast<std::size_t>(count));
        else if (errno != EINTR)
            return {.fault = MCIERR_IMAGE_SHEET_UNREADABLE};
    }
    return {.fault = MCIERR_IMAGE_DAMAGED};
}

} // namespace cdrom
