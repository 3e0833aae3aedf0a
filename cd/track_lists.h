#pragma once

#include "shell/playlist.h"

#include <string>

// The CD player's use of CPlaylist. In a list of tracks, each entry's text is a track number. In the
// list of titles, entry k is the title of track k + 1, the name is the disc's title and the
// collection index is the disc's id. A track of 0 is none.

int TrackWithOrder(const CPlaylist& tracks, int order);
int CurrentTrackOf(const CPlaylist& tracks);
// These two return the entry's order number; 0 when the track is not in the list.
int FindTrack(const CPlaylist& tracks, int track);
int AppendTrack(CPlaylist& tracks, int track);

bool HasTrack(const CPlaylist& titles, int track);
std::string TitleOf(const CPlaylist& titles, int track);
std::string DefaultTitleOf(int track);
