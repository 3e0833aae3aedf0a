#pragma once

#include "platform/profile/profile.h"
#include "shell/playlist.h"

// The profile keeps one section for each disc, named by its id: its title, its tracks' titles and its
// playlist. A disc with the id 0 has none.

// A disc that is unknown, or lacks a track's title, gets default titles and all its tracks in order.
void ReadDiscDatabase(const CProfile& profile, std::uint32_t discId, int trackCount, CPlaylist& titles,
                      CPlaylist& playlist);
// False when the profile could not be written.
bool WriteDiscDatabase(CProfile& profile, const CPlaylist& titles, const CPlaylist& playlist);
