// The items that the wave player adds to the system menu.

#include "platform/ui/menu.h"
#include "platform/base/path.h"
#include "platform/desktop/launch.h"
#include "platform/gdi/resources.h"
#include "platform/media/cd_drives.h"
#include "shell/player_message_box.h"
#include "shell/strings.h"
#include "wave/recording/resources.h"
#include "wave/wave_player.h"

void CWavePlayer::AddWaveMenuItems()
{
    // An item is checked only when its device is available and its saved setting is not zero, so a
    // setting left from a machine that had the device has no effect.
    const auto syncItem = [](int id, const char* key, bool available) {
        return CMenu::Item{id, LoadString(id), available,
                           available && Profile().GetInt(kSettingSection, key, 0) != 0};
    };
    // The position moves on with each insertion, which keeps the items in the order of the list.
    int position = kPlayerMenuPosition;
    for (const CMenu::Item& item : {CMenu::Item{ID_WAVE_EDITOR, LoadString(ID_WAVE_EDITOR)}, CMenu::Item{},
                                    syncItem(ID_CD_SYNC, "CDSync", cdrom::IsCdRomDrive(0)),
                                    syncItem(ID_MIDI_SYNC, "MidiSync", mci::IsSequencerInstalled())})
        GetSystemMenu().InsertMenu(position++, item);
}

void CWavePlayer::OnInitMenuPopup()
{
    // OnWaveEditor opens this copy, so the file that opens is the one named in the menu, even if
    // the track changes while the menu is up.
    m_editorPath = m_path;
    CMenu::Item& item = GetSystemMenu().GetItem(ID_WAVE_EDITOR);
    item.text = LoadString(ID_WAVE_EDITOR);
    if (!m_editorPath.empty())
        item.text += " - " + CMenu::WithoutMnemonics(GetFileTitle(m_editorPath));
    // A file that is still being recorded is not offered for editing.
    item.enabled = !m_editorPath.empty() && !m_recording;
}

void CWavePlayer::OnWaveEditor()
{
    // "Nil" is both the default and a value that means no editor.
    const std::string editor = CProfile("kdwin.ini").GetString("General", "WAVEdit", "Nil");
    std::vector<std::string> command = desktop::SplitCommand(editor);
    // With no command at all, the sound file itself would be run.
    const bool configured = editor != "Nil" && !command.empty();
    // The sound file goes last, after the arguments of the configured command.
    command.push_back(m_editorPath);
    if (!configured || !desktop::Launch(command))
        PlayerMessageBox(IDS_PRODUCT, IDS_NO_WAVE_EDITOR, MB_OK, Beep::Yes, this);
}

void CWavePlayer::OnSync(const Message& command)
{
    // Only the check mark changes here; StartSyncedPlayers reads it through IsChecked when the
    // next recording starts.
    CMenu::Item& item = GetSystemMenu().GetItem(static_cast<int>(command.wParam));
    item.checked = !item.checked;
}

bool CWavePlayer::IsChecked(int item)
{
    return GetSystemMenu().GetItem(item).checked;
}
