#include "platform/media/cue_sheet.h"

#include "platform/base/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>

namespace cdrom {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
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

// A data file as the system finds it, which is all that two of a sheet's names can differ in: its
// last component, by either separator, and its letters in any case.
std::string NameOfFile(std::string_view name)
{
    if (const std::size_t separator = name.find_last_of("/\\"); separator != name.npos)
        name.remove_prefix(separator + 1);
    std::string bare = ToUpper(name);
    std::erase(bare, '"');
    return bare;
}

// Takes a sheet line by line. Each step answers 0, or what is wrong with the sheet.
class SheetParser {
public:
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

    CueSheet Finish()
    {
        if (m_sheet.tracks.empty())
            return {.fault = MCIERR_IMAGE_NO_TRACK};
        if (!m_started)
            return {.fault = MCIERR_IMAGE_DAMAGED};
        return std::move(m_sheet);
    }

private:
    // The data is one file, whatever its name.
    MciError TakeFile(const std::vector<std::string_view>& words)
    {
        if (words.size() < 2)
            return MCIERR_IMAGE_DAMAGED;
        const std::string name = NameOfFile(words[1]);
        if (m_file && *m_file != name)
            return MCIERR_IMAGE_SEVERAL_FILES;
        m_file = name;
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

    CueSheet m_sheet;
    std::optional<std::string> m_file;
    bool m_started = false;
};

} // namespace

CueSheet ParseCueSheet(std::string_view text)
{
    // Programs that write whole blocks pad the sheet with NULs.
    text = text.substr(0, text.find('\0'));
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    SheetParser parser;
    for (const std::string& line : Split(text, "\r\n")) {
        if (const MciError fault = parser.Take(line))
            return {.fault = fault};
    }
    return parser.Finish();
}

CueSheet ReadCueSheet(const UniqueFd& file)
{
    std::string text;
    std::array<char, kReadPiece> piece;
    while (text.size() <= kLongestSheet) {
        const ssize_t count = pread(file.Get(), piece.data(), piece.size(), static_cast<off_t>(text.size()));
        if (count == 0)
            return ParseCueSheet(text);
        if (count > 0)
            text.append(piece.data(), static_cast<std::size_t>(count));
        else if (errno != EINTR)
            return {.fault = MCIERR_IMAGE_SHEET_UNREADABLE};
    }
    return {.fault = MCIERR_IMAGE_DAMAGED};
}

} // namespace cdrom
