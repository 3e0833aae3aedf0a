#pragma once

#include "platform/media/sequencer/song.h"

#include <optional>
#include <string_view>

namespace sequencer {

// Only damage makes a song longer than this; what lies beyond is left out.
constexpr Time kLongestSong = std::chrono::hours(100);

// Reads a standard MIDI file, bare or in a RIFF wrapper. A damaged track gives what comes before the
// damage. Nothing when the bytes are not a MIDI file with a usable header and a track.
std::optional<Song> ReadMidi(std::string_view file);

} // namespace sequencer
