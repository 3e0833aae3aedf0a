/*
 * Adds the player's own items to the window's system menu and carries them out: the mixer, balloon
 * help and the about box. The menu holds a copy of the balloon state as a check mark, so
 * OnBalloonHelp changes both together. What cannot be started is reported in a message box over
 * the panel.
 */
#include "platform/desktop/launch.h"
#include "platform/desktop/library.h"
#include "platform/gdi/resources.h"
#include "platform/ui/menu.h"
#include "protocol/about_box.h"
#include "protocol/player_control.h"
#include "shell/aux_volume.h"
#include "shell/player_frame.h"
#include "shell/player_message_box.h"
#include "shell/strings.h"

void CPlayerFrame::AddMenuItems()
{
    // Looked up once, when the items are added; without a mixer device the item is there but
    // disabled.
    const bool hasMixer = CAuxVolume::FindDevice(auxiliary::Technology::Mixer).has_value();
    CMenu& menu = GetSystemMenu();
    menu.AppendMenu({});
    menu.AppendMenu({.id = ID_MIXER, .text = LoadString(IDS_MIXER_ITEM), .enabled = hasMixer});
    menu.AppendMenu({});
    menu.AppendMenu({.id = ID_BALLOON, .text = LoadString(IDS_BALLOON_ITEM), .checked = m_balloon.IsOn()});
    menu.AppendMenu({ID_HELP, LoadString(IDS_HELP_ITEM)});
    menu.AppendMenu({});
    menu.AppendMenu({ID_ABOUT, LoadString(IDS_ABOUT_ITEM)});
}

void CPlayerFrame::OnMenuButton()
{
    CMenu& menu = GetSystemMenu();
    // Repeated at each click, so these four are disabled whenever this button opens the menu.
    for (const int id : {SC_MOVE, SC_SIZE, SC_MAXIMIZE, SC_RESTORE})
        menu.GetItem(id).enabled = false;
    const Rect button = m_menuButton.GetWindowRect();
    menu.TrackPopupMenu({button.left, button.bottom}, *this);
}

void CPlayerFrame::OnSystemItem(const Message& command)
{
    // Posted, so the command runs from the message loop after this handler has returned.
    PostMessage(WM_SYSCOMMAND, command.wParam);
}

void CPlayerFrame::OnMixer()
{
    // "Nil" is both the default and a value the profile may hold, and either way the user is told
    // that there is no mixer. Any other text is launched as a program.
    const std::string mixer = CProfile("kdwin.ini").GetString("General", "Mixer", "Nil");
    if (mixer == "Nil")
        PlayerMessageBox(IDS_PRODUCT, IDS_NO_MIXER, MB_OK, Beep::Yes, this);
    else if (!desktop::Launch({mixer}))
        PlayerMessageBoxArg(IDS_PRODUCT, IDS_MIXER_FAILED, mixer, MB_OK, Beep::Yes, this);
}

void CPlayerFrame::OnBalloonHelp()
{
    m_balloon.SetOn(!m_balloon.IsOn());
    GetSystemMenu().GetItem(ID_BALLOON).checked = m_balloon.IsOn();
}

void CPlayerFrame::OnAbout()
{
    const desktop::Library library("qvres.dll");
    if (!library) {
        PlayerMessageBox(IDS_PRODUCT, IDS_NO_ABOUT_BOX, MB_OK, Beep::Yes, this);
        return;
    }
    // The icon handles carry the DisplayIcon numbers under which AddShellImages registers the
    // pictures.
    const AboutBoxParams params{.owner = GetSafeHwnd(),
                                .firstCredit = IDS_FIRST_CREDIT,
                                .creditCount = kCreditLines,
                                .firstIcon = static_cast<IconHandle>(DisplayIcon::Play),
                                .secondIcon = static_cast<IconHandle>(DisplayIcon::Stop)};
    if (const auto show = library.Find<decltype(QVCREATEABOUTBOXEX)>("qvCreateAboutBoxEx"))
        show(&params);
}
