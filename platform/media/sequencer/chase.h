#pragma once

#include "platform/media/sequencer/song.h"

#include <span>

namespace sequencer {

// The few messages that bring a freshly reset synthesiser to where these events would leave it:
// programs, controllers and pitch bend, and then the notes that are still held.
std::vector<Message> Chase(std::span<const Event> past);

} // namespace sequencer
