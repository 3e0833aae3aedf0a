/*
 * Loads and saves a disc's titles and playlist in the profile. ReadDiscDatabase empties both
 * lists, stores the disc's id as their collection index and fills them from the disc's section, or
 * with defaults if a track's title is missing. WriteDiscDatabase takes the id back from the
 * titles, so it depends on a list that was read here.
 */
#include "cd/disc_database.h"

#include "cd/resource.h"
#include "cd/track_lists.h"
#include "platform/base/text.h"
#include "platform/gdi/resources.h"

namespace {

constexpr char kTitleKey[] = "Title";
constexpr char kPlaylistKey[] = "Playlist";

// On false, the titles read so far are still in the list; FillWithDefaults clears them.
bool ReadTitles(const CProfile& profile, const std::string& section, int trackCount, CPlaylist& titles)
{
    for (int track = 1; track <= trackCount; ++track) {
        std::string title = profile.GetString(section, std::to_string(track));
        if (title.empty())
            return false;
        titles.Append(std::move(title));
    }
    return true;
}

void ReadPlaylist(const CProfile& profile, const std::string& section, const CPlaylist& titles,
                  CPlaylist& playlist)
{
    // A token that is no number becomes 0, which is no track. On a disc of 4 tracks, "2,x,2" keeps
    // both 2s, as a track may be listed twice.
    for (const std::string& token : Split(profile.GetString(section, kPlaylistKey), " ,")) {
        // Two discs can have the same id, and the file can be edited by hand.
        if (const int track = ParseInt(token).value_or(0); HasTrack(titles, track))
            AppendTrack(playlist, track);
    }
}

void FillWithDefaults(int trackCount, CPlaylist& titles, CPlaylist& playlist)
{
    titles.DeleteAll();
    for (int track = 1; track <= trackCount; ++track) {
        titles.Append(DefaultTitleOf(track));
        AppendTrack(playlist, track);
    }
}

} // namespace

void ReadDiscDatabase(const CProfile& profile, std::uint32_t discId, int trackCount, CPlaylist& titles,
                      CPlaylist& playlist)
{
    // A disc that cannot be identified leaves both lists as they were.
    if (discId == 0 || trackCount == 0)
        return;
    const std::string section = std::to_string(discId);
    const std::string discTitle = profile.GetString(section, kTitleKey);
    for (CPlaylist* list : {&titles, &playlist}) {
        list->DeleteAll();
        // The list is in order now, whatever the last disc's was.
        list->Renumber();
        list->SetCurrent(0);
        list->SetCollectionIndex(static_cast<std::int32_t>(discId));
        list->SetName(discTitle.empty() ? LoadString(IDS_NO_DISC_TITLE) : discTitle);
    }
    if (ReadTitles(profile, section, trackCount, titles))
        ReadPlaylist(profile, section, titles, playlist);
    else
        FillWithDefaults(trackCount, titles, playlist);
}

bool WriteDiscDatabase(CProfile& profile, const CPlaylist& titles, const CPlaylist& playlist)
{
    const auto discId = static_cast<std::uint32_t>(titles.GetCollectionIndex());
    if (discId == 0 || titles.IsEmpty())
        return true;
    const std::string section = std::to_string(discId);
    std::string tracks;
    // An entry of the playlist holds its track number as the path: tracks 3 and 1 give "3,1,", and
    // ReadPlaylist splits that at the commas.
    for (const CPlaylistEntry& entry : playlist.GetEntries())
        tracks += entry.path + ",";

    CProfile::Batch batch(profile);
    profile.WriteString(section, kTitleKey, titles.GetName());
    for (int track = 1; track <= titles.GetCount(); ++track)
        profile.WriteString(section, std::to_string(track), TitleOf(titles, track));
    profile.WriteString(section, kPlaylistKey, tracks);
    return batch.Commit();
}
