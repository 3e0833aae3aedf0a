/*
 * Stores lists of paths in sections of a profile and reads them back. The contents of a collection
 * and the list of collection names both use a run of numbered keys, so one reader and one writer
 * serve for the two. Loading replaces what the given playlist held, while saving leaves the
 * playlist as it is. The functions that change the profile open a batch first and return what its
 * commit reports.
 */
#include "playlist/collections.h"

#include "platform/base/text.h"

#include <climits>

namespace {

constexpr std::string_view kListSection = "Collection List";
constexpr std::string_view kSettingSection = "Setting";
constexpr std::string_view kUnnamedSection = "D E F A U L T P L A Y L I S T";

// The result views the caller's string, so name has to outlive it.
std::string_view SectionOf(const std::string& name)
{
    return name.empty() ? kUnnamedSection : name;
}

// The values of keys 1, 2, 3... up to the first that is empty or missing.
std::vector<std::string> ReadValues(const CProfile& profile, std::string_view section, int limit = INT_MAX)
{
    std::vector<std::string> values;
    for (int key = 1; key <= limit; ++key) {
        std::string value = profile.GetString(section, std::to_string(key));
        if (value.empty())
            break;
        values.push_back(std::move(value));
    }
    return values;
}

// Writes in place, so that comments between the keys stay where they are, and then deletes the keys
// that a reader would otherwise go on to, also those past the readers' limit that a longer list left.
void WriteValues(CProfile& profile, std::string_view section, const std::vector<std::string>& values)
{
    // Writing two values over a section with keys 1 to 5 sets keys 1 and 2, deletes 3, 4 and 5,
    // and stops at 6.
    int key = 1;
    for (const std::string& value : values)
        profile.WriteString(section, std::to_string(key++), value);
    for (; !profile.GetString(section, std::to_string(key)).empty(); ++key)
        profile.DeleteKey(section, std::to_string(key));
}

} // namespace

void LoadCollection(const CProfile& profile, const std::string& name, CPlaylist& playlist)
{
    playlist.SetName(name);
    playlist.DeleteAll();
    for (std::string& path : ReadValues(profile, SectionOf(name), kMaxPlaylistEntries))
        playlist.Append(std::move(path));
}

bool SaveCollection(CProfile& profile, const std::string& name, const CPlaylist& playlist)
{
    CProfile::Batch batch(profile);
    // Of a superseded list, only the entries that have joined it since are news to the collection.
    const std::optional<int> superseded = playlist.GetSupersededCount();
    std::vector<std::string> paths;
    if (superseded)
        paths = ReadValues(profile, SectionOf(name), kMaxPlaylistEntries);
    // With a superseded count of 10 and 12 entries, only indexes 10 and 11 are added behind the
    // stored paths. Without a count the loop starts at 0 and the whole list replaces what was
    // stored.
    for (int index = superseded.value_or(0); index < playlist.GetCount(); ++index)
        paths.push_back(playlist.GetPathAt(index));
    WriteValues(profile, SectionOf(name), paths);
    return batch.Commit();
}

std::vector<std::string> ListCollections(const CProfile& profile)
{
    return ReadValues(profile, kListSection);
}

bool IsCollectionListed(const CProfile& profile, const std::string& name)
{
    for (const std::string& listed : ListCollections(profile)) {
        if (EqualsIgnoreCase(listed, name))
            return true;
    }
    return false;
}

bool AddCollection(CProfile& profile, const std::string& name, const CPlaylist& playlist)
{
    CProfile::Batch batch(profile);
    // Since reading stops at the first gap, the size plus one is the first free key: after three
    // names the new one gets key 4.
    if (!IsCollectionListed(profile, name))
        profile.WriteString(kListSection, std::to_string(ListCollections(profile).size() + 1), name);
    SaveCollection(profile, name, playlist);
    return batch.Commit();
}

bool DeleteCollection(CProfile& profile, const std::string& name)
{
    CProfile::Batch batch(profile);
    std::vector<std::string> names = ListCollections(profile);
    // Rewriting the remaining names closes the gap. Were only key 2 of three deleted, the third
    // name would no longer be read.
    std::erase_if(names, [&](const std::string& listed) { return EqualsIgnoreCase(listed, name); });
    WriteValues(profile, kListSection, names);
    profile.DeleteSection(name);
    return batch.Commit();
}

std::optional<std::string> MakeCollectionName(std::string_view typed)
{
    const std::string_view name = Trim(typed);
    if (name.empty() || name.find_first_of("]\r\n") != std::string_view::npos)
        return std::nullopt;
    // A collection with one of these names would put its numbered paths into a section that has
    // another use: saved as "collection list", it would overwrite the names themselves.
    for (const std::string_view reserved : {kSettingSection, kListSection, kUnnamedSection}) {
        if (EqualsIgnoreCase(name, reserved))
            return std::nullopt;
    }
    return std::string(name);
}
