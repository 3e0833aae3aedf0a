/*
 * Collects captions and messages, so that the template and the dialog code share one wording.
 */
#pragma once

// The texts of every player's playlist dialog.
constexpr const char* kPlayCaption = "&Play";
// TogglePlay swaps this with kPlayCaption on the same button. The & stands before a p in both, so
// the access key stays the same.
constexpr const char* kStopCaption = "Sto&p";
constexpr const char* kAskClear = "Remove all playlist entries?";
constexpr const char* kPlaylistFull =
    "The playlist is full.\nTo add more items, remove some items from the playlist.";

// The texts about collections.
constexpr const char* kAskOverwrite =
    "A collection with the same name exists.\n  Do you want to overwrite the existing collection?";
constexpr const char* kWarnDelete = "The whole collection will be deleted.";
constexpr const char* kAskSave = "Save changes to collection: ";
constexpr const char* kAskDelete = "Delete collection: ";
constexpr const char* kAskSaveUnnamed = "Would you like to save changes?";
// The %s has to be filled with the folder before this is shown.
constexpr const char* kCannotWrite =
    "The change to the collection could not be saved.\nThe folder %s may be read-only or full.";
