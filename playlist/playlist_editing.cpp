/*
 * Keeps the buttons, the two list selections and the working copy in step while entries are added,
 * removed, cleared or moved. m_source records which list Play reads, and SetSelectionSource
 * changes it together with the buttons that depend on it. Disabling a button moves the focus to
 * Done, so handlers set the focus they want last. Edits set m_changed, which makes OnDone hand the
 * list over.
 */
#include "platform/ui/message_box.h"
#include "playlist/playlist_dialog.h"
#include "playlist/resource.h"
#include "playlist/strings.h"

// The keyboard is never left on a disabled button. A handler that wants it elsewhere moves it afterwards.
void CPlaylistDlg::EnableButton(int id, bool enable)
{
    EnableControl(id, enable);
    if (!enable)
        GetDlgItem(IDC_PL_DONE).SetFocus();
}

void CPlaylistDlg::EnableAddAll()
{
    EnableButton(IDC_PL_ADD_ALL, FileList().GetCount() > 0 && !m_box.IsFull());
}

void CPlaylistDlg::SetSelectionSource(Source source)
{
    // Nothing below runs when the source stays the same, so callers that need Add or Remove in a
    // certain state set it themselves.
    if (source == m_source)
        return;
    if (source == Source::Playlist && m_box.GetSelCount() > 0) {
        FileList().SelectAll(false);
        EnableButton(IDC_PL_REMOVE, true);
        EnableButton(IDC_PL_ADD, false);
    } else if (source == Source::Files && FileList().GetSelCount() > 0) {
        if (!m_box.IsFull())
            EnableButton(IDC_PL_ADD, true);
        EnableButton(IDC_PL_REMOVE, false);
    } else {
        // A list without a selection cannot be the source. Play is then disabled, while Add and
        // Remove keep their state.
        source = Source::None;
    }
    EnableButton(IDC_PL_PLAY, source != Source::None);
    m_source = source;
}

void CPlaylistDlg::OnFilesSelChange()
{
    if (FileList().GetSelCount() == 0)
        return;
    m_box.SelectAll(false);
    SetSelectionSource(Source::Files);
    // Disabling Remove may have sent the focus to Done, so the list takes it back.
    FileList().SetFocus();
}

void CPlaylistDlg::OnPlaylistSelChange()
{
    if (m_box.GetSelCount() == 0)
        return;
    FileList().SelectAll(false);
    // Repeated here because SetSelectionSource returns early when the playlist already is the
    // source.
    EnableButton(IDC_PL_REMOVE, true);
    SetSelectionSource(Source::Playlist);
    m_box.SetFocus();
}

void CPlaylistDlg::OnLBSelChangedNotify(int controlId)
{
    EnableAddAll();
    EnableButton(IDC_PL_ADD, false);
    // Falls back to None when nothing is selected in the playlist.
    SetSelectionSource(Source::Playlist);
    GetDlgItem(controlId == IDC_FILE_DIRECTORIES ? IDC_FILE_DIRECTORIES : IDC_FILE_TYPES).SetFocus();
}

std::vector<std::string> CPlaylistDlg::GetSelectedFiles()
{
    std::vector<std::string> paths;
    for (const int index : FileList().GetSelItems())
        paths.push_back(GetListedPath(index));
    return paths;
}

void CPlaylistDlg::OnAdd()
{
    m_changed = true;
    if (!m_box.AppendEntries(GetSelectedFiles())) {
        MessageBeep();
        ShowMessage(kPlaylistFull, MB_ICONEXCLAMATION);
    }
    EnableButton(IDC_PL_CLEAR, !m_workingCopy.IsEmpty());
    EnableButton(IDC_PL_SAVE_AS, !m_workingCopy.IsEmpty());
    // Unlike AfterRemoval, this does not ask IsModified.
    EnableButton(IDC_PL_SAVE, HasName() && !m_workingCopy.IsEmpty());
    if (m_box.IsFull()) {
        EnableButton(IDC_PL_ADD, false);
        EnableButton(IDC_PL_ADD_ALL, false);
    }
}

void CPlaylistDlg::OnAddAll()
{
    // OnAdd works on the selected files, so the whole list is selected for the call and cleared
    // afterwards.
    FileList().SelectAll(true);
    OnAdd();
    FileList().SelectAll(false);
    SetSelectionSource(Source::Playlist);
    EnableButton(IDC_PL_ADD, false);
    // When the list is full, Add All is disabled and the focus stays on Done.
    if (!m_box.IsFull())
        GetDlgItem(IDC_PL_ADD_ALL).SetFocus();
}

void CPlaylistDlg::OnRemove()
{
    if (m_box.GetSelCount() == 0)
        return;
    // Removing everything goes through OnClear, so the user is asked first.
    if (m_box.IsAllSelected()) {
        OnClear();
        return;
    }
    m_box.RemoveSelected();
    AfterRemoval();
}

void CPlaylistDlg::OnClear()
{
    MessageBeep();
    if (ShowMessage(kAskClear, MB_ICONEXCLAMATION | MB_OKCANCEL) == IDCANCEL)
        return;
    m_box.RemoveAll();
    AfterRemoval();
}

// Also after a whole list has made way for another.
void CPlaylistDlg::AfterRemoval()
{
    const bool hasEntries = !m_workingCopy.IsEmpty();
    EnableButton(IDC_PL_SAVE, HasName() && m_workingCopy.IsModified() && hasEntries);
    EnableButton(IDC_PL_SAVE_AS, hasEntries);
    EnableButton(IDC_PL_CLEAR, hasEntries);
    EnableButton(IDC_PL_DELETE, HasName());
    EnableAddAll();
    EnableButton(IDC_PL_ADD, FileList().GetSelCount() > 0 && !m_box.IsFull());
    SetSelectionSource(Source::Files);
    // SetSelectionSource leaves Remove alone if the source already was Files or if it ends as
    // None, so it is disabled here in any case.
    EnableButton(IDC_PL_REMOVE, false);
    m_changed = true;
}

void CPlaylistDlg::OnEntryMoved()
{
    EnableButton(IDC_PL_SAVE, HasName());
    m_changed = true;
}
