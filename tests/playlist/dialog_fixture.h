#pragma once

#include "playlist/playlist_dialog.h"
#include "playlist/resource.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/ui_rig.h"

#include <gmock/gmock.h>

using Lines = std::vector<std::string>;

// The playlist dialog of a player that only notes what it is told.
class PlaylistDialog : public testing::Test {
protected:
    struct FakePlayer : CDialog, CPlayerControl {
        FakePlayer() { Create({"Player", {0, 0, 10, 10}, {}}); }
        void Stop() override { log += "stop "; }
        void Play() override { log += "play "; }
        const MessageMap& GetMessageMap() const override;

        std::string log;
    };

    PlaylistDialog();

    // Runs the dialog, and cancels it unless the script has ended it. Returns its stopped flag.
    bool Edit(const std::function<void()>& script);

    static CPlaylist ListOf(std::string_view letters);
    // The entries' file stems, in list order.
    static std::string Letters(const CPlaylist& list);
    std::string Stored(const std::string& name) const;

    CListBox& List(int id) const { return dialog->GetDlgItem<CListBox>(id); }
    CListBox& Box() const { return List(IDC_PL_ENTRIES); }
    CComboBox& Collections() const { return dialog->GetDlgItem<CComboBox>(IDC_PL_COLLECTIONS); }
    Lines LinesOf(int id) const;
    Point LinePoint(int id, int line) const { return List(id).GetItemRect(line).TopLeft() + Point{20, 5}; }
    // The captions of the enabled editing buttons.
    std::string Enabled() const;

    void Press(int id) { ui.Click(dialog->GetDlgItem(id)); }
    void Select(int id, int line, int keys = 0) { ui.Click(List(id), LinePoint(id, line), keys); }
    void Choose(int comboId, int line);
    void ExpectNewName(const std::string& name);

    rig::UiRig ui;
    FakePlayer player;
    CProfile profile{"player.ini"};
    CPlaylist playlist;
    CPlaylist selection;
    bool shuffle = false;
    const std::string music = rig::Sandbox() / "music";
    CPlaylistDlg* dialog = nullptr;
};
