// What the stopped player shows, and so plays next.

#include "fileplayer/file_player.h"
#include "fileplayer/strings.h"
#include "platform/base/path.h"
#include "platform/gdi/resources.h"

void CFilePlayer::SetDisplayNames(const std::optional<PlaylistCue>& entry, const CPlaylist& list)
{
    m_shownTrack = entry ? entry->position : 0;
    m_path = entry ? entry->path : "";
    m_trackName = entry ? GetFileStem(entry->path) : LoadString(IDS_NO_TRACK);
    m_title = list.GetName().empty() ? LoadString(IDS_NO_TITLE) : list.GetName();
}

void CFilePlayer::ShowCurrentEntry()
{
    SetDisplayNames(m_playlist.GetCurrent(), m_playlist);
    m_length = 1;
    if (!m_path.empty())
        GetFileLength(m_path, m_length);
    m_position = 0;
    SetProgress(0);
    UpdateDisplay(DisplayIcon::Stop, m_length);
}

void CFilePlayer::CueEntry(int order)
{
    m_playlist.SetCurrent(order);
    ShowCurrentEntry();
    m_reload = true;
}

void CFilePlayer::CueFirstEntry()
{
    CueEntry(1);
    // With no current entry, the next Play starts from the top.
    m_playlist.SetCurrent(0);
    m_reload = false;
}

void CFilePlayer::EnterEmptyDisplay()
{
    Display().StartBlink();
    EnableTransport(false);
}

void CFilePlayer::LeaveEmptyDisplay()
{
    Display().StopBlink();
    EnableTransport(true);
    // A remote controller may have paused the player behind its dialog.
    EnableButtonsFor(IsPlaying() || IsPaused() ? Activity::Playing : Activity::Stopped);
    m_playButton.EnableWindow(!IsPlaying());
}
