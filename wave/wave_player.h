#pragma once

#include "fileplayer/file_player.h"
#include "wave/recording/wave_recorder.h"

constexpr int IDC_RECORDSETTING = 1450;
constexpr int IDC_RECORDER = 1452;

// QVWAV's window: the file player with recording added. While it records, whatever would touch the
// playlist or the playing device is refused.
class CWavePlayer : public CFilePlayer {
public:
    CWavePlayer();

    void Play() override;
    void Stop() override;
    void Record() override;
    bool Playlist() override;
    bool GoToTrack(int position) override { return !m_recording && CFilePlayer::GoToTrack(position); }
    bool ExpandDisplay() override { return !m_recording && CFilePlayer::ExpandDisplay(); }

private:
    // What each buffer of a recording brings up to date, in turn.
    enum class Reading { Time, Size, DiskUse };

    const MessageMap& GetMessageMap() const override;
    bool OnInitDialog() override;
    void LoadSettings() override;
    void SaveSettings() override;
    void EnableButtonsFor(Activity activity) override;
    void ClosePlayer() override;
    void OnEndSession(const Message& message);
    void OnLButtonDown(const Message& press);
    void OnLButtonUp(const Message& release);
    void OnRecordSetting();

    // menu.cpp
    void AddWaveMenuItems();
    void OnInitMenuPopup();
    void OnWaveEditor();
    void OnSync(const Message& command);
    bool IsChecked(int item);

    // record.cpp
    bool ChooseRecordPath();
    bool StartRecorder();
    void StartSyncedPlayers();
    void MakeRecordingCurrent();
    void ShowRecording();
    void EnableControlsForRecording(bool recording);
    void OnRecordProgress(const Message& progress);
    void OnRecordClosed();

    CPlayerButton m_recordButton;
    CPlayerButton m_recordSettingButton;
    CWaveRecorder m_recorder;
    WaveFormat m_format;

    // From the opening of the file-name dialog until the file is closed or the start refused.
    bool m_recording = false;
    bool m_closePending = false;
    bool m_sessionEnding = false;
    std::string m_recordPath;
    std::chrono::steady_clock::time_point m_recordStart;
    std::uint64_t m_startFreeSpace = 0;
    std::size_t m_readingsShown = 0;
    // The current file when the menu opened.
    std::string m_editorPath;
};
