#pragma once

#include "platform/media/sequencer/synth.h"

// The synthesiser that waits between songs, so that a SoundFont is read again only when the choice
// changes. A decoder takes it while it needs it, so no two ever share it.
//
// The first one may be made ahead, on a thread of its own, while the program starts. That thread
// touches nothing but the synthesiser that it makes, and hands it over through the future that
// TakeSynth waits for. Everything here is called on the program's own thread.
namespace sequencer {

// Begins to make a synthesiser with the chosen SoundFont, unless one is kept or being made.
void MakeSynthAhead();
// The kept one when it has this SoundFont, else a new one; null when the SoundFont cannot be loaded.
// Waits for one that is being made.
std::unique_ptr<Synth> TakeSynth(const std::string& soundFont);
void KeepSynth(std::unique_ptr<Synth> synth);

} // namespace sequencer
