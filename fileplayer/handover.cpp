// The ways by which new entries reach the player.

#include "fileplayer/file_player.h"
#include "fileplayer/strings.h"
#include "platform/gdi/resources.h"
#include "playlist/playlist_dialog.h"
#include "shell/player_message_box.h"

#include <filesystem>

namespace {

// A file that cannot be reached for any other reason is left to MCI, which says why.
bool IsMissing(const std::string& path)
{
    std::error_code error;
    return std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
}

} // namespace

void CFilePlayer::OnOpenFile(const Message& message)
{
    const std::string& path = message.text;
    if (m_dialog) {
        PlayerMessageBoxArg(IDS_PRODUCT, IDS_DIALOG_IS_OPEN, path, MB_OK, Beep::No, this);
        return;
    }
    if (IsMissing(path)) {
        PlayerMessageBoxArg(IDS_PRODUCT, IDS_NO_SUCH_FILE, path, MB_ICONEXCLAMATION, Beep::No, this);
        return;
    }
    // An entry past the limit would be played once and lost at the next start.
    if (m_playlist.GetCount() >= kMaxPlaylistEntries) {
        PlayerMessageBoxArg(IDS_PRODUCT, IDS_PLAYLIST_IS_FULL, path, MB_ICONEXCLAMATION, Beep::No, this);
        return;
    }
    Stop();
    m_playlist.Append(path);
    m_playlist.SetCurrent(m_playlist.GetCount());
    m_reload = true;
    if (Display().IsBlinking())
        LeaveEmptyDisplay();
    PostMessage(PM_PLAY);
}

bool CFilePlayer::Playlist()
{
    CWnd& button = GetDlgItem(IDC_PLAYLIST);
    if (!button.IsWindowEnabled() || !CanOpenDialog())
        return false;
    const bool hadFocus = button.HasFocus();
    button.EnableWindow(false);
    if (IsPaused()) {
        ReleaseDevice();
        MovePicture(false);
        Display().SetIcon(DisplayIcon::Stop);
    }
    Display().StopBlink();

    RunPlaylistDialog();
    // The program may have ended behind the dialog.
    if (!IsWindow())
        return true;
    if (m_playlist.IsEmpty())
        EnterEmptyDisplay();
    else
        LeaveEmptyDisplay();
    button.EnableWindow(true);
    if (hadFocus)
        button.SetFocus();
    return true;
}

void CFilePlayer::RunPlaylistDialog()
{
    CPlaylistDlg dialog(
        {.title = LoadString(IDS_PLAYLIST_TITLE),
         .defaultExtension = LoadString(IDS_DEFAULT_EXTENSION),
         .filter = LoadString(IDS_FILE_FILTER)},
        {*this, *this, Profile(), m_playlist, m_selection, m_shuffleButton.IsOn(), LoadString(IDS_NO_TITLE)});
    m_dialog = &dialog;
    RunDialog(dialog);
    m_dialog = nullptr;
    if (IsWindow() && dialog.HasStoppedPlayer())
        CueFirstEntry();
}

// The selection has played to its end, or an entry of it has failed.
void CFilePlayer::EndDialogSelection()
{
    if (m_dialog)
        m_dialog->TogglePlay();
}
