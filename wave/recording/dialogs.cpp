/*
 * Lays out the two recording dialogs as constant tables: the format choice control by control, and
 * the file dialog from the shared file dialog controls. The order of entries matters, because a
 * radio button group runs from one WS_GROUP entry to the next.
 */
#include "platform/ui/file_dialog_template.h"
#include "wave/recording/resources.h"

namespace {

using enum ControlKind;

// Tab stops at the first button of a group, and the arrow keys move within it.
constexpr unsigned kFirstOfGroup = WS_GROUP | WS_TABSTOP;

// No two radio buttons share a mnemonic: "1&6 bits" uses the 6 because "&11025 Hz" has the 1. A
// new label needs a free letter or digit.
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

constexpr auto kRecordFileControls = FileDialogControls("&Start");

} // namespace

const DialogTemplate kWaveFormatTemplate{"Choose Wave Format", {84, 15, 170, 175}, kWaveFormatControls};
const DialogTemplate kRecordFileTemplate{"Wave Recording - File Name", kFileDialogPlace, kRecordFileControls};
