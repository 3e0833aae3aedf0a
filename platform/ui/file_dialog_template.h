/*
 * Lays out a file dialog as a table in dialog units. The order of entries matters: it is the tab
 * order, and a label's letter moves the focus to the next tab stop after it.
 */
#pragma once

#include "platform/ui/file_dialog.h"

#include <array>

// The plain layout of a file dialog.
constexpr DialogUnits kFileDialogPlace{40, 29, 272, 140};

// The array is returned by value and DialogTemplate holds only a span, so the caller must keep the
// array, and the text behind okText, alive while they are used.
constexpr auto FileDialogControls(const char* okText)
{
    using enum ControlKind;
    // WS_GROUP on the OK button keeps arrow keys among the buttons.
    return std::to_array<ControlTemplate>({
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
        {IDOK, PushButton, okText, {214, 16, 50, 14}, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, PushButton, "Cancel", {214, 34, 50, 14}, WS_TABSTOP},
        {IDC_FILE_HELP, PushButton, "&Help", {214, 63, 50, 14}, WS_HIDDEN},
        {IDC_FILE_READONLY, CheckBox, "&Read Only", {214, 78, 50, 12}, WS_HIDDEN},
    });
}
