#pragma once

#include "platform/ui/file_dialog.h"
#include "playlist/playlist_box.h"
#include "protocol/player_control.h"

// The playlist editor of the file players. It edits a working copy, which reaches the player with
// Done; collections are read and written at once. The player plays on meanwhile.
class CPlaylistDlg : public CFileDialog, private CPlaylistBox::Owner {
public:
    // What the dialog needs of the player that opens it.
    struct Player {
        CWnd& window;
        CPlayerControl& control;
        CProfile& profile;
        CPlaylist& playlist;
        // Played before the playlist.
        CPlaylist& playSelection;
        bool shuffle;
        // The collection that keeps the playlist between runs while it has no name.
        std::string noTitle;
    };

    CPlaylistDlg(FileDialogOptions options, Player player);

    int DoModal() override;
    // Whether the dialog stopped the player as it closed.
    bool HasStoppedPlayer() const { return m_stopped; }
    // As a click on the Play button, which reads Stop while a selection plays.
    void TogglePlay();

private:
    // The list that Play takes its selection from.
    enum class Source { None, Playlist, Files };

    const MessageMap& GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnLBSelChangedNotify(int controlId) override;
    void OnPaint();
    void OnDone();
    void StopPlayer();

    std::string GetLineTitle(const CPlaylistEntry& entry) const override { return entry.GetFileTitle(); }
    void OnDragStart() override { SetSelectionSource(Source::Playlist); }
    void OnEntryMoved() override;

    // Selections and editing, in playlist_editing.cpp.
    void EnableButton(int id, bool enable);
    void EnableAddAll();
    void SetSelectionSource(Source source);
    void OnFilesSelChange();
    void OnPlaylistSelChange();
    void OnPlaylistDoubleClick() { PlayFrom(Source::Playlist); }
    std::vector<std::string> GetSelectedFiles();
    void PlayFrom(Source source);
    void OnAdd();
    void OnAddAll();
    void OnRemove() override;
    void OnClear();
    void AfterRemoval();

    // Collections, in playlist_collections.cpp.
    CComboBox& Collections();
    void FillCollectionList();
    void SelectCollection();
    bool Save();
    bool SaveAs();
    bool Delete();
    bool OfferToSave();
    void OnCollectionChange();
    void AfterSave(const std::string& name);
    bool CheckWritten(bool written);
    bool IsPlayersCollection(const std::string& name) const;
    bool HasName() const { return !m_workingCopy.GetName().empty(); }

    Player m_player;
    CPlaylist m_workingCopy;
    CPlaylistBox m_box{*this, m_workingCopy, CPlaylistBox::Boundary::UpperLine};
    Source m_source = Source::None;
    bool m_playingSelection = false;
    // There is something for Done to hand to the player.
    bool m_changed = false;
    bool m_stopped = false;
};
