/*
 * Translates between playlists, which hold text, and track numbers. Text that is no number, an
 * order without an entry and a missing track all come out as 0, which callers test for.
 */
#include "cd/track_lists.h"

#include "cd/resource.h"
#include "platform/base/text.h"
#include "platform/gdi/resources.h"

namespace {

int ToTrack(const std::string& text)
{
    return ParseInt(text).value_or(0);
}

} // namespace

int TrackWithOrder(const CPlaylist& tracks, int order)
{
    const auto entry = tracks.FindOrder(order);
    return entry ? ToTrack(entry->path) : 0;
}

int CurrentTrackOf(const CPlaylist& tracks)
{
    return TrackWithOrder(tracks, tracks.GetCurrentOrder());
}

int FindTrack(const CPlaylist& tracks, int track)
{
    // When a track is listed twice, the first entry found wins.
    for (const CPlaylistEntry& entry : tracks.GetEntries()) {
        if (ToTrack(entry.path) == track)
            return entry.order;
    }
    return 0;
}

int AppendTrack(CPlaylist& tracks, int track)
{
    tracks.Append(std::to_string(track));
    // Orders count from 1, so the entry appended last has the count as its order.
    return tracks.GetCount();
}

bool HasTrack(const CPlaylist& titles, int track)
{
    return track >= 1 && track <= titles.GetCount();
}

std::string TitleOf(const CPlaylist& titles, int track)
{
    return HasTrack(titles, track) ? titles.GetPathAt(track - 1) : "";
}

std::string DefaultTitleOf(int track)
{
    return LoadString(IDS_TRACK_PREFIX) + TwoDigits(track);
}
