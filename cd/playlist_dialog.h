#pragma once

#include "cd/track_title_edit.h"
#include "platform/ui/dialog.h"
#include "playlist/playlist_box.h"
#include "protocol/player_control.h"

// Edits what is known of the loaded disc, while the player plays on. Titles go straight into the
// player's lists; the playlist is edited in a working copy, which reaches the player with Done.
class CCdPlaylistDlg : public CDialog, private CPlaylistBox::Owner, private CTrackTitleEdit::Owner {
public:
    CCdPlaylistDlg(CPlayerControl& player, CPlaylist& titles, CPlaylist& playlist, CPlaylist& selection);

    // Hands over the playlist, writes the disc database and ends the dialog.
    void OnDone();
    // The selection has been played.
    void ResetPlayButton();

private:
    // The list that Play takes its selection from.
    enum class FocusState { None, Playlist, TrackList };

    const MessageMap& GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnPaint();
    void OnPlay();
    void StoreDiscTitle();

    // The two lists, in playlist_dialog_lists.cpp.
    CListBox& TrackList() const;
    std::vector<std::string> GetSelectedTracks() const;
    void SetFocusState(FocusState state);
    void OnTrackListSelChange();
    void OnPlaylistSelChange() { SetFocusState(FocusState::Playlist); }
    void OnAdd();
    void OnAddAll();
    void OnClear();
    void AfterRemoval();
    int Ask(const std::string& text, unsigned style);

    std::string GetLineTitle(const CPlaylistEntry& entry) const override;
    void OnDragStart() override { OnPlaylistSelChange(); }
    void OnEntryMoved() override {}
    void OnRemove() override;
    void OnTitleChanged(int track) override;
    void SelectTrackLine(int index) override;

    CPlayerControl& m_player;
    CPlaylist& m_titles;
    CPlaylist& m_playlist;
    CPlaylist& m_selection;
    CPlaylist m_workingCopy;
    CPlaylistBox m_playlistBox{*this, m_workingCopy, CPlaylistBox::Boundary::LowerLine};
    CTrackTitleEdit m_titleEdit{*this, m_titles};
    FocusState m_focusState = FocusState::None;
    bool m_playButtonStops = false;
};
