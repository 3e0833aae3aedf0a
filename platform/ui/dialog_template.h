#pragma once

#include "platform/base/geometry.h"

#include <span>

constexpr int IDC_STATIC = -1;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int ID_HELP_INDEX = 0xE142;
constexpr int ID_HELP = 0xE145;
constexpr int ID_DEFAULT_HELP = 0xE146;

// A dialog unit is 7/4 pixel across and 13/8 down, whatever the font.
struct DialogUnits {
    int x;
    int y;
    int width;
    int height;

    static constexpr int Across(int units) { return (units * 7 + 2) >> 2; }
    static constexpr int Down(int units) { return (units * 13 + 4) >> 3; }
    constexpr Rect ToPixels() const { return Rect::At({Across(x), Down(y)}, {Across(width), Down(height)}); }
};

enum class ControlKind {
    Static,
    BlackFrame,
    GroupBox,
    PushButton,
    RadioButton,
    CheckBox,
    OwnerDrawButton,
    Edit,
    ListBox,
    ComboBox,
    // Of a class given to RegisterControlClass.
    Custom,
};

// Controls are visible and enabled unless their style says otherwise.
constexpr unsigned WS_HIDDEN = 0x001;
constexpr unsigned WS_DISABLED = 0x002;
constexpr unsigned WS_TABSTOP = 0x004;
constexpr unsigned WS_GROUP = 0x008;
constexpr unsigned BS_DEFPUSHBUTTON = 0x010;
constexpr unsigned LBS_EXTENDEDSEL = 0x020;
constexpr unsigned LBS_DISABLENOSCROLL = 0x040; // the scroll bar is always shown
constexpr unsigned SS_NOPREFIX = 0x080;         // "&" is an ordinary character
constexpr unsigned SS_PATHELLIPSIS = 0x100;     // one line, shortened in the middle on the screen
constexpr unsigned SBS_VERT = 0x200;

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;
    DialogUnits place;
    unsigned style = 0;
    const char* className = nullptr;
};

struct DialogTemplate {
    const char* caption;
    // A modal dialog's corner is measured from its owner's.
    DialogUnits place;
    // In tab order.
    std::span<const ControlTemplate> controls;
    // A dialog with a class is the program's main window: frameless, and in the window table.
    const char* className = nullptr;
};
