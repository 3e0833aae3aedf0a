#pragma once

#include "platform/profile/profile.h"
#include "shell/playlist.h"

// Collections are named playlists in a player's profile. [Collection List] holds their names and a
// section for each holds its paths, both under the keys 1, 2, 3... Names match in any case.
// Whatever writes is one replacement of the file, and returns false when that failed.

// The most entries that the playlist dialogs accept and that a collection gives back.
constexpr int kMaxPlaylistEntries = 99;

// Gives the list that name and the collection's entries. The name need not be listed, and an empty
// one stands for the section that keeps a list without a name.
void LoadCollection(const CProfile& profile, const std::string& name, CPlaylist& playlist);
// Writes the paths in list order, and leaves [Collection List] alone.
bool SaveCollection(CProfile& profile, const std::string& name, const CPlaylist& playlist);

std::vector<std::string> ListCollections(const CProfile& profile);
bool IsCollectionListed(const CProfile& profile, const std::string& name);
// Saves the collection, and lists its name unless it is listed already.
bool AddCollection(CProfile& profile, const std::string& name, const CPlaylist& playlist);
bool DeleteCollection(CProfile& profile, const std::string& name);

// What the user typed as a collection's name, or nothing when no section can have that name.
std::optional<std::string> MakeCollectionName(std::string_view typed);
