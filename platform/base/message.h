#pragma once

#include "platform/base/geometry.h"

#include <cstdint>
#include <string>

// Names a window; 0 is none. The handle of a window in the window table means the same in every
// process, any other only in its own.
using WindowHandle = std::uint16_t;
using MessageId = std::uint16_t;

struct Message {
    WindowHandle window = 0;
    MessageId id = 0;
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
    // A string that travels with the message, such as the path of a file to open.
    std::string text;
    // Mouse messages: the cursor in the window's client coordinates.
    Point point;
    // Not 0 when another process sent the message and waits for desktop::ReplyTo.
    std::uint64_t replyToken = 0;
};

// What a handler answers.
struct Reply {
    std::int64_t value = 0;
    std::string text;
};

// Windows.
constexpr MessageId WM_DESTROY = 0x0002;
constexpr MessageId WM_SIZE = 0x0005;     // wParam: SIZE_*
constexpr MessageId WM_ACTIVATE = 0x0006; // wParam: not 0 when activated; lParam: not 0 when minimized
constexpr MessageId WM_SETFOCUS = 0x0007;
constexpr MessageId WM_KILLFOCUS = 0x0008;
constexpr MessageId WM_SETTEXT = 0x000C;
constexpr MessageId WM_PAINT = 0x000F;
constexpr MessageId WM_CLOSE = 0x0010;
constexpr MessageId WM_ENDSESSION = 0x0016; // wParam: not 0 when the session ends
constexpr MessageId WM_ACTIVATEAPP = 0x001C;
constexpr MessageId WM_DRAWITEM = 0x002B;   // wParam: the control id; lParam: not 0 when it went down
constexpr MessageId WM_COMMAND = 0x0111;    // wParam: the command or control id; lParam: the notification
constexpr MessageId WM_SYSCOMMAND = 0x0112; // wParam: SC_* or a system-menu item
constexpr MessageId WM_TIMER = 0x0113;      // wParam: the timer id
constexpr MessageId WM_HSCROLL = 0x0114;    // wParam: SB_*; lParam: position, and the window from bit 16 on
constexpr MessageId WM_VSCROLL = 0x0115;
constexpr MessageId WM_INITMENUPOPUP = 0x0117;
constexpr MessageId WM_CAPTURELOST = 0x0215;
// Another process has changed the window's place or visibility in the window table.
// wParam: not 0 when the window is also to be raised.
constexpr MessageId WM_PLACEMENTCHANGED = 0x0380;

// Keys. wParam: VK_*, or the upper-case letter or digit; lParam: MK_SHIFT, MK_CONTROL and MK_ALT.
constexpr MessageId WM_KEYDOWN = 0x0100;
constexpr MessageId WM_KEYUP = 0x0101;

// Mouse. wParam: the MK_* buttons that are down.
constexpr MessageId WM_MOUSEMOVE = 0x0200;
constexpr MessageId WM_LBUTTONDOWN = 0x0201;
constexpr MessageId WM_LBUTTONUP = 0x0202;
constexpr MessageId WM_LBUTTONDBLCLK = 0x0203;
constexpr MessageId WM_RBUTTONDOWN = 0x0204;
constexpr MessageId WM_RBUTTONUP = 0x0205;

// Media.
constexpr MessageId MM_MCINOTIFY = 0x03B9; // wParam: MCI_NOTIFY_*; lParam: the device id
constexpr MessageId MM_WIM_OPEN = 0x03BE;
constexpr MessageId MM_WIM_CLOSE = 0x03BF;
constexpr MessageId MM_WIM_DATA = 0x03C0;

constexpr MessageId WM_USER = 0x0400;

constexpr int SIZE_RESTORED = 0;
constexpr int SIZE_MINIMIZED = 1;

constexpr int SB_THUMBTRACK = 5;
constexpr int SB_ENDSCROLL = 8;

constexpr int SC_SIZE = 0xF000;
constexpr int SC_MOVE = 0xF010;
constexpr int SC_MOVE_BY_CAPTION = 0xF012;
constexpr int SC_MINIMIZE = 0xF020;
constexpr int SC_MAXIMIZE = 0xF030;
constexpr int SC_CLOSE = 0xF060;
constexpr int SC_KEYMENU = 0xF100; // lParam: the key pressed with Alt
constexpr int SC_RESTORE = 0xF120;
constexpr int SC_RESTORE_BY_CAPTION = 0xF122;
constexpr int SC_TASKLIST = 0xF130;
