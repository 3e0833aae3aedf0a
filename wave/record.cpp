// The wave player's side of a recording: starting it, showing it, and taking the file over.

#include "platform/base/path.h"
#include "platform/desktop/messaging.h"
#include "platform/desktop/window_table.h"
#include "platform/gdi/resources.h"
#include "platform/ui/folders.h"
#include "platform/ui/message_loop.h"
#include "shell/player_message_box.h"
#include "shell/strings.h"
#include "wave/recording/disk_space.h"
#include "wave/recording/record_file_dialog.h"
#include "wave/recording/resources.h"
#include "wave/wave_player.h"

namespace {

std::string Describe(const WaveFormat& format)
{
    // The rate is cut to whole kilohertz: 44100 shows as 44 and 11025 as 11.
    return std::to_string(format.bits) + " bits   " + std::to_string(format.rate / 1000) + " kHz   " +
           LoadString(format.channels == 1 ? IDS_MONO : IDS_STEREO) + "  ";
}

// The order number of the first entry to be played that has the path, or 0.
int FindPath(const CPlaylist& list, const std::string& path)
{
    int order = 0;
    for (const CPlaylistEntry& entry : list.GetEntries()) {
        // A path listed at orders 5 and 2 gives 2. As 0 means not found, it cannot also be an
        // entry's order.
        if (entry.path == path && (order == 0 || entry.order < order))
            order = entry.order;
    }
    return order;
}

} // namespace

void CWavePlayer::Record()
{
    // The window is its own last active popup as long as it has no dialog open.
    const bool hasDialog = &GetLastActivePopup() != this;
    if (!m_recordButton.IsWindowEnabled() || Display().IsEntering() || hasDialog || !CanOpenDialog())
        return;
    // Set before the dialog opens, so the editor item is already disabled while a name is chosen.
    // Each way of giving up has to clear it again.
    m_recording = true;
    if (!ChooseRecordPath() || !StartRecorder()) {
        m_recording = false;
        return;
    }
    // Comes straight after the recorder's start, so that the other players begin as close to it as
    // possible.
    StartSyncedPlayers();
    m_recordStart = GetTickTime();
    // Asked only now, because the file has to exist and StartRecorder has opened or created it.
    // OnRecordProgress measures disk use against this figure.
    m_startFreeSpace = GetFreeSpace(m_recordPath);
    // A paused file gives way.
    CFilePlayer::Stop();
    // Sets the track number that ShowRecording displays, so it goes first.
    MakeRecordingCurrent();
    ShowRecording();
    EnableControlsForRecording(true);
}

bool CWavePlayer::ChooseRecordPath()
{
    // The dialog opens at the last recording, or else at the current file, or else in the home
    // folder.
    if (m_recordPath.empty())
        m_recordPath = m_path;
    CRecordFileDlg dialog(GetFileTitle(m_recordPath),
                          m_recordPath.empty() ? GetHomeFolder() : GetFolder(m_recordPath));

    const bool hadFocus = m_recordButton.HasFocus();
    // Record refuses to run while its button is disabled, so a second dialog cannot open over this
    // one.
    m_recordButton.EnableWindow(false);
    const bool chosen = RunDialog(dialog) != IDCANCEL;
    // Playback may be going on by now, so the button is not simply switched on again.
    m_recordButton.EnableWindow(!IsPlaying());
    if (hadFocus)
        m_recordButton.SetFocus();

    if (chosen)
        m_recordPath = dialog.GetPathName();
    return chosen;
}

bool CWavePlayer::StartRecorder()
{
    const auto refuse = [this](int text) {
        PlayerMessageBox(IDS_PRODUCT, text, MB_ICONEXCLAMATION, Beep::Yes, this);
        return false;
    };
    // The format is checked before the file is opened, so a refusal here neither creates a file
    // nor touches one.
    if (!CanRecordFormat(m_format))
        return refuse(IDS_UNSUPPORTED_FORMAT);
    // Opening leaves an existing file's contents alone. The recorder then takes the writer over,
    // since it can be moved but not copied.
    CRiffWriter file(m_recordPath);
    if (!file.IsOpen())
        return refuse(IDS_CANNOT_WRITE);
    return m_recorder.Start(*this, m_stopButton, std::move(file), m_recordPath, m_format);
}

void CWavePlayer::StartSyncedPlayers()
{
    for (const auto& [item, className] :
         {std::pair{ID_CD_SYNC, kCdPlayerClass}, std::pair{ID_MIDI_SYNC, kMidiPlayerClass}}) {
        // Only a checked player whose window is found gets the message. It is posted, so the
        // recording does not wait for the other program.
        if (const WindowHandle player = IsChecked(item) ? desktop::FindWindow(className) : 0)
            desktop::PostMessage(player, PM_PLAY);
    }
}

void CWavePlayer::MakeRecordingCurrent()
{
    // Recording over a file that is already listed adds no second entry. The order is looked up
    // again afterwards because Append may just have created it.
    if (FindPath(m_playlist, m_recordPath) == 0)
        m_playlist.Append(m_recordPath);
    m_shownTrack = m_playlist.SetCurrent(FindPath(m_playlist, m_recordPath));
    m_path = m_recordPath;
    m_reload = true;
    m_position = 0;
}

void CWavePlayer::ShowRecording()
{
    if (IsExpanded())
        CollapseDisplay();
    if (Display().IsBlinking())
        Display().StopBlink();
    m_title = Describe(m_format);
    m_trackName = GetFileStem(m_recordPath);
    Display().SetFormat(CLedDisplay::Format::Minutes);
    Display().SetTrackMinSec(m_shownTrack, 0, 0);
    Display().SetText(m_title, m_trackName);
    Display().SetIcon(DisplayIcon::Record);
    SetProgress(0);
}

void CWavePlayer::EnableControlsForRecording(bool recording)
{
    // Read before any button is disabled. The focus goes from Record to Stop when a recording
    // starts, and from Stop to Play when it ends.
    const bool focusFollows = (recording ? m_recordButton : m_stopButton).HasFocus();
    for (const int id : {IDC_PROGRESS, IDC_REPEAT, IDC_SHUFFLE, IDC_INTRO, IDC_RECORD, IDC_RECORDSETTING})
        EnableControl(id, !recording);
    EnableTransport(!recording);
    m_stopButton.EnableWindow(recording);
    // Comes after EnableTransport, so Pause ends up disabled both at the start and at the end of a
    // recording.
    m_pauseButton.EnableWindow(false);
    if (focusFollows)
        (recording ? m_stopButton : m_playButton).SetFocus();
}

void CWavePlayer::OnRecordProgress(const Message& progress)
{
    // Each progress message updates one reading. Time stands in the cycle twice, so it is
    // refreshed on every second message and the other two on every fourth.
    static constexpr Reading cycle[] = {Reading::Time, Reading::Size, Reading::Time, Reading::DiskUse};
    switch (cycle[m_readingsShown++ % std::size(cycle)]) {
    case Reading::Time: {
        // The division gives whole seconds: 75.9 seconds become 75 and show as 1:15.
        const auto seconds = static_cast<int>((GetTickTime() - m_recordStart) / std::chrono::seconds(1));
        return Display().SetTrackMinSec(m_shownTrack, seconds / 60, seconds % 60);
    }
    case Reading::Size:
        // The byte count in lParam is cut to whole units of 1024. It goes behind the stored title,
        // which itself stays unchanged for the next message.
        return Display().SetText(m_title + std::to_string(progress.lParam / 1024) + "kB    ", m_trackName);
    case Reading::DiskUse:
        return SetProgress(GetPercentUsed(m_startFreeSpace, GetFreeSpace(m_recordPath)));
    }
}

void CWavePlayer::OnRecordClosed()
{
    // Cleared before the early return, so the state is right even when the session ends.
    m_recording = false;
    m_title = m_playlist.GetName();
    // Nobody is there to answer a box, and the screen may be gone.
    if (m_sessionEnding)
        return;

    Display().SetFormat(CLedDisplay::Format::Seconds);
    // The length is read from the file itself, which is closed by now and has its final sizes.
    GetFileLength(m_recordPath, m_length);
    UpdateDisplay(DisplayIcon::Stop, m_length);
    SetProgress(0);
    EnableControlsForRecording(false);
    // The fault is reported after the display and the controls are back to normal.
    m_recorder.ReportFault();
    // A close asked for during the recording was put off until the file was done. It comes last,
    // since the window is not to be used after it.
    if (m_closePending)
        DestroyWindow();
}
