/*
 * Boils a run of past events down to the messages that still matter at its end. The events are
 * walked from last to first, and each channel's Settled records what later messages have decided,
 * so that an earlier message they override is dropped. The survivors are then turned back into
 * playing order, with the notes moved to the end.
 */
#include "platform/media/sequencer/chase.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace sequencer {
namespace {

constexpr int kPercussionChannel = 9;
constexpr int kDataValues = 128;

constexpr int kAllSoundOff = 120;
constexpr int kAllNotesOff = 123;

// Bank select, data entry and the parameter numbers mean something only with what follows them.
bool IsPartOfSequence(int controller)
{
    constexpr std::array kControllers{0, 32, 6, 38, 96, 97, 98, 99, 100, 101};
    return std::find(kControllers.begin(), kControllers.end(), controller) != kControllers.end();
}

// What later messages have already settled on one channel.
struct Settled {
    std::bitset<kDataValues> keys;
    std::bitset<kDataValues> controllers;
    bool program = false;
    bool pressure = false;
    bool bend = false;
};

// True only the first time.
template <class Flag>
bool Claim(Flag&& flag)
{
    const bool wasFree = !flag;
    flag = true;
    return wasFree;
}

// Asked from the last message to the first.
bool StillCounts(const Message& message, Settled& settled)
{
    switch (message.kind) {
    case Kind::NoteOff:
        settled.keys.set(message.data1);
        return false;
    case Kind::NoteOn:
        // The key is claimed even on the percussion channel, where the note itself is dropped.
        // Where a later NoteOff has settled the key, the note is no longer held.
        return Claim(settled.keys[message.data1]) && message.channel != kPercussionChannel;
    case Kind::KeyPressure:
        return false;
    case Kind::Controller:
        // 120 and anything from 123 up end the notes before them, so all keys count as settled;
        // 121 and 122 leave the keys alone.
        if (message.data1 == kAllSoundOff || message.data1 >= kAllNotesOff)
            settled.keys.set();
        return IsPartOfSequence(message.data1) || Claim(settled.controllers[message.data1]);
    case Kind::Program:
        return Claim(settled.program);
    case Kind::ChannelPressure:
        return Claim(settled.pressure);
    case Kind::PitchBend:
        return Claim(settled.bend);
    case Kind::SystemExclusive:
        break;
    }
    return true;
}

} // namespace

std::vector<Message> Chase(std::span<const Event> past)
{
    std::array<Settled, kChannelCount> channels;
    std::vector<Message> messages;
    for (auto event = past.rbegin(); event != past.rend(); ++event) {
        if (StillCounts(event->message, channels[event->message.channel]))
            messages.push_back(event->message);
    }
    std::reverse(messages.begin(), messages.end());
    // Stable, so that programs and controllers keep their order; the notes start once these are in
    // place.
    std::stable_partition(messages.begin(), messages.end(),
                          [](const Message& message) { return message.kind != Kind::NoteOn; });
    return messages;
}

} // namespace sequencer
