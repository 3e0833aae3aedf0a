#pragma once

#include "fileplayer/mci_device.h"
#include "shell/panel_player.h"

class CPlaylistDlg;

constexpr int IDC_REPEAT = 1402;
constexpr int IDC_INTRO = IDC_REPEAT + kIntroAfterRepeat;
constexpr int IDC_SHUFFLE = IDC_REPEAT + kShuffleAfterRepeat;

// The player of QVWAV and QVMIDI: plays a list of files, one MCI device at a time.
//
// To change the entry that plays, an operation only chooses the entry and stops the device. The
// device's notice then does what it does at the end of a file: it plays the next one.
class CFilePlayer : public CPanelPlayer, protected CMciDevice {
public:
    void Play() override;
    void Stop() override;
    void Pause() override;
    void FastForward() override { Wind(m_fastForwardButton, +kWindStep); }
    void Rewind() override { Wind(m_rewindButton, -kWindStep); }
    void SkipForward() override;
    void SkipBackward() override;
    bool GoToTrack(int position) override;
    bool Playlist() override;

protected:
    enum class Transport { Stopped, Playing, Paused };

    static constexpr int kPositionTimer = 100;

    CFilePlayer(const PanelLayout& layout, const char* name, auxiliary::Technology source, IconHandle icon,
                std::uint32_t lacks);

    const MessageMap& GetMessageMap() const override;
    bool OnInitDialog() override;
    void LoadSettings() override;
    void SaveSettings() override;
    void OnEndSession(const Message& message);
    void PaintExpanded(CDC& dc) override;
    // The picture alone, without the frame round it.
    void PaintPicture(CDC& dc);

    bool IsPlaying() const { return m_transport == Transport::Playing; }
    bool IsPaused() const { return m_transport == Transport::Paused; }
    bool IsEmpty() const { return m_playlist.IsEmpty() && m_selection.IsEmpty(); }
    void EnableTransport(bool enable);
    void UpdateDisplay(DisplayIcon icon, std::uint32_t time);
    // Closes a playing or paused device, and forgets the position.
    void ReleaseDevice();

    // cueing.cpp
    void CueFirstEntry();
    // The next Play takes the entry with this order number.
    void CueEntry(int order);
    void EnterEmptyDisplay();
    void LeaveEmptyDisplay();

    // What the display shows. The track is the entry's position in its list.
    std::string m_title;
    std::string m_trackName;
    std::string m_path;
    int m_shownTrack = 0;
    std::uint32_t m_length = 0;
    // Where the next play starts.
    std::uint32_t m_position = 0;
    // The next Play takes the playlist's current entry, not the one after it.
    bool m_reload = false;

private:
    static constexpr int kWindStep = 10;

    MciError Open(MediaDevice& device, const std::string& path) override;
    int ShowError(CWnd& owner, MciError error, unsigned style) override;
    int OnQueuedCommand(const Message& message);
    void OnDestroy();
    void MovePicture(bool open);

    // play.cpp
    // From the play-selection list, which has entries only while the playlist dialog is open.
    void PlaySelection(const std::optional<PlaylistCue>& entry, std::uint32_t from);
    void PlayNextEntry();
    bool ChooseTrack();
    MciError OpenAndPlay();
    void RecoverFrom(MciError error);
    void Resume();
    void ShowPlaying();
    void InterruptPlay();
    void OnMciNotify(const Message& notice);
    void PlayAgainAfterLoss();
    bool IsStuck() const;

    // transport.cpp
    void Wind(const CPlayerButton& button, int steps);
    void StopOnEntry(int order);
    void PlayFromTop();
    void SetPositionToPercent(int percent);
    void JumpToPosition();
    void OnHScroll(const Message& scroll);
    void OnDrawItem(const Message& message);
    void OnTimer(const Message& tick);
    void FollowPosition();
    void OnShuffle();
    void OnIntro();

    // cueing.cpp
    void SetDisplayNames(const std::optional<PlaylistCue>& entry, const CPlaylist& list);
    void ShowCurrentEntry();

    // handover.cpp
    void OnOpenFile(const Message& message);
    void RunPlaylistDialog();
    void EndDialogSelection();

    Transport m_transport = Transport::Stopped;
    // The entry that is playing or paused.
    PlaylistCue m_openEntry;
    // Notices still to come from the open device's plays that a jump or a pause has replaced.
    int m_replacedPlays = 0;
    // The device has been closed, and its notice will play the next entry.
    bool m_interrupted = false;
    // Where the entry played again from after its sound was lost.
    std::optional<std::uint32_t> m_replayedFrom;
    // The user is letting the player pass over files that cannot be found.
    bool m_skippingAfterError = false;
    // The playlist dialog, while it is open.
    CPlaylistDlg* m_dialog = nullptr;
};
