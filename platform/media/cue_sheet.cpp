#include "platform/media/cue_sheet.h"

#include "platform/base/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace cdrom {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// What a sheet may end in besides its last line: blanks, NULs and the end-of-file mark of old systems.
constexpr std::string_view kPadding{"\0 \t\r\n\x1A", 6};
// What programs pad a sheet with, up to the end of a block; a tagger may add lines after it.
constexpr std::string_view kPaddingMarks{"\0\x1A", 2};
constexpr std::string_view kPaddingOrBlanks{"\0\x1A \t", 4};
constexpr std::string_view kBlanks = " \t";
// The lines that say where the tracks are.
constexpr std::string_view kTrackKeywords[] = {"FILE", "TRACK", "INDEX"};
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

// What the names of a sheet's data files lead to. The system that a sheet was written on may not have
// told case apart, so each part of a name leads to the one entry of its folder that differs from it
// only in case, where there is no entry of its own spelling.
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
    // names differ, as they seldom do. Names of which one leads to no file, or to none that could be
    // looked for, are told apart by all but their case: nothing here tells them apart further.
    bool AreOneFile(const std::string& first, const std::string& second)
    {
        if (first == second)
            return true;
        const Lead one = Find(first);
        const Lead other = Find(second);
        if (one.ofSeveral || other.ofSeveral)
            return false;
        if (one.file && other.file)
            return *one.file == *other.file;
        return EqualsIgnoreCase(first, second);
    }

    std::vector<std::string> TakeFoldersSearched() { return std::move(m_folders); }

private:
    // A file, by its device and inode; or none; or one of several files or folders that differ only in
    // case, which are not told apart.
    struct Lead {
        std::optional<std::string> file;
        bool ofSeveral = false;
    };

    // Entries of a folder that a part of a name may lead to: how many there are, and the last.
    struct Matches {
        int count = 0;
        fs::path last;
    };

    Lead Find(const std::string& name)
    {
        if (const auto known = m_found.find(name); known != m_found.end())
            return known->second;
        // A name with a NUL in it names no file of the system, which would take it to end there.
        Lead lead;
        if (m_folder && !name.empty() && name.find('\0') == name.npos)
            lead = Follow(name);
        return m_found.emplace(name, std::move(lead)).first->second;
    }

    // Follows the name part by part from its root, to a file at its end and folders before it.
    Lead Follow(const fs::path& path)
    {
        fs::path at = path.root_path();
        const fs::path parts = path.relative_path();
        for (auto part = parts.begin(); part != parts.end(); ++part) {
            const bool isFile = std::next(part) == parts.end();
            if (isFile)
                NoteFolder(at);
            if (Is(at / *part, isFile)) {
                at /= *part;
                continue;
            }
            const Matches matches = Match(at, part->string(), isFile);
            if (matches.count != 1)
                return {.ofSeveral = matches.count > 1};
            at = matches.last;
        }
        return {.file = Identify(at)};
    }

    static bool Is(const fs::path& path, bool isFile)
    {
        struct stat entry {};
        return stat(path.empty() ? "." : path.c_str(), &entry) == 0 &&
               (isFile ? S_ISREG(entry.st_mode) : S_ISDIR(entry.st_mode));
    }

    static std::optional<std::string> Identify(const fs::path& path)
    {
        struct stat file {};
        if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
            return std::nullopt;
        return "#" + std::to_string(file.st_dev) + ":" + std::to_string(file.st_ino);
    }

    // The entries of the folder that differ from the part only in case, up to two. A folder that cannot
    // be read has none. A folder may hold very many files, so their names are compared as they are
    // listed, and only those that match are looked at further.
    Matches Match(const fs::path& folder, const std::string& part, bool isFile)
    {
        const std::string key = folder.string() + "/" + ToUpper(part) + (isFile ? "" : "/");
        if (const auto known = m_matched.find(key); known != m_matched.end())
            return known->second;
        NoteFolder(folder);
        Matches matches;
        const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.empty() ? "." : folder.c_str()),
                                                          closedir);
        while (listing && matches.count < 2) {
            const dirent* entry = readdir(listing.get());
            if (!entry)
                break;
            if (EqualsIgnoreCase(entry->d_name, part) && Is(folder / entry->d_name, isFile)) {
                matches.last = folder / entry->d_name;
                ++matches.count;
            }
        }
        return m_matched.emplace(key, std::move(matches)).first->second;
    }

    // What a folder holds may change whether two names are one file.
    void NoteFolder(const fs::path& folder)
    {
        const std::string name = folder.empty() ? "." : folder.string();
        if (std::ranges::find(m_folders, name) == m_folders.end())
            m_folders.push_back(name);
    }

    const std::optional<fs::path> m_folder;
    std::map<std::string, Lead> m_found;
    std::map<std::string, Matches> m_matched;
    std::vector<std::string> m_folders;
};

// Takes a sheet line by line. Each step answers 0, or what is wrong with the sheet.
class SheetParser {
public:
    explicit SheetParser(std::optional<fs::path> folder) : m_files(std::move(folder)) {}

    // NULs that run to the end of a line pad it out, as at the end of the sheet, and a line of NULs
    // alone is padding between lines. Else a line is read as it stands, NULs and all, as a title may
    // hold one, unless a track, an index or a file follows NULs in it. A line that cannot be read so,
    // but can up to its first NULs, ends there: they are padding, and what follows them is read as a
    // line of its own.
    MciError TakeLine(std::string_view line)
    {
        const std::size_t end = line.find_last_not_of(kPaddingOrBlanks) + 1;
        const bool paddedToItsEnd = line.find_first_of(kPaddingMarks, end) != line.npos;
        const MciError fault = end == 0 ? 0 : TakeUnpadded(line.substr(0, end));
        m_padded = m_padded || paddedToItsEnd;
        return fault;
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
    MciError TakeUnpadded(std::string_view line)
    {
        if (NamesTrackAfterNuls(line))
            return MCIERR_IMAGE_DAMAGED;
        for (;;) {
            const MciError fault = Take(line);
            const std::size_t padding = line.find_first_of(kPaddingMarks);
            if (!fault || padding == line.npos)
                return fault;
            const std::string_view before = line.substr(0, padding);
            if (Take(before.substr(0, before.find_last_not_of(kBlanks) + 1)))
                return fault;
            m_padded = true;
            const std::size_t after = line.find_first_not_of(kPaddingOrBlanks, padding);
            if (after == line.npos)
                return 0;
            line.remove_prefix(after);
        }
    }

    // NULs may stand where lines were lost, and a track, an index or a file after them in the same line
    // is not read as part of the line before.
    static bool NamesTrackAfterNuls(std::string_view line)
    {
        // The line is cut after its last word, so that a word follows each run.
        for (std::size_t nul = line.find_first_of(kPaddingMarks); nul != line.npos;) {
            const std::string_view after = line.substr(line.find_first_not_of(kPaddingOrBlanks, nul));
            if (IsOneOf(ToUpper(after.substr(0, after.find_first_of(kPaddingOrBlanks))), kTrackKeywords))
                return true;
            nul = line.find_first_of(kPaddingMarks, line.size() - after.size());
        }
        return false;
    }

    MciError Take(std::string_view line)
    {
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty())
            return 0;
        const std::string keyword = ToUpper(words[0]);
        // Padding may stand where lines were lost, and a track after it may have lost its start or
        // the tracks before it: no track is played that it may have hidden.
        if (m_padded && IsOneOf(keyword, kTrackKeywords))
            return MCIERR_IMAGE_DAMAGED;
        if (keyword == "FILE")
            return TakeFile(words);
        if (keyword == "TRACK")
            return TakeTrack(words);
        if (keyword == "INDEX")
            return TakeIndex(words);
        return IsOneOf(keyword, kOtherKeywords) ? 0 : MCIERR_IMAGE_DAMAGED;
    }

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
    // Whether padding has come before the line being read.
    bool m_padded = false;
};

CueSheet Parse(std::string_view text, std::optional<fs::path> folder)
{
    // Programs that write whole blocks pad the sheet to the end of its last one.
    text = text.substr(0, text.find_last_not_of(kPadding) + 1);
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    SheetParser parser(std::move(folder));
    for (const std::string& line : Split(text, "\r\n")) {
        if (const MciError fault = parser.TakeLine(line))
            return parser.Finish(fault);
    }
    return parser.Finish(0);
}

// The whole text of a sheet, or why it cannot be read.
MciError ReadText(const UniqueFd& file, std::string& text)
{
    std::array<char, kReadPiece> piece;
    while (text.size() <= kLongestSheet) {
        const ssize_t count = pread(file.Get(), piece.data(), piece.size(), static_cast<off_t>(text.size()));
        if (count == 0)
            return 0;
        if (count > 0)
            text.append(piece.data(), static_cast<std::size_t>(count));
        else if (errno != EINTR)
            return MCIERR_IMAGE_SHEET_UNREADABLE;
    }
    return MCIERR_IMAGE_DAMAGED;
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
    if (const MciError fault = ReadText(file, text))
        return {.fault = fault};
    return ParseCueSheet(text, fs::path(path).has_parent_path() ? fs::path(path).parent_path() : ".");
}

std::set<std::string> ReadNamedEntries(const UniqueFd& file)
{
    std::string text;
    ReadText(file, text);
    std::string_view rest = text;
    if (rest.starts_with(kByteOrderMark))
        rest.remove_prefix(kByteOrderMark.size());
    std::set<std::string> names;
    for (const std::string& line : Split(rest, std::string("\r\n") + std::string(kPaddingMarks))) {
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.size() < 2 || ToUpper(words[0]) != "FILE")
            continue;
        std::string name(words[1]);
        std::ranges::replace(name, '\\', '/');
        for (const fs::path& part : fs::path(name).relative_path())
            names.insert(ToUpper(part.string()));
    }
    return names;
}

} // namespace cdrom
