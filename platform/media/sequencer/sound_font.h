#pragma once

#include <string>

// Which SoundFont MIDI files are played with. None of this loads the synthesiser.
namespace sequencer {

// The user's choice, else the system's General MIDI one; empty when there is neither.
std::string GetSoundFont();
// False when the choice could not be stored.
bool ChooseSoundFont(const std::string& path);

// Judged by the file's first bytes.
bool IsSoundFont(const std::string& path);

} // namespace sequencer
