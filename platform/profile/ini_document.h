#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ini {

// The text of a profile, line by line, so that what is not changed is written back as it was.
// Of two keys with one name the first counts.
class Document {
public:
    explicit Document(std::string_view text = {});
    std::string Text() const;

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void DeleteKey(std::string_view section, std::string_view key);
    void DeleteSection(std::string_view section);

private:
    struct Section {
        // None for the lines above the first heading.
        std::optional<std::string> name;
        // The heading comes first. A deleted line leaves a hole, so that `keys` stays true.
        std::vector<std::optional<std::string>> lines;
        // The numbers of each key's lines, by its upper-case name.
        std::unordered_map<std::string, std::vector<std::size_t>> keys;

        bool IsNamed(std::string_view wanted) const;
        void Add(std::string_view key, std::string line);
    };

    void ParseLine(std::string_view line);
    Section& FindOrAddSection(std::string_view name);

    std::vector<Section> m_sections;
    std::string_view m_byteOrderMark;
    std::string_view m_lineEnd = "\n";
};

} // namespace ini
