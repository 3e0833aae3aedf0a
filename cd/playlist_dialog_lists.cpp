// The playlist dialog's two lists, and the buttons between them.

#include "cd/playlist_dialog.h"

#include "cd/resource.h"
#include "cd/track_lists.h"
#include "platform/base/text.h"
#include "platform/ui/message_box.h"
#include "playlist/strings.h"

#include <algorithm>

CListBox& CCdPlaylistDlg::TrackList() const
{
    return GetDlgItem<CListBox>(IDC_CDLIST_TRACKS);
}

std::vector<std::string> CCdPlaylistDlg::GetSelectedTracks() const
{
    std::vector<std::string> tracks;
    for (const int index : TrackList().GetSelItems())
        tracks.push_back(std::to_string(index + 1));
    return tracks;
}

std::string CCdPlaylistDlg::GetLineTitle(const CPlaylistEntry& entry) const
{
    // Text that is no number counts as track 0, and TitleOf answers that with an empty title.
    return TitleOf(m_titles, ParseInt(entry.path).value_or(0));
}

// Only the one line of the track list is replaced: the user may be in the middle of selecting.
void CCdPlaylistDlg::OnTitleChanged(int track)
{
    const int index = track - 1;
    // The binary search needs the selected indices in ascending order. Selection and scroll
    // position are both read before the line is deleted, as the new line starts out unselected.
    const bool selected = std::ranges::binary_search(TrackList().GetSelItems(), index);
    const int topTrack = TrackList().GetTopIndex();
    TrackList().DeleteString(index);
    TrackList().InsertString(index, TitleOf(m_titles, track));
    TrackList().SetSel(index, selected);
    TrackList().SetTopIndex(topTrack);

    const int topEntry = m_playlistBox.GetTopIndex();
    // A track may stand in the playlist more than once, so the whole box is filled again; its
    // lines get their titles through GetLineTitle.
    m_playlistBox.Fill();
    m_playlistBox.SetTopIndex(topEntry);
}

void CCdPlaylistDlg::SetFocusState(FocusState state)
{
    if (state == m_focusState)
        return;
    const bool inPlaylist = state == FocusState::Playlist;
    CListBox& list = inPlaylist ? m_playlistBox : TrackList();
    CListBox& otherList = inPlaylist ? TrackList() : m_playlistBox;
    // Asking for a list without a selection ends in None: Play is disabled, and the other list
    // keeps its selection.
    m_focusState = list.GetSelItems().empty() ? FocusState::None : state;
    EnableControl(IDC_CDLIST_PLAY, m_focusState != FocusState::None);
    if (m_focusState == FocusState::None)
        return;
    // One list at a time holds a selection, so that Play and Remove refer to the same lines the
    // user sees marked.
    otherList.SelectAll(false);
    EnableControl(IDC_CDLIST_REMOVE, inPlaylist);
    EnableControl(IDC_CDLIST_ADD, !inPlaylist && !m_playlistBox.IsFull());
}

void CCdPlaylistDlg::SelectTrackLine(int index)
{
    TrackList().SetCurSel(index);
    SetFocusState(FocusState::TrackList);
}

void CCdPlaylistDlg::OnTrackListSelChange()
{
    if (TrackList().GetSelItems().empty())
        return;
    SetFocusState(FocusState::TrackList);
    // Showing another track first stores the text typed for the previous one, which can replace a
    // line of this list through OnTitleChanged.
    m_titleEdit.StoreAndShow(TrackList().GetCaretIndex() + 1);
}

void CCdPlaylistDlg::OnAdd()
{
    if (!m_playlistBox.AppendEntries(GetSelectedTracks()))
        Ask(kPlaylistFull, MB_ICONEXCLAMATION);
    // Clear follows what the working copy holds now, whether or not the append succeeded.
    EnableControl(IDC_CDLIST_CLEAR, !m_workingCopy.IsEmpty());
    if (m_playlistBox.IsFull()) {
        EnableControl(IDC_CDLIST_ADD_ALL, false);
        EnableControl(IDC_CDLIST_ADD, false);
        // The button just pressed may be one of those disabled above, and a disabled control that
        // kept the focus would leave the keyboard without effect.
        GetDlgItem(IDC_CDLIST_DONE).SetFocus();
    }
}

void CCdPlaylistDlg::OnAddAll()
{
    // OnAdd takes its tracks from the selection, so everything is selected for the call and
    // released afterwards.
    TrackList().SelectAll(true);
    OnAdd();
    TrackList().SelectAll(false);
    EnableControl(IDC_CDLIST_ADD, false);
    SetFocusState(FocusState::Playlist);
}

void CCdPlaylistDlg::OnRemove()
{
    if (m_playlistBox.GetSelItems().empty())
        return;
    if (m_playlistBox.IsAllSelected()) {
        // Removing every line counts as clearing, so it asks first, and any answer but Yes leaves
        // the playlist as it was.
        OnClear();
    } else {
        m_playlistBox.RemoveSelected();
        AfterRemoval();
    }
}

void CCdPlaylistDlg::OnClear()
{
    if (Ask(kAskClear, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_playlistBox.RemoveAll();
    AfterRemoval();
}

void CCdPlaylistDlg::AfterRemoval()
{
    // None disables Play. Remove is left alone by that call and is disabled separately below.
    SetFocusState(FocusState::None);
    EnableControl(IDC_CDLIST_ADD_ALL, !m_playlistBox.IsFull());
    EnableControl(IDC_CDLIST_REMOVE, false);
    EnableControl(IDC_CDLIST_CLEAR, !m_workingCopy.IsEmpty());
    GetDlgItem(IDC_CDLIST_DONE).SetFocus();
}
