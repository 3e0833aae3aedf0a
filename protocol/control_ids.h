/*
 * Numbers the controls and commands that panels share. Many are also added to WM_USER to form
 * player messages, so a changed number changes the message too: IDC_STOP gives 1024 + 1302 = 2326
 * for PM_STOP.
 */
#pragma once

// The controls and commands that the players' panels have in common.
constexpr int IDC_PLAYLIST = 1301;
constexpr int IDC_STOP = 1302;
constexpr int IDC_PLAY = 1303;
constexpr int IDC_PAUSE = 1304;
constexpr int IDC_RECORD = 1305;
constexpr int IDC_EJECT = 1306;
constexpr int IDC_SKIPBACKWARD = 1307;
constexpr int IDC_REWIND = 1308;
constexpr int IDC_FASTFORWARD = 1309;
constexpr int IDC_SKIPFORWARD = 1310;
constexpr int IDC_TRACK1 = 1311;
// Leaves room for ten consecutive track ids from IDC_TRACK1, 1311 to 1320.
constexpr int IDC_TRACK10 = 1320;
constexpr int IDC_TWODIGIT = 1321;
constexpr int IDC_MENU = 1322;
constexpr int IDC_MINIMIZE = 1323;
constexpr int IDC_POWER = 1324;
constexpr int ID_VOLUMEDOWN = 1328;
constexpr int ID_VOLUMEUP = 1329;
constexpr int ID_TWODIGIT_ON = 1330;
constexpr int ID_TWODIGIT_OFF = 1331;
constexpr int ID_TOGGLE_DISPLAY = 1332;
constexpr int IDC_LEDAREA = 1351;
constexpr int IDC_DISPLAY = 1352;
constexpr int IDC_VOLUME = 1365;
constexpr int IDC_PROGRESS = 1366;
constexpr int IDC_LOGO = 1367;
constexpr int ID_ABOUT = 1521;
constexpr int ID_MIXER = 1523;
constexpr int ID_BALLOON = 1524;
