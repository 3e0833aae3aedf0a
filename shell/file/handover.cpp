// The ways by which new entries reach the player.

#include "shell/file/file_player.h"
#include "shell/file/strings.h"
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
    Stop();
    m_playlist.Append(path);
    m_playlist.SetCurrent(m_playlist.GetCount());
    m_reload = true;
    if (Display().IsBlinking())
        LeaveEmptyDisplay();
    PostMessage(PM_PLAY);
}

void CFilePlayer::EndDialogSelection()
{
    m_selection.DeleteAll();
}
