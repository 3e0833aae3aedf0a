/*
 * Carries out the playlist dialog's work on collections: saving, saving under a new name, deleting
 * and switching to another. Each command writes the profile first, and changes the working copy,
 * the player's playlist and the controls only once that has succeeded. OfferToSave picks the
 * command that suits unsaved changes, and OnCollectionChange loads another collection only if it
 * returns true.
 */
#include "platform/base/text.h"
#include "platform/ui/message_box.h"
#include "playlist/new_collection_dialog.h"
#include "playlist/playlist_dialog.h"
#include "playlist/resource.h"
#include "playlist/strings.h"

// Save, SaveAs, Delete and OfferToSave return false only when the profile could not be written.

CComboBox& CPlaylistDlg::Collections()
{
    return GetDlgItem<CComboBox>(IDC_PL_COLLECTIONS);
}

void CPlaylistDlg::FillCollectionList()
{
    Collections().ResetContent();
    for (const std::string& name : ListCollections(m_player.profile))
        Collections().AddString(name);
}

// A name that the profile does not list, such as "No Title", is shown after those that it does.
void CPlaylistDlg::SelectCollection()
{
    int line = Collections().FindStringExact(m_workingCopy.GetName());
    if (line < 0 && HasName())
        line = Collections().AddString(m_workingCopy.GetName());
    Collections().SetCurSel(line);
}

bool CPlaylistDlg::Save()
{
    if (!CheckWritten(SaveCollection(m_player.profile, m_workingCopy.GetName(), m_workingCopy)))
        return false;
    AfterSave(m_workingCopy.GetName());
    return true;
}

bool CPlaylistDlg::SaveAs()
{
    CNewCollectionDlg dialog;
    // Cancelling counts as success, as does declining to overwrite, so OnCollectionChange then
    // goes on to load the other collection.
    if (dialog.DoModal() != IDOK)
        return true;
    const std::string& name = dialog.GetName();
    if (IsCollectionListed(m_player.profile, name) &&
        ShowMessage(kAskOverwrite, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return true;
    if (!CheckWritten(AddCollection(m_player.profile, name, m_workingCopy)))
        return false;
    AfterSave(name);
    // AfterSave has to come first, as SelectCollection looks for the name that it gives the
    // working copy.
    FillCollectionList();
    SelectCollection();
    return true;
}

void CPlaylistDlg::AfterSave(const std::string& name)
{
    // Unless Done follows, the player keeps its old list, and would write that back when it ends.
    if (IsPlayersCollection(name)) {
        // While the mark is set, SaveCollection keeps the stored entries and adds only those that
        // the player's list has gained since.
        m_player.playlist.SetSuperseded(true);
        m_player.playlist.SetModified(true);
    }
    m_workingCopy.SetName(name);
    m_workingCopy.SetModified(false);
    EnableButton(IDC_PL_SAVE, false);
    EnableButton(IDC_PL_DELETE, true);
    m_changed = true;
}

bool CPlaylistDlg::Delete()
{
    MessageBeep();
    if (ShowMessage(kWarnDelete, MB_ICONEXCLAMATION | MB_OKCANCEL) == IDCANCEL)
        return true;
    if (!CheckWritten(DeleteCollection(m_player.profile, m_workingCopy.GetName())))
        return false;
    // The stored entries have gone with the section, so the mark is taken off and a later save
    // writes the player's whole list. The test has to come before the working copy loses its name
    // below.
    if (IsPlayersCollection(m_workingCopy.GetName()))
        m_player.playlist.SetSuperseded(false);
    m_box.RemoveAll();
    m_workingCopy.Renumber();
    m_workingCopy.SetName("");
    FillCollectionList();
    SelectCollection();
    AfterRemoval();
    return true;
}

bool CPlaylistDlg::OfferToSave()
{
    const auto agrees = [this](const std::string& question) {
        return ShowMessage(question, MB_ICONQUESTION | MB_YESNO) == IDYES;
    };
    if (!m_workingCopy.IsModified())
        return true;
    // The first true operand ends each of these expressions: an empty list asks nothing, a refusal
    // returns true, and only consent reaches the command, whose result is then returned.
    if (!HasName())
        return m_workingCopy.IsEmpty() || !agrees(kAskSaveUnnamed) || SaveAs();
    const std::string nameAndMark = m_workingCopy.GetName() + " ?";
    // A named collection that was emptied is offered for deletion, not saved without entries.
    if (m_workingCopy.IsEmpty())
        return !agrees(kAskDelete + nameAndMark) || Delete();
    return !agrees(kAskSave + nameAndMark) || Save();
}

void CPlaylistDlg::OnCollectionChange()
{
    // Read before the offer, because SaveAs and Delete refill the combo box and select another
    // line.
    const std::string name = Collections().GetText(Collections().GetCurSel());
    if (OfferToSave()) {
        LoadCollection(m_player.profile, name, m_workingCopy);
        if (m_player.shuffle)
            m_workingCopy.Shuffle();
        // Loading and shuffling are no edits by the user; a flag left set would bring up the
        // question at the next change.
        m_workingCopy.SetModified(false);
        m_box.Fill();
        AfterRemoval();
    }
    // Also runs when the offer failed, which puts the combo box back on the collection that is
    // still being edited.
    SelectCollection();
}

bool CPlaylistDlg::CheckWritten(bool written)
{
    if (!written)
        ShowMessage(ReplaceFirst(kCannotWrite, "%s", GetSettingsFolder()), MB_ICONEXCLAMATION);
    return written;
}

bool CPlaylistDlg::IsPlayersCollection(const std::string& name) const
{
    // A player's list without a name goes by the noTitle text, so with "No Title" there, the name
    // "no title" matches it.
    const std::string& own = m_player.playlist.GetName();
    return EqualsIgnoreCase(name, own.empty() ? m_player.noTitle : own);
}
