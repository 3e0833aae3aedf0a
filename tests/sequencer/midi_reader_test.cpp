/*
 * Feeds byte strings built with midi_file to ReadMidi and checks the Song that comes back, without
 * any synthesiser. The length cases compare only the song's microseconds, the refusals only that
 * no song is given. The event tests pass through Describe, which flattens a song into one line of
 * text, so that order, times and data are compared at once.
 */
#include "platform/media/sequencer/midi_reader.h"
#include "tests/sequencer/midi_file.h"

#include <gtest/gtest.h>

using namespace midi_file;
using namespace sequencer;
using namespace std::string_literals;

namespace {

// "time:status,data,data" for each event, with the time in milliseconds.
std::string Describe(const std::string& file)
{
    // A refused file throws here, which fails the test that asked.
    const Song song = ReadMidi(file).value();
    std::ostringstream text;
    for (const auto& [time, message] : song.events) {
        // Kind and channel add up to the status byte: a note on for channel 1 prints as 91. Only
        // the status is in hexadecimal.
        text << time.count() / 1000 << ':' << std::hex << static_cast<int>(message.kind) + message.channel
             << std::dec << ',';
        if (message.kind == Kind::SystemExclusive)
            text << song.exclusives.at(message.exclusive) << ' ';
        else
            text << +message.data1 << ',' << +message.data2 << ' ';
    }
    return text.str();
}

std::string Repeat(const std::string& piece, int count)
{
    std::string all;
    while (count-- > 0)
        all += piece;
    return all;
}

TEST(MidiReader, LengthFollowsTheTempoMapAndSurvivesSloppyFiles)
{
    // 1000 ticks at 500 a beat and half a second a beat: one second, which the damaged files below
    // must still give.
    const std::string second = Note(60, 1000);
    const std::string plain = File({second + End()});
    // For the tempo changes, 960 ticks of 480 a beat take 2 × 0.6 s and 240 more take 0.125 s. In
    // the rounding case, cutting each of the 9600 ticks to whole microseconds would lose over 3
    // ms. The years of silence exceed 64 bits of microseconds, yet the length stays at the note's
    // end.
    const struct {
        const char* name;
        std::string file;
        std::int64_t microseconds;
    } cases[] = {
        {"120 beats a minute by default", File({End(960)}, 0, 96), 5'000'000},
        {"tempo changes", File({Tempo(0, 600'000) + Tempo(960, 250'000) + End(240)}, 0, 480), 1'325'000},
        {"one track's tempo rules the others", File({Tempo(96, 1'000'000) + End(), End(288)}, 1, 96),
         2'500'000},
        {"no rounding adds up", File({Repeat(Tempo(1, 500'001), 9600) + End()}, 0, 96), 50'000'099},
        {"independent tracks follow each other, each from the default tempo",
         File({Tempo(0, 250'000) + End(96), End(96)}, 2, 96), 750'000},
        {"25 frames of 40 ticks ignore the tempo", File({Tempo(0, 1) + End(1500)}, 0, 0xE728), 1'500'000},
        {"29.97 frames", File({End(3000)}, 0, 0xE30A), 10'010'000},
        {"a tempo of zero", File({Tempo(0, 0) + second}), 1'000'000},
        {"RIFF, after an odd chunk", "RIFF\0\0\0\0RMIDDISP\1\0\0\0x\0data\xFF\0\0\0"s + plain, 1'000'000},
        {"no end of track", File({second}), 1'000'000},
        {"events after the end of track", File({second + End() + second}), 1'000'000},
        {"bytes after the last chunk", plain + "\x1A\x1A\x1A", 1'000'000},
        {"a foreign chunk, and tracks missing",
         Header(1, 9, 500) + Chunk("Misc", "abc") + Chunk("MTrk", second), 1'000'000},
        {"a chunk length past the end", Header(0, 1, 500) + "MTrk\xFF\xFF\xFF\xFF" + second, 1'000'000},
        {"a text length past the end", File({second + After(9, {0xFF, 1, 0xFF, 0xFF, 0xFF, 0x7F})}),
         1'000'000},
        {"half an event", File({second + After(500, {0x90, 60})}), 1'000'000},
        {"an endless delta", File({second + Repeat("\xFF", 9) + second}), 1'000'000},
        {"data without a status spoils one track only", File({After(5000, {60, 60}), second}), 1'000'000},
        {"years of silence",
         File({Note(60, 2) + Tempo(0, 0xFFFFFF) + Repeat(After(0xFFFFFFF, {0xFF, 1, 0}), 5000)}, 0, 1),
         1'000'000},
    };
    // A refused file counts as an empty song, so the remaining cases still run.
    for (const auto& [name, file, microseconds] : cases)
        EXPECT_EQ(ReadMidi(file).value_or(Song{}).length.count(), microseconds) << name;
}

TEST(MidiReader, RefusesWhatIsNotMusic)
{
    const std::string track = Note(60, 10);
    // A division of 0xE700 has frames of no ticks. The cut at 13 bytes takes the last one of the
    // header, and an overlong length is refused for the header though accepted for a track.
    for (const std::string& file :
         {""s, "plain text, long enough"s, "RIFF\4\0\0\0WAVE"s, "RIFF\4\0\0\0RMID"s, File({}),
          File({track}, 3), File({track}, 0, 0), File({track}, 0, 0xE700), File({track}).substr(0, 13),
          "MThd\xFF\xFF\xFF\xFF" + File({track}).substr(8)})
        EXPECT_FALSE(ReadMidi(file)) << testing::PrintToString(file);
}

TEST(MidiReader, MergesTracksInOrderAndKeepsRunningStatus)
{
    // The text event between the notes must not end the running status. Velocity 0 comes out as a
    // note off (81), and 200 is limited to 127.
    const std::string first = After(0, {0x91, 60, 100}) + After(10, {62, 90}) + After(0, {0xFF, 1, 1, 'x'}) +
                              After(10, {60, 0}) + After(0, {0xB1, 7, 200});
    // Program changes take one data byte, so the lone 6 is a whole event.
    const std::string second =
        After(10, {0xC2, 5}) + After(0, {6}) + After(5, {0xD2, 9}) + After(0, {0xE2, 1, 2});
    EXPECT_EQ(Describe(File({first, second})),
              "0:91,60,100 10:91,62,90 10:c2,5,0 10:c2,6,0 15:d2,9,0 15:e2,1,2 20:81,60,0 20:b1,7,127 ");
}

TEST(MidiReader, JoinsExclusivePacketsAndSkipsEscapes)
{
    // The second packet continues nothing and is dropped; "b" lacks its F7, so "c" completes it,
    // at the later packet's time.
    EXPECT_EQ(Describe(File({After(0, {0xF0, 2, 'a', 0xF7}) + After(1, {0xF7, 2, 'x', 0xF7}) +
                             After(1, {0xF0, 1, 'b'}) + After(1, {0xF7, 2, 'c', 0xF7}) + Program(1)})),
              "0:f0,a 3:f0,bc 3:c0,1,0 ");
}

} // namespace
