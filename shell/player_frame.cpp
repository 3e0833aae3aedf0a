/*
 * Gives the players' windows their common life cycle. OnInitDialog obtains the button sizes and
 * binds the buttons, the message map routes commands, and OnDestroy stores the settings, releases
 * the sizes and ends the message loop. Painting and saving go through the virtual PaintPanel and
 * SaveSettings, which derived classes extend.
 */
#include "shell/player_frame.h"

#include "platform/desktop/library.h"
#include "platform/gdi/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "shell/images.h"
#include "shell/panel_drawing.h"
#include "shell/strings.h"

namespace {

// ID_TOGGLE_DISPLAY has no entry in this class's message map; CPanelPlayer handles it.
constexpr Accelerator kAccelerators[] = {
    {MK_CONTROL, 'M', ID_MIXER},
    {MK_SHIFT, 'T', ID_TWODIGIT_ON},
    {MK_ALT, 'T', ID_TWODIGIT_OFF},
    {MK_CONTROL, 'D', ID_TOGGLE_DISPLAY},
};

} // namespace

const MessageMap& CPlayerFrame::GetMessageMap() const
{
    // Mixer and balloon help are entered twice because they can arrive as a plain command or from
    // the system menu.
    static const MessageMap map{
        &CDialog::GetMessageMap(),
        {
            On(WM_PAINT, &CPlayerFrame::OnPaint),
            On(WM_LBUTTONDOWN, &CPlayerFrame::OnLButtonDown),
            On(WM_MOUSEMOVE, &CPlayerFrame::OnMouseMove),
            On(WM_CLOSE, &CPlayerFrame::OnPowerOff),
            On(WM_ENDSESSION, &CPlayerFrame::OnEndSession),
            OnCommands(IDC_TRACK1, IDC_TRACK10, &CPlayerFrame::OnTrackCommand),
            OnCommand(IDC_TWODIGIT, &CPlayerFrame::OnTwoDigitMode),
            OnCommands(ID_TWODIGIT_ON, ID_TWODIGIT_OFF, &CPlayerFrame::OnTwoDigitMode),
            OnCommand(IDC_MENU, &CPlayerFrame::OnMenuButton),
            OnCommand(IDC_MINIMIZE, &CPlayerFrame::OnMinimize),
            OnCommand(IDC_POWER, &CPlayerFrame::OnPowerOff),
            OnCommands(SC_SIZE, SC_TASKLIST, &CPlayerFrame::OnSystemItem),
            OnCommand(ID_MIXER, &CPlayerFrame::OnMixer),
            OnCommand(ID_BALLOON, &CPlayerFrame::OnBalloonHelp),
            OnSysCommand(ID_MIXER, &CPlayerFrame::OnMixer),
            OnSysCommand(ID_BALLOON, &CPlayerFrame::OnBalloonHelp),
            OnSysCommand(ID_ABOUT, &CPlayerFrame::OnAbout),
            OnSysCommand(ID_HELP, &CPlayerFrame::OnHelpItem),
            OnSysCommand(SC_MOVE, &CPlayerFrame::OnMove),
        }};
    return map;
}

CProfile& CPlayerFrame::Profile()
{
    return CWinApp::Get().GetProfile();
}

bool CPlayerFrame::OnInitDialog()
{
    m_balloon.Create(*this);
    m_balloon.SetOn(Profile().GetInt(kSettingSection, "Balloon", 1) != 0);
    SetWindowText(LoadString(IDS_PRODUCT));
    SetWindowIcon(kWindowIcon);
    AddMenuItems();

    const auto requestSize = [this](int id) {
        return GETBUTTONSIZEID(GetDlgItem(id).GetClientRect(), m_colors.face, m_colors.highlight,
                               m_colors.shadow, kBlack);
    };
    // Power stands for all the buttons bound with m_bigSizeId, which the template makes 24 by 8
    // units, and Track 1 for the track buttons of 12 by 8. A button of another size needs an id of
    // its own.
    m_bigSizeId = requestSize(IDC_POWER);
    m_trackSizeId = requestSize(IDC_TRACK1);
    if (m_bigSizeId == kNoButtonSize || m_trackSizeId == kNoButtonSize)
        EndDialog(0);
    BindButtons();
    return true;
}

void CPlayerFrame::BindButtons()
{
    // Index 0 shows the digit 1, and index 9, Track 10, shows 0.
    for (int index = 0; index < std::ssize(m_trackButtons); ++index)
        m_trackButtons[index].Bind(*this, IDC_TRACK1 + index, DigitGlyph((index + 1) % 10), m_trackSizeId);
    m_powerButton.Bind(*this, IDC_POWER, Glyph::Power, m_bigSizeId);
    m_menuButton.Bind(*this, IDC_MENU, Glyph::Menu, m_bigSizeId);
    m_minimizeButton.Bind(*this, IDC_MINIMIZE, Glyph::Minimize, m_bigSizeId);
    m_playlistButton.Bind(*this, IDC_PLAYLIST, Glyph::Playlist, m_bigSizeId);
    m_twoDigitButton.Bind(*this, IDC_TWODIGIT, kLabelTwoDigit, LampSize::Small);
}

bool CPlayerFrame::PreTranslateMessage(const Message& message)
{
    // During a drag, key presses and system commands are swallowed before the accelerators see
    // them. That includes the SC_CLOSE and SC_MINIMIZE that the panel's own buttons post.
    if (m_dragging && (message.id == WM_KEYDOWN || message.id == WM_SYSCOMMAND))
        return true;
    m_balloon.FilterMessage(message);
    return TranslateAccelerator(kAccelerators, message) || CDialog::PreTranslateMessage(message);
}

void CPlayerFrame::OnTrackCommand(const Message& command)
{
    // The first track id gives 1, and the tenth gives 10 % 10 = 0.
    OnTrackButton(static_cast<int>(command.wParam - IDC_TRACK1 + 1) % 10);
}

void CPlayerFrame::OnTwoDigitMode(const Message& command)
{
    // The button flips the mode, while the two accelerators set it outright: Shift+T with the mode
    // already on leaves it on.
    const bool toggled = command.wParam == IDC_TWODIGIT;
    m_twoDigitButton.SetCheck(toggled ? !m_twoDigitButton.IsOn() : command.wParam == ID_TWODIGIT_ON, true);
}

void CPlayerFrame::OnPaint()
{
    CPaintDC dc(*this);
    PaintPanel(dc);
}

void CPlayerFrame::PaintPanel(CDC& dc)
{
    DrawFramedBox(dc, GetClientRect(), 2, m_colors);
    for (const int id : {IDC_POWER, IDC_MENU, IDC_MINIMIZE}) {
        Rect well = ControlRect(id).Inflated(3, 2);
        // Lengthens the well towards the panel's left edge, near which these buttons stand.
        well.left -= 3;
        PaintWell(dc, well);
    }
}

void CPlayerFrame::PaintWell(CDC& dc, Rect rect) const
{
    FillPanelRect(dc, rect, m_colors.face);
    DrawGroove(dc, rect, 2, m_colors);
}

void CPlayerFrame::SaveSettings()
{
    Profile().WriteInt(kSettingSection, "Balloon", m_balloon.IsOn());
}

void CPlayerFrame::StoreSettings()
{
    // SaveSettings is virtual, so the batch also takes in what the derived players write.
    CProfile::Batch batch(Profile());
    SaveSettings();
    batch.Commit();
    // QVREMOTE starts the player from here for a remote controller.
    CProfile("qvremote.ini").WriteString("Player", LoadString(IDS_PLAYER_KEY), desktop::GetProgramPath());
}

void CPlayerFrame::OnEndSession(const Message& message)
{
    // A wParam of 0 means that the session goes on after all. The window must still exist because
    // the settings include its place.
    if (message.wParam != 0 && IsWindow())
        StoreSettings();
}

void CPlayerFrame::OnDestroy()
{
    // Must come before the rest: the settings are read from the window, its controls and the
    // balloon, which is destroyed below.
    StoreSettings();
    EndDrag();
    m_balloon.DestroyWindow();
    KILLBUTTONSIZEID(m_bigSizeId);
    KILLBUTTONSIZEID(m_trackSizeId);
    PostQuitMessage();
}
