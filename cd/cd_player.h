#pragma once

#include "cd/cd_audio_device.h"
#include "shell/panel_player.h"

class CCdPlaylistDlg;

// The CD player's window. Its playlist and its selection hold track numbers; see track_lists.h.
// Message boxes and the playlist dialog let timer ticks, notices and commands through, so the state
// may be another after any call that can show one.
class CCdPlayer : public CPanelPlayer, private CCdAudioDevice {
public:
    CCdPlayer();

    void Play() override;
    void Stop() override;
    void Pause() override;
    void Eject() override;
    void FastForward() override;
    void Rewind() override;
    void SkipForward() override;
    void SkipBackward() override;
    bool Playlist() override;
    bool GoToTrack(int track) override;
    void Activate() override;

private:
    static constexpr int kDriveButtons = 4;
    static constexpr int kPollTimer = 10;
    // Two seconds.
    static constexpr int kOwedRetryTicks = 7;

    // What the display and the slider show of a track that becomes the current one.
    enum class Time { Zero, Length };
    enum class Slider { Keep, Reset };
    enum class Tray { Opening, Closing };

    const MessageMap& GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnDestroy();
    void ReportError(MciError error) override;
    void TellImageFault(MciError fault);
    void CloseDialog();

    // transport.cpp
    bool Accepts(int button) const;
    void EndPlaying();
    void WindTo(int second, bool& busy);
    void ContinueFromSlider();
    CPlaylist& BeginSkip();
    void EndSkip(const CPlaylist& list);
    void OnHScroll(const Message& scroll);
    void OnIntro();
    void OnShuffle();

    // runs.cpp
    bool IsIntro() const { return m_introButton.IsOn(); }
    void PlayFromStart(const CPlaylist& list);
    // A play that the user asked for, one that the player begins by itself, or one taken up again.
    enum class Attempt { First, ByItself, AfterLoss };
    void PlayCurrent(Attempt attempt = Attempt::First);
    void LimitSliderToPlayable();
    void PlanRun();
    Tmsf GetPlayFrom(int track) const;
    void GoOnAfterFailure(MciError error);
    void StopDrive();
    void OnMciNotify(const Message& notice);
    void EndByItself();
    void NoteHeard(Tmsf position);
    bool IsWorthTryingAgain();
    int SecondsBetween(Tmsf from, Tmsf to) const;
    void EndAfterLosses();
    void StopWhereHeard(Tmsf heard);
    void SelectTrack(int track);
    void GoToFirstEntry();

    // poll.cpp
    void OnTimer(const Message& tick);
    void PollDrive();
    DisplayIcon GetStateIcon() const;
    void FollowDrive();
    void FollowPosition(Tmsf position);

    // disc.cpp
    bool OpenDrive(Report report);
    void StartDrive(Report report);
    void OnDiscArrived();
    void OnDiscRemoved();
    void LoadDisc(Attempt play = Attempt::First);
    bool TakeOverDrive();
    void PlayByItself();
    void DropDisc();
    void ForgetDisc();
    void OnDriveButton(const Message& command);
    void SwitchDrive();

    // panel.cpp
    void PaintExpanded(CDC& dc) override;
    void AnimateTray(Tray movement);
    void OnSize();
    void SetCurrentEntry(int track, Time time, Slider slider);
    void ShowTitles();
    void ShowPosition(Tmsf position);
    void ShowSeconds(int seconds);
    void ShowStopped();
    void ShowNoDisc();
    void EnableTransport(bool enable);

    CPlayerButton m_ejectButton;
    std::array<CLedCheckButton, kDriveButtons> m_driveButtons;
    CCdPlaylistDlg* m_dialog = nullptr;

    int m_driveIndex = 0;
    MediaDevice m_device;
    bool m_discLoaded = false;
    CPlaylist m_titles;

    // 0 is none.
    int m_currentTrack = 0;
    // In seconds, as are the slider's positions.
    int m_trackLength = 0;
    std::optional<int> m_lastShownSecond;
    // The order number of the entry that is heard, and the entries left of its run, itself included.
    int m_runOrder = 0;
    int m_runRemaining = 0;

    bool m_playing = false;
    bool m_paused = false;
    bool m_selectionPlaying = false;
    // Whether the last play request was accepted, and whether its end is still to be acted on.
    bool m_playResult = false;
    bool m_awaitingNotice = false;
    // Where the drive was asked to play from, and where the poll has since found it playing beyond
    // that: nothing until something more has been heard. Until then, the place shown when the play
    // was asked for stands for where it was heard: after a seek, nothing of the new place has been.
    Tmsf m_playedFrom;
    Tmsf m_shownAtPlay;
    std::optional<Tmsf> m_heard;
    // Where a play was last heard before its latest loss, and how many of its losses have come in a
    // row with little heard between them; nothing for a play that the user began and has lost nothing.
    struct Losses {
        Tmsf heard;
        int hasty = 0;
    };
    std::optional<Losses> m_losses;
    bool m_sliderHeld = false;

    // Whether the play under way was begun by the player itself for a disc that came, and nothing of
    // it has been heard yet; and whether such a play is still owed, because the drive was not ready
    // for it or lost it.
    bool m_playingByItself = false;
    bool m_playOwed = false;
    // Polls left before an owed play is tried once more, though the drive is not ready: the drive
    // starts a process in place of a lost one only now and then by itself.
    int m_owedRetryTicks = 0;

    // The image error last told of the drive in use.
    MciError m_toldFault = 0;

    bool m_pollBusy = false;
    bool m_switchBusy = false;
    bool m_fastForwardBusy = false;
    bool m_rewindBusy = false;
};
