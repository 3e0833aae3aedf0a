/*
 * Runs arbitrary bytes through the MIDI reader, bare and then behind well-formed headers, and
 * aborts when a song that it accepted breaks a bound on time, order, size or index. A refused file
 * is a valid outcome, so only accepted songs are checked.
 */
#include "platform/media/sequencer/chase.h"
#include "platform/media/sequencer/midi_reader.h"

#include <cstdlib>

using namespace sequencer;

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

void Check(std::string_view file)
{
    const std::optional<Song> song = ReadMidi(file);
    if (!song)
        return;
    Require(song->length <= kLongestSong && song->events.size() <= file.size());
    Time last{};
    for (const auto& [time, message] : song->events) {
        Require(time >= last && time <= song->length);
        Require(message.channel < kChannelCount && message.data1 < 128 && message.data2 < 128);
        // The index is checked for system-exclusive messages alone, so in a message of another
        // kind it may point past the end of exclusives.
        Require(message.kind != Kind::SystemExclusive || message.exclusive < song->exclusives.size());
        last = time;
    }
    Require(Chase(song->events).size() <= song->events.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace std::string_literals;
    const std::string input(reinterpret_cast<const char*>(data), size);
    Check(input);
    // Also as a division and a track, so that a short run gets past the headers.
    if (size >= 2)
        Check("MThd\0\0\0\6\0\1\0\1"s + input.substr(0, 2) + "MTrk\x7F\0\0\0"s + input.substr(2));
    return 0;
}
