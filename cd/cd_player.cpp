/*
 * Builds the CD player's window, runs it from creation to destruction and tells its errors.
 * OnInitDialog sets up the buttons and starts the first drive; after that a timer, the driver's
 * notices and commands reach the handlers through the message map. Errors from the device layer
 * arrive at ReportError, which picks the text, and faults found again and again by the poll pass
 * through TellImageFault first. The playlist dialog works on the player's own lists and is reached
 * through m_dialog while it is open.
 */
#include "cd/cd_player.h"

#include "cd/images.h"
#include "cd/playlist_dialog.h"
#include "cd/resource.h"
#include "platform/desktop/library.h"
#include "platform/media/cd_drives.h"
#include "shell/player_message_box.h"
#include "shell/strings.h"

#include <filesystem>
#include <utility>

namespace {

// kOwedRetryTicks counts in this period: 7 ticks of 300 ms are 2.1 seconds.
constexpr std::chrono::milliseconds kPollPeriod{300};

// The ids must follow one another from IDC_CD1, since OnInitDialog and OnDriveButton convert
// between id and drive by adding or subtracting IDC_CD1.
constexpr ControlTemplate kDriveControls[] = {
    {IDC_CD1, ControlKind::OwnerDrawButton, "&CD 1", {37, 28, 10, 5}, WS_TABSTOP | WS_GROUP},
    {IDC_CD1 + 1, ControlKind::OwnerDrawButton, "CD 2 (&X)", {49, 28, 10, 5}, WS_TABSTOP},
    {IDC_CD1 + 2, ControlKind::OwnerDrawButton, "CD 3 (&Y)", {61, 28, 10, 5}, WS_TABSTOP},
    {IDC_CD1 + 3, ControlKind::OwnerDrawButton, "CD 4 (&Z)", {73, 28, 10, 5}, WS_TABSTOP},
};

constexpr PanelLayout kPanel{
    .className = kCdPlayerClass,
    .repeatId = IDC_CD_REPEAT,
    .driveButtons = kDriveControls,
    .fourthButton =
        ControlTemplate{IDC_EJECT, ControlKind::OwnerDrawButton, "&Eject", {254, 6, 24, 8}, WS_TABSTOP},
    .logoWidth = 34,
    .transportStyle = WS_DISABLED,
};

// 0 for an error that is told in the driver's own words.
int FindErrorString(MciError error)
{
    switch (error) {
    case MCIERR_HARDWARE:
        return IDS_NOT_AUDIO_TRACK;
    case MCIERR_INVALID_DEVICE_NAME:
        return IDS_NO_DRIVE;
    case MCIERR_CANNOT_LOAD_DRIVER:
        return IDS_NO_DISC_OR_DRIVER;
    case MCIERR_MUST_USE_SHAREABLE:
        return IDS_DRIVE_IN_USE;
    default:
        return 0;
    }
}

// 0 for an error that is not an image's.
int FindImageErrorString(MciError error)
{
    switch (error) {
    case MCIERR_IMAGE_NO_DATA:
        return IDS_IMAGE_NO_DATA;
    case MCIERR_IMAGE_SHEET_UNREADABLE:
        return IDS_IMAGE_SHEET_UNREADABLE;
    case MCIERR_IMAGE_DATA_UNREADABLE:
        return IDS_IMAGE_DATA_UNREADABLE;
    case MCIERR_IMAGE_NO_TRACK:
        return IDS_IMAGE_NO_TRACK;
    case MCIERR_IMAGE_DAMAGED:
        return IDS_IMAGE_DAMAGED;
    case MCIERR_IMAGE_TOO_SHORT:
        return IDS_IMAGE_TOO_SHORT;
    case MCIERR_IMAGE_SEVERAL_FILES:
        return IDS_IMAGE_SEVERAL_FILES;
    default:
        return 0;
    }
}

} // namespace

CCdPlayer::CCdPlayer()
    : CPanelPlayer({.layout = kPanel,
                    .name = "CDPlayer",
                    .source = auxiliary::Technology::CdAudio,
                    .icon = kCdPlayerIcon,
                    .lacks = CapabilityBit(ControlSlot::Record),
                    .animationFrames = 8,
                    .fallbackView = CLedDisplay::View::Hidden})
{
    // Called here and not in a base constructor, where virtual calls would not yet reach this
    // class's OnInitDialog and GetMessageMap.
    CreatePanel();
}

const MessageMap& CCdPlayer::GetMessageMap() const
{
    static const MessageMap map{
        &CPanelPlayer::GetMessageMap(),
        {
            On(WM_TIMER, &CCdPlayer::OnTimer),
            On(MM_MCINOTIFY, &CCdPlayer::OnMciNotify),
            On(WM_HSCROLL, &CCdPlayer::OnHScroll),
            On(WM_SIZE, &CCdPlayer::OnSize),
            On(WM_DESTROY, &CCdPlayer::OnDestroy),
            OnCommand(IDC_CD_REPEAT, &CCdPlayer::OnRepeat),
            OnCommand(IDC_CD_INTRO, &CCdPlayer::OnIntro),
            OnCommand(IDC_CD_SHUFFLE, &CCdPlayer::OnShuffle),
            OnCommands(IDC_CD1, IDC_CD1 + kDriveButtons - 1, &CCdPlayer::OnDriveButton),
            OnCommand<void (CCdPlayer::*)()>(ID_CD_PLAY, &CCdPlayer::Play),
        }};
    return map;
}

bool CCdPlayer::OnInitDialog()
{
    CProfile("kdwin.ini").WriteString("General", "CDPlayer", desktop::GetProgramPath());
    CPanelPlayer::OnInitDialog();
    m_ejectButton.Bind(*this, IDC_EJECT, Glyph::Eject, m_bigSizeId);
    for (int drive = 0; drive < kDriveButtons; ++drive) {
        m_driveButtons[drive].Bind(*this, IDC_CD1 + drive, kLabelCd1 + drive, LampSize::Small);
        m_driveButtons[drive].EnableWindow(drive < m_driveCount);
    }
    Display().SetFormat(CLedDisplay::Format::Minutes);
    LoadSettings();

    // Without a drive no poll is started, and the stored error makes Activate say that there is no
    // drive.
    if (m_driveCount == 0) {
        m_ejectButton.EnableWindow(false);
        ShowNoDisc();
        m_lastMciError = MCIERR_INVALID_DEVICE_NAME;
        return true;
    }
    m_driveButtons[0].SetCheck(true, false);
    StartDrive(Report::No);
    // The poll is what notices a disc that comes, so a player without its timer closes. The
    // message is posted, which lets this method finish first.
    if (!SetTimer(kPollTimer, kPollPeriod))
        PostMessage(WM_SYSCOMMAND, SC_CLOSE);
    return true;
}

void CCdPlayer::OnDestroy()
{
    // The timer goes first, so that no poll meets a closed device. A playing disc is started anew
    // without a window to notify, as this one is about to vanish.
    KillTimer(kPollTimer);
    if (IsPlaying(m_device))
        PlayDetached(m_device);
    m_device.Close();
    CPanelPlayer::OnDestroy();
}

// What went wrong at the start is told when the window is first shown.
void CCdPlayer::Activate()
{
    const bool wasHidden = !IsWindowVisible();
    CPanelPlayer::Activate();
    // The last error can be 0 here, as Open leaves it alone for an empty drive that is no image.
    if (wasHidden && !m_device)
        ReportError(m_lastMciError ? m_lastMciError : MCIERR_CANNOT_LOAD_DRIVER);
}

void CCdPlayer::ReportError(MciError error)
{
    // Nobody asked for the play: the disc plays once the drive is ready.
    if (m_playingByItself && error == MCIERR_DEVICE_NOT_READY) {
        m_playingByItself = false;
        m_playOwed = true;
        return;
    }
    IncModalDialog(+1);
    if (const int imageText = FindImageErrorString(error)) {
        // Set before the box opens: ticks go on under it, and TellImageFault would otherwise tell
        // the same fault again.
        m_toldFault = error;
        const std::vector<std::string> drives = cdrom::ListDrives();
        // The list is read afresh and may be too short for the index; the text then goes without
        // the name.
        const std::string sheet = m_driveIndex < std::ssize(drives) ? drives[m_driveIndex] : "";
        const std::string data = std::filesystem::path(cdrom::GetImageDataFile(sheet)).filename();
        PlayerMessageBoxArgs(IDS_PRODUCT, imageText, {sheet, data}, MB_ICONINFORMATION, Beep::Yes,
                             &GetLastActivePopup());
    } else if (const int text = FindErrorString(error))
        PlayerMessageBox(IDS_PRODUCT, text, MB_ICONINFORMATION, Beep::Yes, &GetLastActivePopup());
    else
        DriverErrorBox(mci::GetErrorString(error), MB_OK, &GetLastActivePopup());
    IncModalDialog(-1);
}

// The poll finds a broken image at every tick. Each fault is told once, and again after the drive
// has been well or empty; a hidden window leaves it to the first tick after it is shown.
void CCdPlayer::TellImageFault(MciError fault)
{
    if (!FindImageErrorString(fault))
        m_toldFault = 0;
    else if (fault != m_toldFault && IsWindowVisible())
        ReportError(fault);
}

bool CCdPlayer::Playlist()
{
    if (m_dialog || !CanOpenDialog() || !IsControlEnabled(IDC_PLAYLIST) || m_titles.IsEmpty())
        return false;
    CWnd& button = GetDlgItem(IDC_PLAYLIST);
    const bool hadFocus = button.HasFocus();
    CCdPlaylistDlg dialog(*this, m_titles, m_playlist, m_selection);
    m_dialog = &dialog;
    button.EnableWindow(false);
    RunDialog(dialog);
    m_dialog = nullptr;
    // The player can be closed while the dialog runs, and its window must not be touched after
    // that.
    if (!IsWindow())
        return true;

    // ShowStopped disables the playlist button too, yet with a disc loaded that button is the way
    // to fill the empty list again.
    if (m_playlist.IsEmpty()) {
        ShowStopped();
        button.EnableWindow(m_discLoaded);
    } else {
        EnableTransport(true);
        Display().StopBlink();
        EnableButtonsFor(m_playing ? Activity::Playing : Activity::Stopped);
    }
    if (hadFocus && m_discLoaded)
        button.SetFocus();
    // OnDone stops the player when it takes over a changed list, so the new list starts here from
    // its first entry.
    if (!m_playing && !m_playlist.IsEmpty()) {
        m_paused = false;
        GoToFirstEntry();
        Play();
    }
    return true;
}

void CCdPlayer::CloseDialog()
{
    // m_dialog is cleared before OnDone runs: OnDone can show a message box, and a second call
    // from a tick under it must not finish the dialog twice. OnDiscRemoved relies on the lists
    // being saved here before DropDisc empties them.
    if (CCdPlaylistDlg* const dialog = std::exchange(m_dialog, nullptr))
        dialog->OnDone();
}
