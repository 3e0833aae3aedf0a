/*
 * Runs the playlist dialog from opening to closing and plays selections from it. OnInitDialog
 * copies the player's list into the working copy, and the message map routes button and list
 * events to handlers that edit this copy. OnDone copies it back when m_changed is set, so the
 * player's list stays as it was when the dialog closes another way. TogglePlay fills a separate
 * play selection, which StopPlayer empties again.
 */
#include "playlist/playlist_dialog.h"

#include "playlist/resource.h"
#include "playlist/strings.h"
#include "protocol/player_messages.h"
#include "shell/panel_drawing.h"

CPlaylistDlg::CPlaylistDlg(FileDialogOptions options, Player player)
    : CFileDialog(kPlaylistTemplate, &player.window, std::move(options)), m_player(std::move(player))
{
}

const MessageMap& CPlaylistDlg::GetMessageMap() const
{
    static const MessageMap map{
        &CFileDialog::GetMessageMap(),
        {
            OnCommand(IDC_PL_DONE, &CPlaylistDlg::OnDone),
            OnCommand(IDC_PL_CLEAR, &CPlaylistDlg::OnClear),
            OnCommand(IDC_PL_REMOVE, &CPlaylistDlg::OnRemove),
            OnCommand(IDC_PL_ADD, &CPlaylistDlg::OnAdd),
            OnCommand(IDC_PL_ADD_ALL, &CPlaylistDlg::OnAddAll),
            OnCommand(IDC_PL_PLAY, &CPlaylistDlg::TogglePlay),
            OnCommand(IDC_PL_SAVE, &CPlaylistDlg::Save),
            OnCommand(IDC_PL_SAVE_AS, &CPlaylistDlg::SaveAs),
            OnCommand(IDC_PL_DELETE, &CPlaylistDlg::Delete),
            OnNotify(IDC_PL_COLLECTIONS, CBN_SELCHANGE, &CPlaylistDlg::OnCollectionChange),
            OnNotify(IDC_FILE_LIST, LBN_SELCHANGE, &CPlaylistDlg::OnFilesSelChange),
            OnNotify(IDC_PL_ENTRIES, LBN_SELCHANGE, &CPlaylistDlg::OnPlaylistSelChange),
            OnNotify(IDC_PL_ENTRIES, LBN_DBLCLK, &CPlaylistDlg::OnPlaylistDoubleClick),
            On(WM_PAINT, &CPlaylistDlg::OnPaint),
        }};
    return map;
}

// The clean-up is here so that no way of closing the dialog can miss it.
int CPlaylistDlg::DoModal()
{
    const int result = CFileDialog::DoModal();
    // A selection still here was started from this dialog and not cleared by OnDone, for instance
    // after Cancel. When OnDone has run StopPlayer the list is already empty, so the player is not
    // stopped twice.
    if (!m_player.playSelection.IsEmpty())
        StopPlayer();
    return result;
}

bool CPlaylistDlg::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    m_player.playlist.CopyTo(m_workingCopy);
    m_workingCopy.SetSuperseded(false);
    m_box.SetUp(IDC_PL_ENTRIES, *this);

    const bool hasEntries = !m_workingCopy.IsEmpty();
    EnableButton(IDC_PL_CLEAR, hasEntries);
    EnableButton(IDC_PL_SAVE_AS, hasEntries);
    EnableButton(IDC_PL_SAVE, HasName() && m_workingCopy.IsModified() && hasEntries);
    EnableButton(IDC_PL_DELETE, HasName());
    EnableAddAll();
    FillCollectionList();
    SelectCollection();
    CenterWindow();
    return true;
}

void CPlaylistDlg::OnPaint()
{
    CPaintDC dc(*this);
    DrawDialogFrame(dc, GetClientRect());
}

void CPlaylistDlg::OnOK()
{
    // Enter arrives here through the hidden default button, so the focus decides what it means:
    // play from the list that has it, or let the file dialog handle it.
    if (FileList().HasFocus())
        PlayFrom(Source::Files);
    else if (m_box.HasFocus())
        PlayFrom(Source::Playlist);
    else
        CFileDialog::OnOK();
}

void CPlaylistDlg::OnDone()
{
    if (m_changed)
        m_workingCopy.CopyTo(m_player.playlist);
    // With no edit and no selection the player is left running.
    if (m_changed || !m_player.playSelection.IsEmpty())
        StopPlayer();
    EndDialog(IDOK);
}

void CPlaylistDlg::StopPlayer()
{
    m_player.playSelection.DeleteAll();
    // The player's window can be gone by the time the dialog closes.
    if (m_player.window.IsWindow())
        m_player.control.Stop();
    m_stopped = true;
}

void CPlaylistDlg::TogglePlay()
{
    // Both directions stop first, so a new selection never starts over what is playing.
    m_player.control.Stop();
    m_playingSelection = !m_playingSelection;
    GetDlgItem(IDC_PL_PLAY).SetWindowText(m_playingSelection ? kStopCaption : kPlayCaption);
    if (!m_playingSelection)
        return;

    // Stays empty when neither list is the source.
    std::vector<std::string> paths;
    if (m_source != Source::None)
        paths = m_source == Source::Files ? GetSelectedFiles() : m_box.GetSelectedPaths();
    FillPlaySelection(m_player.playSelection, paths);
    m_player.window.PostMessage(PM_PLAY);
}

// Starts the selection, also when another one is playing.
void CPlaylistDlg::PlayFrom(Source source)
{
    SetSelectionSource(source);
    // TogglePlay flips the state. If a selection is playing, the first call takes
    // m_playingSelection from true to false and the second starts the new one; otherwise one call
    // is enough.
    TogglePlay();
    if (!m_playingSelection)
        TogglePlay();
}
