#pragma once

#include "platform/media/file_device.h"
#include "platform/media/sequencer/song.h"

namespace sequencer {

// Gives 32-bit float stereo. The SoundFont is loaded by the first Cue, unless it was read ahead, and
// kept for the songs to come. Cue and destroy it on the program's own thread. A Cue renders nothing:
// the first Read after it reaches the place, on whichever thread reads.
std::unique_ptr<mci::Decoder> MakeSongDecoder(Song song);

} // namespace sequencer
