/*
 * Lays out the playlist dialog and the small dialog that asks for a collection name, as tables of
 * id, kind, text, rectangle and styles. A rectangle is x, y, width, height: Save starts at 8 and
 * is 48 wide, so it ends at 56, and Save As starts at 60. The order of rows matters, since it sets
 * the tab order and a label's access key leads to the control after it. Play, Add and Remove start
 * disabled because nothing is selected yet. The hidden OK is the default button, which brings
 * Enter to CPlaylistDlg::OnOK.
 */
#include "platform/ui/file_dialog.h"
#include "playlist/resource.h"
#include "playlist/strings.h"

namespace {

using enum ControlKind;

// clang-format off
constexpr ControlTemplate kPlaylistControls[] = {
    {IDC_STATIC,            Static,     "Collectio&n:",         {8, 8, 149, 8}},
    {IDC_PL_COLLECTIONS,    ComboBox,   "",                     {8, 20, 152, 56},    WS_TABSTOP},
    {IDC_FILE_TYPES_LABEL,  Static,     "List Files of &Type:", {164, 8, 136, 9}},
    {IDC_FILE_TYPES,        ComboBox,   "",                     {164, 20, 140, 36},  WS_TABSTOP},
    {IDC_PL_SAVE,           PushButton, "&Save",                {8, 36, 48, 14},     WS_TABSTOP},
    {IDC_PL_SAVE_AS,        PushButton, "Sav&e As...",          {60, 36, 48, 14},    WS_TABSTOP},
    {IDC_PL_DELETE,         PushButton, "&Delete",              {112, 36, 48, 14},   WS_TABSTOP},
    {IDC_STATIC,            Static,     "Pla&ylist:",           {8, 52, 99, 8}},
    {IDC_PL_ENTRIES,        ListBox,    "",                     {8, 64, 100, 80},    WS_TABSTOP | LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL},
    {IDC_PL_PLAY,           PushButton, kPlayCaption,           {112, 64, 48, 14},   WS_TABSTOP | WS_DISABLED},
    {IDC_PL_ADD,            PushButton, "&Add",                 {112, 80, 48, 14},   WS_TABSTOP | WS_DISABLED},
    {IDC_PL_ADD_ALL,        PushButton, "Add A&ll",             {112, 96, 48, 14},   WS_TABSTOP},
    {IDC_PL_CLEAR,          PushButton, "&Clear",               {112, 112, 48, 14},  WS_TABSTOP},
    {IDC_PL_REMOVE,         PushButton, "Re&move",              {112, 128, 48, 14},  WS_TABSTOP | WS_DISABLED},
    {IDC_FILE_NAME_LABEL,   Static,     "&Files:",              {164, 40, 64, 10}},
    {IDC_FILE_LIST,         ListBox,    "",                     {164, 52, 68, 112},  WS_TABSTOP | LBS_EXTENDEDSEL},
    {IDC_STATIC,            Static,     "Di&rectories:",        {236, 40, 68, 9}},
    {IDC_FILE_DIRECTORIES,  ListBox,    "",                     {236, 52, 68, 84},   WS_TABSTOP},
    {IDC_FILE_DRIVES_LABEL, Static,     "Dri&ves:",             {236, 140, 68, 9}},
    {IDC_FILE_DRIVES,       ComboBox,   "",                     {236, 152, 68, 68},  WS_TABSTOP},
    {IDC_PL_DONE,           PushButton, "D&one",                {8, 152, 48, 14},    WS_TABSTOP},
    {IDCANCEL,              PushButton, "Cancel",               {60, 152, 48, 14},   WS_TABSTOP},
    {IDC_FILE_HELP,         PushButton, "&Help",                {112, 152, 48, 14},  WS_TABSTOP},
    // The file dialog works these, unseen.
    {IDOK,                  PushButton, "OK",                   {108, 0, 48, 14},    WS_HIDDEN | BS_DEFPUSHBUTTON},
    {IDC_FILE_FOLDER,       Static,     "",                     {4, 0, 300, 9},      WS_HIDDEN | SS_NOPREFIX},
    {IDC_FILE_NAME,         Edit,       "",                     {72, 0, 90, 12},     WS_HIDDEN},
};

// The label comes directly before the edit field, so that its access key moves the focus there. OK
// is the default button and answers Enter while the name is being typed.
constexpr ControlTemplate kNewCollectionControls[] = {
    {IDC_STATIC,              Static,     "&Enter a new collection name :", {12, 14, 160, 12}},
    {IDC_NEW_COLLECTION_NAME, Edit,       "",                               {12, 28, 161, 12}, WS_TABSTOP},
    {IDOK,                    PushButton, "OK",                             {40, 52, 50, 14},  WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDCANCEL,                PushButton, "Cancel",                         {96, 52, 50, 14},  WS_TABSTOP},
};
// clang-format on

} // namespace

// The size has to hold the table above: the widest row ends at 164 + 140 = 304 and the lowest
// buttons at 152 + 14 = 166, which leaves a margin of 8 on both sides.
const DialogTemplate kPlaylistTemplate{"Wave Playlist", {0, 0, 312, 174}, kPlaylistControls};
// Here the edit field ends at 12 + 161 = 173 of 185, and the buttons at 52 + 14 = 66 of 74.
const DialogTemplate kNewCollectionTemplate{"New Collection", {0, 0, 185, 74}, kNewCollectionControls};
