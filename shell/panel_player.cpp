/*
 * Runs a player panel from its creation to the saving of its settings. CreatePanel builds the
 * dialog from the layout in m_traits, OnInitDialog binds the controls, and LoadSettings can then
 * fill them from the profile. The display has two states. Normally it has a window of its own that
 * takes its clicks; expanded, that window is hidden, the controls round it are hidden too, and the
 * panel paints a picture there and handles the clicks itself. Mouse events that the picture does
 * not use go on to CRemotePlayer.
 */
#include "shell/panel_player.h"

#include "platform/ui/screen.h"
#include "shell/images.h"
#include "shell/panel_drawing.h"
#include "slider/qvccw.h"

#include <utility>

using View = CLedDisplay::View;

CPanelPlayer::CPanelPlayer(const Traits& traits) : CRemotePlayer(traits.source), m_traits(traits)
{
    // Whatever lacks does not name counts as offered: a lacks of 0x4 gives 0xFFFFFFFB.
    m_capabilities = ~traits.lacks;
}

// Creation calls virtual functions, and during a constructor these resolve to the class being
// constructed. Called from this class's own constructor, it would miss the player's overrides.
void CPanelPlayer::CreatePanel()
{
    Create({"", kPanelPlace, MakePanelControls(m_traits.layout), m_traits.layout.className});
    RegisterPlayer(m_traits.name);
}

const MessageMap& CPanelPlayer::GetMessageMap() const
{
    // PM_REFRESH and the mouse messages are handled by the base too, so the handlers named here
    // call the base's versions themselves.
    static const MessageMap map{&CRemotePlayer::GetMessageMap(),
                                {
                                    On(PM_REFRESH, &CPanelPlayer::OnRefresh),
                                    On(WM_LBUTTONDOWN, &CPanelPlayer::OnLButtonDown),
                                    On(WM_LBUTTONUP, &CPanelPlayer::OnLButtonUp),
                                    OnCommand(ID_TOGGLE_DISPLAY, &CPanelPlayer::OnToggleDisplay),
                                }};
    return map;
}

bool CPanelPlayer::OnInitDialog()
{
    m_animation.Load(kExpandedBitmap, m_traits.animationFrames);
    // m_bigSizeId is kNoButtonSize until CPlayerFrame::OnInitDialog has asked for it, so the
    // base's part comes before the Bind calls below.
    CRemotePlayer::OnInitDialog();

    // The same offsets as in MakePanelControls: a repeatId of 500 makes Intro 501 and Shuffle 502.
    const int repeatId = m_traits.layout.repeatId;
    m_repeatButton.Bind(*this, repeatId, kLabelRepeat, LampSize::Large);
    m_shuffleButton.Bind(*this, repeatId + kShuffleAfterRepeat, kLabelShuffle, LampSize::Large);
    m_introButton.Bind(*this, repeatId + kIntroAfterRepeat, kLabelIntro, LampSize::Large);

    m_playButton.Bind(*this, IDC_PLAY, Glyph::Play, m_bigSizeId);
    m_stopButton.Bind(*this, IDC_STOP, Glyph::Stop, m_bigSizeId);
    m_pauseButton.Bind(*this, IDC_PAUSE, Glyph::Pause, m_bigSizeId);
    m_fastForwardButton.Bind(*this, IDC_FASTFORWARD, Glyph::FastForward, m_bigSizeId);
    m_rewindButton.Bind(*this, IDC_REWIND, Glyph::Rewind, m_bigSizeId);
    m_skipForwardButton.Bind(*this, IDC_SKIPFORWARD, Glyph::SkipForward, m_bigSizeId);
    m_skipBackwardButton.Bind(*this, IDC_SKIPBACKWARD, Glyph::SkipBackward, m_bigSizeId);

    QVSETLEDSLIDERCTRLRANGE(ProgressSlider(), 0, 99);
    QVSETLEDSLIDERCTRLSTEP(ProgressSlider(), 1);
    ProgressSlider().SetCursor(kHandCursor);
    return true;
}

void CPanelPlayer::LoadSettings()
{
    const auto read = [](const char* key, int fallback) {
        return Profile().GetInt(kSettingSection, key, fallback);
    };
    m_repeatButton.SetCheck(read("Repeat", 0) != 0, false);
    m_shuffleButton.SetCheck(read("Shuffle", 0) != 0, false);
    m_introButton.SetCheck(read("Intro", 0) != 0, false);
    // The playlist keeps a repeat flag of its own, which GetNext consults, so it must follow the
    // button here and in OnRepeat.
    m_playlist.SetRepeat(m_repeatButton.IsOn());

    // A coordinate off the screen becomes 0 and is not clamped to the edge: with a width of 1024,
    // a stored 1500 gives 0. Each axis is judged by itself.
    const auto onScreen = [](int value, int limit) { return value >= 0 && value <= limit ? value : 0; };
    const Size screen = GetScreenSize();
    MoveWindow({onScreen(read("x", 120), screen.width), onScreen(read("y", 0), screen.height)});

    // With nothing stored the display starts as Hidden, which is the expanded state. A stored
    // number outside the enumeration gives fallbackView; the test relies on Digits being the
    // lowest view and Hidden the highest.
    const auto view = static_cast<View>(read("LedDisplayMode", static_cast<int>(View::Hidden)));
    Display().SetView(view >= View::Digits && view <= View::Hidden ? view : m_traits.fallbackView);
}

void CPanelPlayer::SaveSettings()
{
    CRemotePlayer::SaveSettings();
    const auto write = [](const char* key, int value) { Profile().WriteInt(kSettingSection, key, value); };
    write("Repeat", m_repeatButton.IsOn());
    write("Shuffle", m_shuffleButton.IsOn());
    write("Intro", m_introButton.IsOn());
    write("LedDisplayMode", static_cast<int>(Display().GetView()));
    write("x", GetWindowRect().left);
    write("y", GetWindowRect().top);
}

void CPanelPlayer::PaintPanel(CDC& dc)
{
    // The base fills the whole panel, so it must paint before anything below.
    CRemotePlayer::PaintPanel(dc);
    if (IsExpanded()) {
        PaintExpanded(dc);
    } else {
        const Rect area = LedArea();
        FillPanelRect(dc, {area.left - 1, area.top, area.right, area.bottom}, kBlack);
        DrawGroove(dc, area, 2, m_colors);
    }

    // The track buttons stand in one row, so the union of the first and the last covers all ten.
    Rect tracks = ControlRect(IDC_TRACK1).United(ControlRect(IDC_TRACK10)).Inflated(3, 2);
    tracks.bottom += 5;
    DrawGroove(dc, tracks, 2, m_colors);

    // Both rows run on over the panel's right edge.
    const int rowEnd = ControlRect(IDC_SKIPFORWARD).right + 5;
    // Stop is the leftmost button of the upper row and Skip Backward that of the lower. Since
    // Stop's place depends on the layout, the upper well grows by itself when there is a fourth
    // button.
    Rect upper = ControlRect(IDC_STOP).Inflated(3, 2), lower = ControlRect(IDC_SKIPBACKWARD).Inflated(3, 2);
    upper.right = rowEnd + 3;
    lower.right = rowEnd;
    PaintWell(dc, upper);
    PaintWell(dc, lower);

    m_logo.DrawFrameInControl(*this, dc, GetDlgItem(IDC_LOGO), CFilmstrip::Align::Right,
                              CFilmstrip::kFirstFrame);
    // Comes last so that the frame lies over the ends of the two wells.
    DrawBlackFrame(dc, GetClientRect());
}

// Without a loaded bitmap there is no picture to show, so the controls stay visible and the result
// is false.
bool CPanelPlayer::ExpandDisplay()
{
    if (m_animation.IsLoaded())
        ShowPanelControls(false);
    return m_animation.IsLoaded();
}

void CPanelPlayer::CollapseDisplay()
{
    ShowPanelControls(true);
    Display().Restore();
}

void CPanelPlayer::ShowPanelControls(bool show)
{
    const ShowCommand command = show ? SW_SHOW : SW_HIDE;
    // These controls lie inside the LED area, which the picture takes over. One added to that area
    // must be added here as well, or it stays visible on top of the picture.
    for (CWnd* control :
         std::initializer_list<CWnd*>{&m_introButton, &m_repeatButton, &m_shuffleButton, &m_twoDigitButton,
                                      &ProgressSlider(), &GetDlgItem(IDC_VOLUME)})
        control->ShowWindow(command);
    for (const ControlTemplate& button : m_traits.layout.driveButtons)
        GetDlgItem(button.id).ShowWindow(command);
    // Wider than the area itself, so that the groove round it is repainted too.
    InvalidateRect(LedArea().Inflated(4, 2));
}

void CPanelPlayer::OnToggleDisplay()
{
    if (Display().GetView() == View::Hidden)
        return CollapseDisplay();
    // Outside the expanded state the command is turned into a click on the display, so keyboard
    // and mouse take the same path.
    Display().PostMessage(WM_LBUTTONDOWN);
    Display().PostMessage(WM_LBUTTONUP);
}

// While the display is expanded its window is hidden, so clicks on the picture come to the panel.
void CPanelPlayer::OnLButtonDown(const Message& press)
{
    // A press on the area is only remembered and kept from the base; the release decides what it
    // means. During a drag the base gets every press.
    m_pressedInDisplay = !IsDragging() && LedArea().Contains(press.point);
    if (!m_pressedInDisplay)
        CRemotePlayer::OnLButtonDown(press);
}

void CPanelPlayer::OnLButtonUp(const Message& release)
{
    // The flag is cleared on each release, wherever it happens, so a press inside that ends
    // outside cannot make a later release count as a click.
    const bool clicked = std::exchange(m_pressedInDisplay, false) && LedArea().Contains(release.point);
    if (clicked && !IsDragging() && Display().GetView() == View::Hidden)
        CollapseDisplay();
    else
        CRemotePlayer::OnLButtonUp(release);
}

void CPanelPlayer::OnRefresh(const Message& message)
{
    // The base goes first because m_displayOn, which SetProgress passes on, changes with this
    // message.
    CRemotePlayer::OnRefresh(message);
    SetProgress(GetProgress());
}

int CPanelPlayer::GetProgress() const
{
    return QVGETLEDSLIDERCTRLPOS(ProgressSlider());
}

void CPanelPlayer::SetProgress(int position)
{
    QVSETLEDSLIDERCTRLPOS(ProgressSlider(), position, m_displayOn);
}

void CPanelPlayer::EnableButtonsFor(Activity activity)
{
    const bool playing = activity == Activity::Playing;
    // Asked before the buttons change, of the one about to be disabled. When playing starts with
    // the focus on Play, Play is disabled and Stop, enabled by then, receives the focus.
    const bool focusFollows = (playing ? m_playButton : m_stopButton).HasFocus();
    m_playButton.EnableWindow(!playing);
    m_stopButton.EnableWindow(playing);
    m_pauseButton.EnableWindow(playing);
    if (focusFollows)
        (playing ? m_stopButton : m_playButton).SetFocus();
}

void CPanelPlayer::EnableTransportButtons(bool enable)
{
    for (const int id :
         {IDC_PLAY, IDC_STOP, IDC_PAUSE, IDC_FASTFORWARD, IDC_REWIND, IDC_SKIPFORWARD, IDC_SKIPBACKWARD})
        EnableControl(id, enable);
}

void CPanelPlayer::EnableTrackButtons(bool enable)
{
    // Relies on the ten track ids being consecutive, as do the template and CPlayerFrame.
    for (int id = IDC_TRACK1; id <= IDC_TRACK10; ++id)
        EnableControl(id, enable);
}

bool CPanelPlayer::ToggleMode(CLedCheckButton& button)
{
    if (!Display().IsEntering())
        button.Toggle();
    return !Display().IsEntering();
}

void CPanelPlayer::OnRepeat()
{
    m_repeatButton.Toggle();
    m_playlist.SetRepeat(m_repeatButton.IsOn());
}
