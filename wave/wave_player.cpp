/*
 * Adds recording to the file player's window: its controls, its stored format and the rules for
 * what may happen meanwhile. m_recording steers the overrides: while it is set, Stop goes to the
 * recorder, and Play and Playlist do nothing. The recorder is itself a child control, bound in
 * OnInitDialog, and reports back through posted messages. Closing the window during a recording is
 * put off, while the end of the session finishes the file at once.
 */
#include "wave/wave_player.h"

#include "wave/images.h"
#include "wave/recording/resources.h"
#include "wave/recording/wave_format_dialog.h"

#include <algorithm>

namespace {

// The recorder needs a window but shows nothing, so it is one unit in size and lies outside the
// panel's top left corner.
constexpr ControlTemplate kRecordingControls[] = {
    {IDC_RECORDSETTING, ControlKind::OwnerDrawButton, "Record Setting (&Q)", {168, 36, 24, 8}, WS_TABSTOP},
    {IDC_RECORDER, ControlKind::BlackFrame, "", {-10, -10, 1, 1}},
};

constexpr PanelLayout kPanel{
    .className = kWavePlayerClass,
    .repeatId = IDC_REPEAT,
    .fourthButton =
        ControlTemplate{IDC_RECORD, ControlKind::OwnerDrawButton, "&Record", {254, 6, 24, 8}, WS_TABSTOP},
    .extraControls = kRecordingControls,
    .playlistText = "P&laylist",
};

} // namespace

CWavePlayer::CWavePlayer()
    : CFilePlayer(kPanel, "Wave Player", auxiliary::Technology::Wave, kWavePlayerIcon,
                  CapabilityBit(ControlSlot::Eject))
{
    // Called here and not in a base constructor, because only now do the members exist and virtual
    // calls reach this class's overrides.
    CreatePanel();
}

const MessageMap& CWavePlayer::GetMessageMap() const
{
    static const MessageMap map{&CFilePlayer::GetMessageMap(),
                                {
                                    On(PM_RECORDPROGRESS, &CWavePlayer::OnRecordProgress),
                                    On(PM_RECORDCLOSED, &CWavePlayer::OnRecordClosed),
                                    On(WM_LBUTTONDOWN, &CWavePlayer::OnLButtonDown),
                                    On(WM_LBUTTONUP, &CWavePlayer::OnLButtonUp),
                                    On(WM_INITMENUPOPUP, &CWavePlayer::OnInitMenuPopup),
                                    On(WM_ENDSESSION, &CWavePlayer::OnEndSession),
                                    OnCommand(IDC_RECORDSETTING, &CWavePlayer::OnRecordSetting),
                                    OnCommand(ID_WAVE_EDITOR, &CWavePlayer::OnWaveEditor),
                                    OnCommands(ID_MIDI_SYNC, ID_CD_SYNC, &CWavePlayer::OnSync),
                                    OnSysCommand(ID_WAVE_EDITOR, &CWavePlayer::OnWaveEditor),
                                    OnSysCommand(ID_MIDI_SYNC, &CWavePlayer::OnSync),
                                    OnSysCommand(ID_CD_SYNC, &CWavePlayer::OnSync),
                                }};
    return map;
}

bool CWavePlayer::OnInitDialog()
{
    CFilePlayer::OnInitDialog();
    AddWaveMenuItems();
    m_recordButton.Bind(*this, IDC_RECORD, Glyph::Record, m_bigSizeId);
    m_recordSettingButton.Bind(*this, IDC_RECORDSETTING, Glyph::RecordSetting, m_bigSizeId);
    // Gives m_recorder the window whose handle it passes to the input device, so this must come
    // before any recording.
    m_recorder.SubclassDlgItem(IDC_RECORDER, *this);
    return true;
}

void CWavePlayer::LoadSettings()
{
    CFilePlayer::LoadSettings();
    // The first choice is the default.
    const auto read = [](const char* key, std::initializer_list<int> choices) {
        // The cast undoes the signed storage: -21436 becomes 65536 - 21436 = 44100. A missing key
        // reads as 0, which is in none of the lists and so gives the first choice.
        const int value = static_cast<std::uint16_t>(Profile().GetInt(kSettingSection, key, 0));
        return std::ranges::count(choices, value) != 0 ? value : *choices.begin();
    };
    m_format = {read("Sampling_Rate", {11025, 22050, 44100}), read("BPS", {8, 16}), read("Channel", {1, 2})};
}

void CWavePlayer::SaveSettings()
{
    // The profile holds signed 16-bit numbers: 44100 is stored as -21436.
    const auto write = [](const char* key, int value) {
        Profile().WriteInt(kSettingSection, key, static_cast<std::int16_t>(value));
    };
    write("Sampling_Rate", m_format.rate);
    write("BPS", m_format.bits);
    write("Channel", m_format.channels);
    // The sync settings have no members of their own; the menu's check marks hold them.
    write("CDSync", IsChecked(ID_CD_SYNC));
    write("MidiSync", IsChecked(ID_MIDI_SYNC));
    CFilePlayer::SaveSettings();
}

void CWavePlayer::Play()
{
    if (!m_recording)
        CFilePlayer::Play();
}

void CWavePlayer::Stop()
{
    if (m_recording)
        m_recorder.Stop();
    else
        CFilePlayer::Stop();
}

bool CWavePlayer::Playlist()
{
    if (m_recording)
        return false;
    // Keeps a recording from being started while the playlist is open. Afterwards the button comes
    // back only if nothing is playing.
    m_recordButton.EnableWindow(false);
    const bool result = CFilePlayer::Playlist();
    m_recordButton.EnableWindow(!IsPlaying());
    return result;
}

void CWavePlayer::EnableButtonsFor(Activity activity)
{
    CFilePlayer::EnableButtonsFor(activity);
    // Set after the base has done its part. The player also counts as stopped during a recording,
    // so the activity alone would not be enough.
    EnableControl(IDC_RECORD, activity == Activity::Stopped && !m_recording);
}

void CWavePlayer::ClosePlayer()
{
    // With a recording under way the window has to stay, since the recorder's closing message is
    // posted to it. The flag remembers the wish to close, and PM_STOP asks for the stop.
    m_closePending = m_recording;
    if (m_closePending)
        PostMessage(PM_STOP);
    else
        DestroyWindow();
}

void CWavePlayer::OnEndSession(const Message& message)
{
    // A zero wParam means that the session goes on after all, and the recording with it.
    m_sessionEnding = message.wParam != 0;
    // The process may be ended once this message is handled, so the file cannot wait for messages
    // that are still to come.
    if (m_sessionEnding)
        m_recorder.FinishNow();
    CFilePlayer::OnEndSession(message);
}

void CWavePlayer::OnLButtonDown(const Message& press)
{
    CFilePlayer::OnLButtonDown(press);
    // Asked after the base has handled the press, which may have begun a drag. During a drag the
    // recorder must not dispatch input on its own.
    m_recorder.SetPump(!IsDragging());
}

void CWavePlayer::OnLButtonUp(const Message& release)
{
    CFilePlayer::OnLButtonUp(release);
    // The recorder handles input again once the base has ended the drag.
    m_recorder.SetPump(!IsDragging());
}

void CWavePlayer::OnRecordSetting()
{
    if (!CanOpenDialog())
        return;
    CWaveFormatDlg dialog(m_format);
    // Cancelling keeps the old format. A new one stays in memory until SaveSettings writes it to
    // the profile.
    if (RunDialog(dialog) == IDOK)
        m_format = dialog.GetFormat();
}
