#include "platform/ui/file_dialog.h"
#include "wave/recording/resources.h"

namespace {

using enum ControlKind;

constexpr unsigned kFirstOfGroup = WS_GROUP | WS_TABSTOP;

constexpr ControlTemplate kWaveFormatControls[] = {
    {IDOK, PushButton, "OK", {114, 12, 45, 14}, kFirstOfGroup | BS_DEFPUSHBUTTON},
    {IDCANCEL, PushButton, "Cancel", {114, 32, 45, 14}, WS_TABSTOP},
    {IDC_ICON_PLACE, BlackFrame, "", {12, 15, 16, 16}, WS_HIDDEN | WS_GROUP},
    {IDC_DIVIDER, BlackFrame, "", {8, 145, 154, 1}},
    {IDC_STATIC,
     Static,
     "Select Stereo or Mono, sample frequency and sample size for the default recording settings.",
     {9, 151, 157, 20}},
    {IDC_STATIC, GroupBox, "Channels:", {39, 8, 67, 33}},
    {IDC_MONO, RadioButton, "&Mono", {45, 16, 59, 12}, kFirstOfGroup},
    {IDC_STEREO, RadioButton, "&Stereo", {45, 28, 59, 9}},
    {IDC_STATIC, GroupBox, "Sampling Rate:", {39, 47, 67, 50}},
    {IDC_RATE_11025, RadioButton, "&11025 Hz", {45, 57, 59, 9}, kFirstOfGroup},
    {IDC_RATE_22050, RadioButton, "&22050 Hz", {45, 70, 59, 9}},
    {IDC_RATE_44100, RadioButton, "&44100 Hz", {45, 83, 59, 9}},
    {IDC_STATIC, GroupBox, "Sampling Size:", {39, 101, 67, 36}},
    {IDC_8_BITS, RadioButton, "&8 bits", {45, 112, 59, 10}, kFirstOfGroup},
    {IDC_16_BITS, RadioButton, "1&6 bits", {45, 125, 59, 9}},
};

constexpr ControlTemplate kRecordFileControls[] = {
    {IDC_FILE_NAME_LABEL, Static, "File &Name:", {10, 9, 89, 9}},
    {IDC_FILE_NAME, Edit, "", {10, 19, 90, 12}, WS_TABSTOP},
    {IDC_FILE_LIST, ListBox, "", {10, 35, 90, 68}, WS_TABSTOP | LBS_DISABLENOSCROLL},
    {IDC_STATIC, Static, "&Directories:", {114, 9, 92, 9}},
    {IDC_FILE_FOLDER, Static, "", {114, 21, 92, 9}, SS_NOPREFIX | SS_PATHELLIPSIS},
    {IDC_FILE_DIRECTORIES, ListBox, "", {114, 35, 92, 68}, WS_TABSTOP | LBS_DISABLENOSCROLL},
    {IDC_FILE_TYPES_LABEL, Static, "List Files of &Type:", {10, 107, 90, 9}},
    {IDC_FILE_TYPES, ComboBox, "", {10, 117, 90, 36}, WS_TABSTOP},
    {IDC_FILE_DRIVES_LABEL, Static, "Dri&ves:", {114, 107, 92, 9}},
    {IDC_FILE_DRIVES, ComboBox, "", {114, 117, 92, 68}, WS_TABSTOP},
    {IDOK, PushButton, "&Start", {214, 16, 50, 14}, kFirstOfGroup | BS_DEFPUSHBUTTON},
    {IDCANCEL, PushButton, "Cancel", {214, 34, 50, 14}, WS_TABSTOP},
    {IDC_FILE_HELP, PushButton, "&Help", {214, 63, 50, 14}, WS_HIDDEN},
    {IDC_FILE_READONLY, CheckBox, "&Read Only", {214, 78, 50, 12}, WS_HIDDEN},
};

} // namespace

const DialogTemplate kWaveFormatTemplate{"Choose Wave Format", {84, 15, 170, 175}, kWaveFormatControls};
const DialogTemplate kRecordFileTemplate{
    "Wave Recording - File Name", {40, 29, 272, 140}, kRecordFileControls};
