/*
 * Joins a player to what lies outside its panel: messages from other windows, the colours and
 * dialog count shared through the coordinator library, and the volume of an auxiliary device.
 * Buttons and command messages are both turned into a ControlSlot and end in CallControl, so they
 * share one path to the operation. OnInitDialog sets up colours and volume, RegisterPlayer
 * announces the player and OnDestroy reports that it quits. Calls to the coordinator go through
 * Call, whose empty result for a missing export is read here as working alone.
 */
#include "shell/remote_player.h"

#include "platform/gdi/resources.h"
#include "platform/ui/message_box.h"
#include "shell/aux_volume.h"
#include "shell/images.h"
#include "slider/qvccw.h"

namespace {

// The operations of the buttons from IDC_PLAYLIST on, and of the command messages that match them.
constexpr ControlSlot kCommandSlots[] = {
    ControlSlot::Playlist,    ControlSlot::Stop,        ControlSlot::Play,         ControlSlot::Pause,
    ControlSlot::Record,      ControlSlot::Eject,       ControlSlot::SkipBackward, ControlSlot::Rewind,
    ControlSlot::FastForward, ControlSlot::SkipForward, ControlSlot::GoToTrack,
};

} // namespace

CRemotePlayer::CRemotePlayer(auxiliary::Technology source) : m_source(source)
{
    // Both classes have to be registered before the dialog has its controls, since SetUpVolume and
    // Display cast them to the registered types.
    QVREGISTERLEDSLIDERCLASS();
    CLedDisplay::RegisterLedClass();
}

const MessageMap& CRemotePlayer::GetMessageMap() const
{
    // Built on the first call and then shared by all instances. The button range ends at
    // IDC_SKIPFORWARD, so GoToTrack, the last entry of kCommandSlots, is reached only by
    // PM_GOTOTRACK, which brings an argument in wParam.
    static const MessageMap map{&CPlayerFrame::GetMessageMap(),
                                {
                                    OnCommands(IDC_PLAYLIST, IDC_SKIPFORWARD, &CRemotePlayer::OnPanelCommand),
                                    OnCommand(ID_ABOUT, &CRemotePlayer::OnGuardedAbout),
                                    On(PM_PLAYLIST, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_STOP, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_PLAY, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_PAUSE, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_RECORD, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_EJECT, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_SKIPBACKWARD, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_REWIND, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_FASTFORWARD, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_SKIPFORWARD, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_GOTOTRACK, &CRemotePlayer::OnRemoteCommand),
                                    On(PM_CONTROLCALL, &CRemotePlayer::OnControlCall),
                                    On(PM_ACTIVATE, &CRemotePlayer::OnActivateMessage),
                                    On(PM_COLORCHANGED, &CRemotePlayer::OnColorChanged),
                                    On(PM_SHOWDIALOG, &CRemotePlayer::OnShowDialog),
                                    On(PM_VOLUMEUP, &CRemotePlayer::OnVolumeStep),
                                    On(PM_VOLUMEDOWN, &CRemotePlayer::OnVolumeStep),
                                    On(WM_VSCROLL, &CRemotePlayer::OnVScroll),
                                    On(WM_ACTIVATEAPP, &CRemotePlayer::ShowVolume),
                                    On(WM_ACTIVATE, &CRemotePlayer::OnWindowActivate),
                                    On(WM_CAPTURELOST, &CRemotePlayer::AbandonDrag),
                                    On(WM_DESTROY, &CRemotePlayer::OnDestroy),
                                    OnSysCommand(SC_KEYMENU, &CRemotePlayer::OnKeyMenu),
                                    OnSysCommand(SC_MINIMIZE, &CRemotePlayer::OnMinimizeCommand),
                                    OnSysCommand(SC_CLOSE, &CRemotePlayer::OnCloseCommand),
                                    OnSysCommand(SC_RESTORE, &CRemotePlayer::Activate),
                                    OnSysCommand(SC_RESTORE_BY_CAPTION, &CRemotePlayer::Activate),
                                }};
    return map;
}

bool CRemotePlayer::OnInitDialog()
{
    m_logo.Load(kLogoBitmap, 1);
    // Taken before the base class sets itself up, so that m_colors holds the scheme while that
    // runs. RefreshColors takes them again and passes them on to the buttons and filmstrips.
    TakeSchemeColors();
    CPlayerFrame::OnInitDialog();
    RefreshColors();
    SetUpVolume();
    return true;
}

// Without a window or the SendAddr export nothing happens and m_registeredName stays empty, which
// keeps OnDestroy from calling PlayerQuit.
void CRemotePlayer::RegisterPlayer(const std::string& name)
{
    if (!IsWindow() || !m_coordinator.Find<decltype(SENDADDR)>("SendAddr"))
        return;
    m_registeredName = name;
    if (LoadImage(kRegistrationIcon).IsEmpty())
        MessageBox(this, "Cannot load button, resource error", "Resource Error", MB_OK);
    else
        Call<decltype(SENDADDR)>("SendAddr",
                                 PlayerRegistration{name, this, kRegistrationIcon, GetSafeHwnd()});
}

void CRemotePlayer::OnDestroy()
{
    CPlayerFrame::OnDestroy();
    if (!m_registeredName.empty())
        Call<decltype(PLAYERQUIT)>("PlayerQuit", m_registeredName);
}

void CRemotePlayer::OnPanelCommand(const Message& command)
{
    // The distance from IDC_PLAYLIST is the index into the table: IDC_PLAYLIST + 2 gives Play.
    CallControl(*this, kCommandSlots[command.wParam - IDC_PLAYLIST]);
}

// The answer is 1 even when the command is refused, so a sender can't tell from it whether the
// operation ran.
int CRemotePlayer::OnRemoteCommand(const Message& message)
{
    if (m_remoteCommands && IsWindow())
        CallControl(*this, kCommandSlots[message.id - PM_PLAYLIST], static_cast<int>(message.wParam));
    return 1;
}

// Unlike OnRemoteCommand this ignores m_remoteCommands and returns the operation's own result, so
// it serves for queries as well as commands.
Reply CRemotePlayer::OnControlCall(const Message& call)
{
    return CallControl(*this, static_cast<ControlSlot>(call.wParam), static_cast<int>(call.lParam));
}

int CRemotePlayer::OnActivateMessage()
{
    Activate();
    return 1;
}

// Once a number has been begun, digits keep going to the display even if the 2-digit button is off
// by then. Otherwise a digit is a whole track number, and 0 means track 10.
void CRemotePlayer::OnTrackButton(int digit)
{
    if (m_twoDigitButton.IsOn() || Display().IsEntering())
        Display().EnterDigit(digit);
    else
        GoToTrack(digit == 0 ? 10 : digit);
}

void CRemotePlayer::OnRefresh(const Message& message)
{
    CPlayerFrame::OnRefresh(message);
    Display().EnablePainting(m_displayOn);
}

// A delta of 0 reads the count without changing it. Outside stack mode, or without the
// coordinator, the count isn't consulted and a dialog may open.
bool CRemotePlayer::CanOpenDialog() const
{
    return !Call<decltype(INSTACKMODE)>("InStackMode") || IncModalDialog(0) == 0;
}

int CRemotePlayer::IncModalDialog(int delta) const
{
    return Call<decltype(INCMODALDLG)>("IncModalDlg", delta);
}

int CRemotePlayer::RunDialog(CDialog& dialog) const
{
    // The two calls must stay paired: a count left raised would make CanOpenDialog refuse every
    // later dialog in stack mode.
    IncModalDialog(+1);
    const int result = dialog.DoModal();
    IncModalDialog(-1);
    return result;
}

void CRemotePlayer::OnGuardedAbout()
{
    if (!CanOpenDialog())
        return;
    IncModalDialog(+1);
    OnAbout();
    IncModalDialog(-1);
}

void CRemotePlayer::OnShowDialog()
{
    // GetLastActivePopup returns the window itself when it has no popup, and then there is nothing
    // to raise.
    if (CWnd& popup = GetLastActivePopup(); &popup != this)
        popup.BringWindowToTop();
}

void CRemotePlayer::TakeSchemeColors()
{
    // If the export is missing nothing writes through the pointers, and the colours stay as they
    // were.
    Call<decltype(GETCOLORSCHEME)>("GetColorScheme", &m_colors.face, &m_colors.highlight, &m_colors.shadow);
}

void CRemotePlayer::RefreshColors()
{
    TakeSchemeColors();
    for (const int sizeId : {m_bigSizeId, m_trackSizeId})
        CHANGEBUTTONCOLOR(sizeId, m_colors.face, m_colors.highlight, m_colors.shadow, kBlack);
    m_logo.SetColors(m_colors);
    m_animation.SetColors(m_colors);
}

void CRemotePlayer::OnColorChanged()
{
    RefreshColors();
    Invalidate();
}

void CRemotePlayer::SetUpVolume()
{
    CWnd& slider = GetDlgItem(IDC_VOLUME);
    QVSETLEDSLIDERCTRLRANGE(slider, 0, CAuxVolume::kSteps - 1);
    QVSETLEDSLIDERCTRLSTEP(slider, 2);
    QVSETLEDSLIDERRULER(slider, true);
    slider.SetCursor(kHandCursor);
    m_volumeDevice = CAuxVolume::FindDevice(m_source);
    // Without a device the slider is disabled, and the methods below test m_volumeDevice before
    // they use it.
    slider.EnableWindow(m_volumeDevice.has_value());
    ShowVolume();
}

// Also runs on WM_ACTIVATEAPP, so a volume changed elsewhere shows when the user switches
// programs. If the device gives no position, the slider stays where it is.
void CRemotePlayer::ShowVolume()
{
    if (const auto position = m_volumeDevice ? CAuxVolume::GetPosition(*m_volumeDevice) : std::nullopt)
        QVSETLEDSLIDERCTRLPOS(GetDlgItem(IDC_VOLUME), *position, true);
}

void CRemotePlayer::OnVScroll(const Message& scroll)
{
    // The slider has moved itself before it sends this, so only the device is set.
    if (m_volumeDevice)
        CAuxVolume::SetPosition(*m_volumeDevice, ScrollPosition(scroll));
}

// Steps from the device's position, not the slider's: at 5, PM_VOLUMEDOWN tries 4. The slider
// follows only if the device took the value; the 0 of value_or is never sent, because position is
// tested first.
void CRemotePlayer::OnVolumeStep(const Message& message)
{
    const auto position = m_volumeDevice ? CAuxVolume::GetPosition(*m_volumeDevice) : std::nullopt;
    const int next = position.value_or(0) + (message.id == PM_VOLUMEUP ? +1 : -1);
    if (position && CAuxVolume::SetPosition(*m_volumeDevice, next))
        QVSETLEDSLIDERCTRLPOS(GetDlgItem(IDC_VOLUME), next, true);
}
