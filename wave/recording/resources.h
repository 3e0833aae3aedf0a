/*
 * Numbers the controls, menu items and texts of the recording side and declares its dialog
 * templates. The dialog tables, the menu code and the message boxes refer to one another's entries
 * by these numbers alone.
 */
#pragma once

#include "platform/ui/dialog_template.h"

// The Choose Wave Format dialog.
constexpr int IDC_ICON_PLACE = 403;
constexpr int IDC_DIVIDER = 404;
// The numbers run without gaps within each radio group: 420 to 421, 422 to 424 and 425 to 426.
constexpr int IDC_MONO = 420;
constexpr int IDC_STEREO = 421;
constexpr int IDC_RATE_11025 = 422;
constexpr int IDC_RATE_22050 = 423;
constexpr int IDC_RATE_44100 = 424;
constexpr int IDC_8_BITS = 425;
constexpr int IDC_16_BITS = 426;

// System-menu items. Each has its text under the same id.
constexpr int ID_MIDI_SYNC = 1540;
constexpr int ID_CD_SYNC = 1541;
constexpr int ID_WAVE_EDITOR = 1542;

constexpr int IDS_NO_WAVE_EDITOR = 1140;
constexpr int IDS_UNSUPPORTED_FORMAT = 1142;
constexpr int IDS_CHOOSE_ANOTHER_FORMAT = 1143;
constexpr int IDS_RECORD_FILE_TITLE = 1660;
constexpr int IDS_RECORD_FILE_FILTER = 1661;
constexpr int IDS_MONO = 1662;
constexpr int IDS_STEREO = 1663;
constexpr int IDS_RECORDING_ERROR = 3001;
constexpr int IDS_DEVICE_REFUSES_FORMAT = 3002;
constexpr int IDS_NO_RECORDING_DEVICE = 3003;
constexpr int IDS_FORMAT_NOT_SUPPORTED = 3004;
constexpr int IDS_NO_MEMORY = 3005;
constexpr int IDS_NO_DISK_SPACE = 3006;
constexpr int IDS_CANNOT_WRITE = 3007;

// These declarations give the constants external linkage, which a const object at namespace scope
// would not have by itself.
extern const DialogTemplate kWaveFormatTemplate;
extern const DialogTemplate kRecordFileTemplate;
