/*
 * Splits a profile into sections of raw lines, with an index from upper-case key to line numbers,
 * and edits the lines in place. Since the index holds numbers, a line may be emptied but not
 * removed, and a new one goes in only where no indexed line follows. Sections of the same name
 * stay apart and are searched in order. The nameless first section is never deleted, so there is
 * always a last section to append to.
 */
#include "platform/profile/ini_document.h"

#include "platform/base/text.h"
#include "platform/profile/quoting.h"

#include <algorithm>

namespace ini {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReservedInKeys = "=;#[";

// Where the "=" of a key's line is; npos for a comment or any other line.
std::size_t FindEquals(std::string_view line)
{
    const auto start = line.find_first_not_of(" \t");
    if (start == line.npos || line[start] == ';' || line[start] == '#')
        return line.npos;
    // An "=" within a quoted name belongs to the name, so the search starts after the quotes.
    return line.find('=', start + QuotedLength(line.substr(start)));
}

std::optional<std::string> ParseHeading(std::string_view line)
{
    line = Trim(line);
    if (!line.starts_with('['))
        return std::nullopt;
    line.remove_prefix(1);
    // Without a closing bracket find gives npos and the rest of the line is the name: "[Fonts"
    // opens the section Fonts.
    return Unquote(line.substr(0, line.find(']', QuotedLength(line))));
}

bool IsBlank(const std::optional<std::string>& line)
{
    return line && Trim(*line).empty();
}

} // namespace

bool Document::Section::IsNamed(std::string_view wanted) const
{
    return name && EqualsIgnoreCase(*name, wanted);
}

// Above the blank lines that set the next section off.
void Document::Section::Add(std::string_view key, std::string line)
{
    // Only blank lines come after this place, and no key has its number there, so the numbers in
    // `keys` stay right. With "[a]", "x=1" and "", the new line becomes number 2 and the blank one
    // moves to 3.
    const auto place = std::find_if_not(lines.rbegin(), lines.rend(), IsBlank).base();
    keys[ToUpper(key)].push_back(static_cast<std::size_t>(place - lines.begin()));
    lines.insert(place, std::move(line));
}

Document::Document(std::string_view text) : m_sections(1)
{
    if (text.starts_with(kByteOrderMark))
        m_byteOrderMark = kByteOrderMark;
    text.remove_prefix(m_byteOrderMark.size());
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        // The last line may have no newline, so there may be nothing after it to remove.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
            // One such line is enough for Text to end every line this way.
            m_lineEnd = "\r\n";
        }
        ParseLine(line);
    }
}

void Document::ParseLine(std::string_view line)
{
    if (auto name = ParseHeading(line)) {
        m_sections.push_back({std::move(name)});
    } else if (const auto equals = FindEquals(line); equals != line.npos) {
        Section& section = m_sections.back();
        // The size is the number that the line gets when it is appended below.
        section.keys[ToUpper(Unquote(line.substr(0, equals)))].push_back(section.lines.size());
    }
    m_sections.back().lines.emplace_back(line);
}

std::string Document::Text() const
{
    std::string text(m_byteOrderMark);
    for (const Section& section : m_sections) {
        for (const auto& line : section.lines) {
            if (line)
                text.append(*line).append(m_lineEnd);
        }
    }
    return text;
}

std::optional<std::string> Document::Find(std::string_view sectionName, std::string_view key) const
{
    for (const Section& section : m_sections) {
        if (!section.IsNamed(sectionName))
            continue;
        if (const auto found = section.keys.find(ToUpper(key)); found != section.keys.end()) {
            // Never a hole: DeleteKey takes a key out of the index together with its lines.
            const std::string_view line = *section.lines[found->second.front()];
            return Unquote(line.substr(FindEquals(line) + 1));
        }
    }
    return std::nullopt;
}

void Document::Set(std::string_view sectionName, std::string_view key, std::string_view value)
{
    for (Section& section : m_sections) {
        if (!section.IsNamed(sectionName))
            continue;
        if (const auto found = section.keys.find(ToUpper(key)); found != section.keys.end()) {
            std::string& line = *section.lines[found->second.front()];
            const std::size_t equals = FindEquals(line);
            // What stands before the "=" is kept as the user wrote it: of "Size = 10", the part
            // "Size =" stays and only the value is new.
            std::string written = line.substr(0, equals + 1) + Quote(value);
            // A name that opens a quote it never closes would take a quote in the value as its end.
            if (FindEquals(written) != equals)
                written = Quote(Unquote(line.substr(0, equals)), kReservedInKeys) + '=' + Quote(value);
            line = std::move(written);
            return;
        }
    }
    FindOrAddSection(sectionName).Add(key, Quote(key, kReservedInKeys) + '=' + Quote(value));
}

Document::Section& Document::FindOrAddSection(std::string_view name)
{
    for (Section& section : m_sections) {
        if (section.IsNamed(name))
            return section;
    }
    if (auto& above = m_sections.back().lines; !above.empty() && !IsBlank(above.back()))
        above.emplace_back("");
    m_sections.push_back({std::string(name), {'[' + Quote(name, "]") + ']'}});
    return m_sections.back();
}

void Document::DeleteKey(std::string_view sectionName, std::string_view key)
{
    for (Section& section : m_sections) {
        if (!section.IsNamed(sectionName))
            continue;
        if (const auto removed = section.keys.extract(ToUpper(key))) {
            // Every duplicate goes, in every section of this name; otherwise the next one would
            // become the key's value.
            for (const std::size_t number : removed.mapped())
                section.lines[number].reset();
        }
    }
}

void Document::DeleteSection(std::string_view name)
{
    std::erase_if(m_sections, [name](const Section& section) { return section.IsNamed(name); });
}

} // namespace ini
