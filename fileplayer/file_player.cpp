/*
 * Ties the list player to its panel window: message routing, settings, picture, display and error
 * boxes. Loading restores the collection and cues an entry, and saving writes back what loading
 * will look for. Opening a device also sets the format in which the display shows time. Remote
 * commands arrive as posted messages and pass through OnQueuedCommand, which thins out repeats
 * before it runs one.
 */
#include "fileplayer/file_player.h"

#include "fileplayer/strings.h"
#include "platform/gdi/resources.h"
#include "platform/ui/message_loop.h"
#include "playlist/collections.h"
#include "shell/panel_drawing.h"

#include <utility>

namespace {

constexpr int kPictureFrames = 4;

} // namespace

CFilePlayer::CFilePlayer(const PanelLayout& layout, const char* name, auxiliary::Technology source,
                         IconHandle icon, std::uint32_t lacks)
    : CPanelPlayer({layout, name, source, icon, lacks, kPictureFrames, CLedDisplay::View::Digits})
{
}

const MessageMap& CFilePlayer::GetMessageMap() const
{
    // Built once, on the first call, and shared by all instances. The base class's map is handed
    // over for what is not listed here. The five queued commands share one handler, which tells
    // them apart by message id.
    static const MessageMap map{&CPanelPlayer::GetMessageMap(),
                                {
                                    On(MM_MCINOTIFY, &CFilePlayer::OnMciNotify),
                                    On(WM_TIMER, &CFilePlayer::OnTimer),
                                    On(WM_HSCROLL, &CFilePlayer::OnHScroll),
                                    On(WM_DRAWITEM, &CFilePlayer::OnDrawItem),
                                    OnCommand(IDC_REPEAT, &CFilePlayer::OnRepeat),
                                    OnCommand(IDC_SHUFFLE, &CFilePlayer::OnShuffle),
                                    OnCommand(IDC_INTRO, &CFilePlayer::OnIntro),
                                    On(PM_PLAY, &CFilePlayer::OnQueuedCommand),
                                    On(PM_STOP, &CFilePlayer::OnQueuedCommand),
                                    On(PM_PAUSE, &CFilePlayer::OnQueuedCommand),
                                    On(PM_FASTFORWARD, &CFilePlayer::OnQueuedCommand),
                                    On(PM_REWIND, &CFilePlayer::OnQueuedCommand),
                                    On(PM_OPENFILE, &CFilePlayer::OnOpenFile),
                                    On(WM_ENDSESSION, &CFilePlayer::OnEndSession),
                                    On(WM_DESTROY, &CFilePlayer::OnDestroy),
                                }};
    return map;
}

bool CFilePlayer::OnInitDialog()
{
    CPanelPlayer::OnInitDialog();
    // Must come before LoadSettings, which disables the transport again when the list is empty.
    EnableButtonsFor(Activity::Stopped);
    LoadSettings();
    return true;
}

void CFilePlayer::LoadSettings()
{
    CPanelPlayer::LoadSettings();
    LoadCollection(Profile(),
                   Profile().GetString(kSettingSection, "CollectionName", LoadString(IDS_NO_TITLE)),
                   m_playlist);
    // Shuffling comes before cueing, because CueEntry takes an order number and shuffling changes
    // which entry has it.
    if (m_shuffleButton.IsOn())
        m_playlist.Shuffle();
    // The saved number is the track on show, which says nothing about a fresh shuffle, so a
    // shuffled list starts at its first entry. Otherwise a saved 7 cues 7, while 0 or no saved
    // value cues 1.
    CueEntry(m_shuffleButton.IsOn() ? 1 : std::max(1, Profile().GetInt(kSettingSection, "CurrentTrack", 0)));
    if (m_playlist.IsEmpty())
        EnterEmptyDisplay();
}

void CFilePlayer::SaveSettings()
{
    CPanelPlayer::SaveSettings();
    // Not the title on show, which may be that of a selection or a recording.
    const bool untitled = m_playlist.GetName().empty() && !m_title.empty();
    // The setting and the collection are written under the same name, as LoadSettings finds the
    // collection through the setting.
    const std::string name = untitled ? LoadString(IDS_NO_TITLE) : m_playlist.GetName();
    Profile().WriteString(kSettingSection, "CollectionName", name);
    Profile().WriteInt(kSettingSection, "CurrentTrack", Display().GetTrack());
    SaveCollection(Profile(), name, m_playlist);
}

void CFilePlayer::PaintExpanded(CDC& dc)
{
    const Rect area = LedArea();
    DrawFramedBox(dc, {area.left, area.top - 2, area.right, area.bottom + 1}, 2, m_colors);
    PaintPicture(dc);
}

void CFilePlayer::PaintPicture(CDC& dc)
{
    // A repaint shows the end frame that matches the state, so the picture stays right after
    // MovePicture has changed it without animation.
    const int frame = m_animation.IsOpen() ? CFilmstrip::kLastFrame : CFilmstrip::kFirstFrame;
    m_animation.DrawFrameInControl(*this, dc, GetDlgItem(IDC_LEDAREA), CFilmstrip::Align::Center, frame);
}

void CFilePlayer::MovePicture(bool open)
{
    // With the panel collapsed or the picture already there, nothing is drawn and only the state
    // is recorded.
    if (!IsExpanded() || m_animation.IsOpen() == open)
        return m_animation.SetOpen(open);
    CClientDC dc(*this);
    if (open)
        m_animation.AnimateForward(dc, LedArea(), CFilmstrip::Align::Center);
    else
        m_animation.AnimateBackward(dc, LedArea(), CFilmstrip::Align::Center);
}

void CFilePlayer::EnableTransport(bool enable)
{
    EnableTransportButtons(enable);
    EnableTrackButtons(enable);
}

// Track, title and track name come from the members, so these must be set first, as
// ShowCurrentEntry does.
void CFilePlayer::UpdateDisplay(DisplayIcon icon, std::uint32_t time)
{
    Display().SetIcon(icon);
    Display().SetTime(m_shownTrack, time);
    Display().SetText(m_title, m_trackName);
}

MciError CFilePlayer::Open(MediaDevice& device, const std::string& path)
{
    const MciError error = CMciDevice::Open(device, path);
    // m_inFrames has just been set by the base class. GetFileLength comes through here too, so
    // merely measuring a file to cue it also sets the format.
    Display().SetFormat(m_inFrames ? CLedDisplay::Format::Frames : CLedDisplay::Format::Seconds);
    return error;
}

int CFilePlayer::ShowError(CWnd& owner, MciError error, unsigned style)
{
    // The former value is put back rather than true, so a box shown while remote commands are off
    // leaves them off.
    const bool before = std::exchange(m_remoteCommands, false);
    const int answer = CMciDevice::ShowError(owner, error, style);
    m_remoteCommands = before;
    return answer;
}

// A burst of one command runs once, after whatever else was waiting.
int CFilePlayer::OnQueuedCommand(const Message& message)
{
    // Waiting messages with the same id are refused: of three PM_REWIND in a row, the first runs
    // and the other two are dropped, so the player winds back once.
    DrainQueue([&](const Message& waiting) { return waiting.id != message.id; });
    return OnRemoteCommand(message);
}

void CFilePlayer::OnEndSession(const Message& message)
{
    // wParam is 0 when the session goes on after all, and then the music does too.
    if (message.wParam != 0)
        Stop();
    DrainQueue();
    CPanelPlayer::OnEndSession(message);
}

void CFilePlayer::OnDestroy()
{
    // The device is closed first, while the window that receives its notices still exists.
    ReleaseDevice();
    CPanelPlayer::OnDestroy();
}
