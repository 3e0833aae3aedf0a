#pragma once

#include "platform/media/sequencer/song.h"

#include <string_view>
#include <variant>

namespace sequencer {

struct TempoChange {
    std::uint32_t microsecondsPerBeat = 0;
};
struct TrackEnd {};

struct TrackEvent {
    std::uint64_t tick = 0;
    std::variant<Message, TempoChange, TrackEnd> what;
};

// Appends the events of one track chunk, as far as they are sound, and then a TrackEnd.
void ReadTrack(std::string_view chunk, std::vector<TrackEvent>& events, std::vector<std::string>& exclusives);

} // namespace sequencer
