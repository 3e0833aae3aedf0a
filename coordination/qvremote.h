#pragma once

#include "platform/base/color.h"
#include "protocol/player_control.h"

// The exports of QVREMOTE. Nobody links to them: they are looked up by name when they are used.

struct CPlayerRegistry;

// What a player hands to SENDADDR; the registry keeps it as a PlayerSlot.
struct PlayerRegistration {
    std::string name;
    CPlayerControl* control;
    IconHandle icon;
    WindowHandle window;
};

// No slot; also the left edge of the tracker rectangle while a modal dialog forbids dragging.
constexpr int kNone = 9999;

#pragma GCC visibility push(default)
extern "C" {

// Registration.
bool SENDADDR(const PlayerRegistration& player);
void PLAYERQUIT(const std::string& name);
int INCMODALDLG(int delta);
CPlayerRegistry* GETPLAYEROBJ();

// The stack.
void GETPLAYERORDER();
bool INSTACKMODE();
bool GETPLAYERPOS(CPlayerControl* player, Point* position);
void ARRANGEPLAYER();
bool ARRANGEPLAYERFROMPLAYER(int x, int y);
bool ISTOPOFSTACK(int y);
bool GETTRACKERRECT(Rect* rect);
void SENDREFRESHMESSAGE(bool on);
bool POPUPMODALDLG();

// Colours.
void GETCOLORSCHEME(COLORREF* face, COLORREF* highlight, COLORREF* shadow);
void CHANGECOLOR(int scheme);

// The remote controller.
void STARTUP(WindowHandle controller);
void CLOSEDOWN();
bool ISREMOTEON();
void SHOWALL();
void HIDEALL();
void DRAGPLAYERS();
void SETACTIVEPLAYER(const std::string& name);
CPlayerControl* GETACTIVEPLAYER();
WindowHandle GETACTIVEPLAYERHWND();
void GETACTIVEPLAYERID(std::string* name);
}
#pragma GCC visibility pop
