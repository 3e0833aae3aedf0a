/*
 * Holds the ids that tie the controls in the templates to the handlers in the dialog's message
 * map; both sides must use the same number.
 */
#pragma once

#include "platform/ui/dialog_template.h"

// The controls of the file players' playlist dialog.
constexpr int IDC_PL_COLLECTIONS = 101;
constexpr int IDC_PL_ENTRIES = 102;
constexpr int IDC_PL_ADD_ALL = 1041;
constexpr int IDC_PL_ADD = 1042;
constexpr int IDC_PL_CLEAR = 1043;
constexpr int IDC_PL_REMOVE = 1044;
constexpr int IDC_PL_SAVE = 1045;
constexpr int IDC_PL_SAVE_AS = 1046;
constexpr int IDC_PL_PLAY = 1047;
constexpr int IDC_PL_DONE = 1048;
constexpr int IDC_PL_DELETE = 1049;

// Belongs to kNewCollectionTemplate, not to the playlist dialog.
constexpr int IDC_NEW_COLLECTION_NAME = 109;

extern const DialogTemplate kPlaylistTemplate;
extern const DialogTemplate kNewCollectionTemplate;
