#pragma once

// The panel's own controls and commands.
constexpr int ID_CD_PLAY = 400;
constexpr int IDC_CD_REPEAT = 1376;
constexpr int IDC_CD_INTRO = 1377;
constexpr int IDC_CD_SHUFFLE = 1378;
// CD 2 to CD 4 follow it.
constexpr int IDC_CD1 = 1379;

// The controls of the playlist dialog.
constexpr int IDC_CDLIST_ENTRIES = 101;
constexpr int IDC_CDLIST_TRACKS = 102;
constexpr int IDC_CDLIST_TRACK_TITLE = 103;
constexpr int IDC_CDLIST_DISC_TITLE = 104;
constexpr int IDC_CDLIST_ADD_ALL = 1041;
constexpr int IDC_CDLIST_ADD = 1042;
constexpr int IDC_CDLIST_CLEAR = 1043;
constexpr int IDC_CDLIST_REMOVE = 1044;
constexpr int IDC_CDLIST_PLAY = 1045;
constexpr int IDC_CDLIST_DONE = 1047;

constexpr int IDS_NOT_AUDIO_TRACK = 1120;
constexpr int IDS_NO_DRIVE = 1121;
constexpr int IDS_NO_DISC_OR_DRIVER = 1122;
// What keeps a disc image from playing: the image's path, then the name of its data.
constexpr int IDS_IMAGE_NO_DATA = 1123;
constexpr int IDS_IMAGE_SHEET_UNREADABLE = 1124;
constexpr int IDS_IMAGE_DATA_UNREADABLE = 1125;
constexpr int IDS_IMAGE_NO_TRACK = 1126;
constexpr int IDS_IMAGE_DAMAGED = 1127;
constexpr int IDS_IMAGE_TOO_SHORT = 1128;
constexpr int IDS_IMAGE_SEVERAL_FILES = 1129;
constexpr int IDS_DRIVE_IN_USE = 1631;
constexpr int IDS_NO_DISC = 1632;
constexpr int IDS_NO_CD_TRACK = 1633;
constexpr int IDS_NO_DISC_TITLE = 1634;
constexpr int IDS_TRACK_PREFIX = 1635;
constexpr int IDS_EMPTY_CD_PLAYLIST = 1636;
constexpr int IDS_DATABASE_NOT_WRITTEN = 1637;
constexpr int IDS_PLAY_KEEPS_STOPPING = 1638;

void AddCdStrings();
