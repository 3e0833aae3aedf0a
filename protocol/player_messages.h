#pragma once

#include "platform/base/message.h"
#include "protocol/control_ids.h"

// The window classes under which the players are found.
constexpr const char* kWavePlayerClass = "QVWAVEPLAYER";
constexpr const char* kMidiPlayerClass = "QVMIDIPLAYER";
constexpr const char* kCdPlayerClass = "QVCDPLAYER";

constexpr MessageId PM_ACTIVATE = WM_USER + 1;
constexpr MessageId PM_REFRESH = WM_USER + 2; // wParam: 0 stops the display painting, else resumes it
constexpr MessageId PM_COLORCHANGED = WM_USER + 3;
constexpr MessageId PM_OPENFILE = WM_USER + 4; // sent; text: the path
constexpr MessageId PM_SHOWDIALOG = WM_USER + 5;
// Carries a CPlayerControl call from another process. wParam: the ControlSlot; lParam: its argument.
constexpr MessageId PM_CONTROLCALL = WM_USER + 6;

constexpr MessageId PM_PLAYLIST = WM_USER + IDC_PLAYLIST;
constexpr MessageId PM_STOP = WM_USER + IDC_STOP;
constexpr MessageId PM_PLAY = WM_USER + IDC_PLAY;
constexpr MessageId PM_PAUSE = WM_USER + IDC_PAUSE;
constexpr MessageId PM_RECORD = WM_USER + IDC_RECORD;
constexpr MessageId PM_EJECT = WM_USER + IDC_EJECT;
constexpr MessageId PM_SKIPBACKWARD = WM_USER + IDC_SKIPBACKWARD;
constexpr MessageId PM_REWIND = WM_USER + IDC_REWIND;
constexpr MessageId PM_FASTFORWARD = WM_USER + IDC_FASTFORWARD;
constexpr MessageId PM_SKIPFORWARD = WM_USER + IDC_SKIPFORWARD;
constexpr MessageId PM_GOTOTRACK = WM_USER + IDC_TRACK1; // wParam: the track
constexpr MessageId PM_VOLUMEDOWN = WM_USER + ID_VOLUMEDOWN;
constexpr MessageId PM_VOLUMEUP = WM_USER + ID_VOLUMEUP;
