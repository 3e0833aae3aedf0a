/*
 * Runs the real playlist dialog on a small music folder and lets a test script operate it from
 * inside DoModal. The dialog works on the fixture's playlist, selection and profile, which the
 * test inspects afterwards, and on a fake player that logs its orders. The helpers turn lists and
 * buttons into short strings for comparison.
 */
#include "tests/playlist/dialog_fixture.h"

#include "platform/base/path.h"
#include "protocol/player_messages.h"

const MessageMap& PlaylistDialog::FakePlayer::GetMessageMap() const
{
    // Play is also reached by a PM_PLAY message, so its log entry appears once that message is
    // handled; other messages fall through to CDialog.
    static const MessageMap map{&CDialog::GetMessageMap(), {On(PM_PLAY, &FakePlayer::Play)}};
    return map;
}

PlaylistDialog::PlaylistDialog()
{
    for (const char* name : {"x.wav", "Y.WAV", "z.wav", "notes.txt", ".hidden.wav", "more/m.wav"})
        rig::WriteFile(JoinPath(music, name), "");
}

bool PlaylistDialog::Edit(const std::function<void()>& script)
{
    CPlaylistDlg editor({.title = "Playlist",
                         .defaultExtension = "WAV",
                         .filter = "Sound|*.wav|All Files|*.*||",
                         .initialFolder = music},
                        {player, player, profile, playlist, selection, shuffle, "No Title"});
    // The helpers reach the controls through this pointer, so they work just while the script
    // runs; the editor is gone after the return.
    dialog = &editor;
    ui.ExpectDialog([&](CDialog&) {
        script();
        ui.Key(editor, VK_ESCAPE);
    });
    editor.DoModal();
    dialog = nullptr;
    return editor.HasStoppedPlayer();
}

CPlaylist PlaylistDialog::ListOf(std::string_view letters)
{
    CPlaylist list;
    for (const char letter : letters)
        list.Append(std::string("/") + letter);
    return list;
}

std::string PlaylistDialog::Letters(const CPlaylist& list)
{
    std::string letters;
    for (const CPlaylistEntry& entry : list.GetEntries())
        letters += GetFileStem(entry.path);
    return letters;
}

std::string PlaylistDialog::Stored(const std::string& name) const
{
    CPlaylist list;
    LoadCollection(profile, name, list);
    return Letters(list);
}

Lines PlaylistDialog::LinesOf(int id) const
{
    Lines lines;
    for (int line = 0; line < List(id).GetCount(); ++line)
        lines.push_back(List(id).GetText(line));
    return lines;
}

std::string PlaylistDialog::Enabled() const
{
    std::string captions;
    for (const int id : {IDC_PL_SAVE, IDC_PL_SAVE_AS, IDC_PL_DELETE, IDC_PL_PLAY, IDC_PL_ADD, IDC_PL_ADD_ALL,
                         IDC_PL_CLEAR, IDC_PL_REMOVE}) {
        if (dialog->IsControlEnabled(id))
            captions += (captions.empty() ? "" : " ") + dialog->GetDlgItem(id).GetWindowText();
    }
    // Drops mnemonic marks and dots, so "&Play" is reported as "Play".
    std::erase_if(captions, [](char letter) { return letter == '&' || letter == '.'; });
    return captions;
}

void PlaylistDialog::Choose(int comboId, int line)
{
    dialog->GetDlgItem<CComboBox>(comboId).SetCurSel(line);
    // SetCurSel notifies nobody, so the message a user's choice would send is sent by hand.
    dialog->SendMessage(WM_COMMAND, comboId, CBN_SELCHANGE);
}

void PlaylistDialog::ExpectNewName(const std::string& name)
{
    // The prompt opens after this function has returned, hence the copy of the name. Call it
    // before pressing the button that opens the prompt.
    ui.ExpectDialog([this, name](CDialog& prompt) {
        ui.Type(prompt, name);
        ui.Key(prompt, VK_RETURN);
    });
}
