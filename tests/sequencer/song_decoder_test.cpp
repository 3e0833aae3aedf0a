#include "platform/media/sequencer/kept_synth.h"
#include "platform/media/sequencer/level_map.h"
#include "platform/media/sequencer/midi_reader.h"
#include "platform/media/sequencer/song_decoder.h"
#include "platform/media/sequencer/sound_font.h"
#include "tests/rig/sandbox.h"
#include "tests/sequencer/midi_file.h"
#include "tests/sequencer/songs.h"
#include "tests/sequencer/sound_fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

using namespace midi_file;
using namespace sequencer;
using namespace sound_fonts;

namespace {

constexpr int kRate = 44100;
// 70 dB down.
constexpr double kSilence = 3e-4;
constexpr double kSound = 5e-3;

// The left channel.
struct Sound {
    std::vector<float> samples;

    double GetMilliseconds() const { return static_cast<double>(samples.size()) * 1000 / kRate; }
    std::span<const float> Between(int from, int to) const
    {
        return std::span(samples).subspan(from * kRate / 1000, (to - from) * kRate / 1000);
    }

    double GetLevel(int from, int to) const
    {
        double peak = 0;
        for (const float sample : Between(from, to))
            peak = std::max<double>(peak, std::abs(sample));
        return peak;
    }

    // The key that is strongest in the tenth of a second from this time.
    int GetKey(int from) const
    {
        std::pair<double, int> best;
        for (int key = 55; key < 90; ++key) {
            const double step = 2 * std::numbers::pi * 440 * std::exp2((key - kA440) / 12.0) / kRate;
            std::complex<double> sum;
            double angle = 0;
            for (const float sample : Between(from, from + 100))
                sum += std::polar(1.0, angle += step) * double{sample};
            best = std::max(best, {std::abs(sum), key});
        }
        return best.second;
    }
};

std::unique_ptr<mci::Decoder> OpenFile(const std::string& file)
{
    return MakeSongDecoder(ReadMidi(file).value());
}

std::unique_ptr<mci::Decoder> Open(const std::string& track)
{
    return OpenFile(File({track}));
}

// Both channels, left then right.
std::vector<float> PlayBoth(mci::Decoder& decoder, std::uint32_t from = 0, double milliseconds = 60'000)
{
    std::vector<float> samples;
    EXPECT_EQ(decoder.Cue(from), 0U);
    std::vector<float> buffer(2 * 1000);
    for (bool more = true; more && static_cast<double>(samples.size()) / 2 * 1000 / kRate < milliseconds;) {
        const auto chunk = decoder.Read(std::as_writable_bytes(std::span(buffer)));
        samples.insert(samples.end(), buffer.begin(),
                       buffer.begin() + 2 * static_cast<std::ptrdiff_t>(chunk.frames));
        more = chunk.state == mci::Decoder::State::More;
    }
    return samples;
}

Sound Play(mci::Decoder& decoder, std::uint32_t from = 0, double milliseconds = 60'000)
{
    Sound sound;
    const std::vector<float> both = PlayBoth(decoder, from, milliseconds);
    for (std::size_t i = 0; i < both.size(); i += 2)
        sound.samples.push_back(both[i]);
    return sound;
}

// Over both channels, in decibels under full scale.
double GetRms(std::span<const float> samples)
{
    double sum = 0;
    for (const float sample : samples)
        sum += double{sample} * sample;
    return 10 * std::log10(sum / static_cast<double>(samples.size()));
}

// By this thread, from any file: the levels of a song are found on a thread of their own.
std::uint64_t CountBytesRead()
{
    std::ifstream counts("/proc/thread-self/io");
    std::string name;
    for (std::uint64_t count = 0; counts >> name >> count;) {
        if (name == "rchar:")
            return count;
    }
    return 0;
}

// Of the whole process, mapped or not.
std::uint64_t CountAddressSpace()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmSize:"))
            return std::stoull(line.substr(line.find_first_not_of(' ', 7))) << 10;
    }
    return 0;
}

std::string Controller(int number, int value)
{
    return After(0, {0xB0, number, value});
}

class SongDecoder : public testing::Test {
protected:
    SongDecoder() { EXPECT_TRUE(ChooseSoundFont(kTimGm6mb)); }
};

class SongDecoderOn : public testing::TestWithParam<const char*> {
protected:
    SongDecoderOn() { EXPECT_TRUE(ChooseSoundFont(GetParam())); }
};

const std::string kBendUpAnOctave = Controller(101, 0) + Controller(100, 0) + Controller(6, 12) +
                                    Controller(101, 127) + Controller(100, 127) + After(0, {0xE0, 0, 0}) +
                                    After(0, {0xE0, 127, 127});

TEST_F(SongDecoder, NotesSoundAtTheirPitchAndTime)
{
    const auto decoder = Open(Program(kFlute) + Tempo(200, 250'000) + Note(kA440, 1000) + Note(76, 1000));
    EXPECT_EQ(decoder->GetLength(), 1200U);
    const Sound sound = Play(*decoder);
    EXPECT_LT(sound.GetLevel(0, 199), kSilence);
    EXPECT_GT(sound.GetLevel(200, 215), kSilence);
    EXPECT_EQ(sound.GetKey(550), kA440);
    EXPECT_EQ(sound.GetKey(900), 76);
}

TEST_F(SongDecoder, ASeekRestoresProgramControllersBendAndHeldNotes)
{
    const auto decoder =
        Open(Program(0) + Controller(7, 0) + Note(75, 100) + Program(kFlute) + kBendUpAnOctave +
             Controller(7, 127) + Note(kA440, 4000) + Controller(7, 0) + Note(60, 1000));
    const Sound straight = Play(*decoder);
    const Sound sought = Play(*decoder, 1000);
    EXPECT_EQ(sought.GetKey(500), kA440 + 12);
    // A piano would have died away.
    EXPECT_NEAR(sought.GetLevel(2000, 3000) / straight.GetLevel(3000, 4000), 1, 0.2);
    // Only the reverberation of the flute is heard, not the note after it.
    EXPECT_LT(Play(*decoder, 4200).GetLevel(500, 800), kSound);
}

// The synthesiser works in blocks, and a seek must not wait for the end of the one that the last
// read left unfinished: a note struck at the place sounds where it does played through.
TEST_F(SongDecoder, ASeekSoundsFromItsFirstFrameWhateverWasReadBefore)
{
    const auto decoder =
        Open(Program(kOrgan) + Note(60, 200) + After(800, {0x90, 60, 100}) + After(1000, {0x80, 60, 0}));
    const auto onset = [](const Sound& sound, std::uint32_t from) {
        const auto samples = std::span(sound.samples).subspan(from * kRate / 1000);
        return std::ranges::find_if(samples, [](float sample) { return std::abs(sample) > kSound; }) -
               samples.begin();
    };
    const Sound straight = Play(*decoder);
    for (const std::uint32_t from : {0, 1000}) {
        const std::ptrdiff_t played = onset(straight, from);
        ASSERT_LT(played, 2 * static_cast<std::ptrdiff_t>(Synth::kBlockFrames));
        std::set<std::ptrdiff_t> onsets;
        // Reads of a thousand frames, which leave it at each quarter of a block.
        for (const double before : {10, 30, 50, 70}) {
            Play(*decoder, 0, before);
            onsets.insert(onset(Play(*decoder, from, 100), 0));
        }
        // A voice's attack varies by a frame or two with what the synthesiser's voices sounded before.
        constexpr std::ptrdiff_t kAttackSpread = 4;
        EXPECT_LE(*onsets.rbegin() - *onsets.begin(), kAttackSpread)
            << *onsets.begin() << " to " << *onsets.rbegin() << " frames after " << from << " ms";
        EXPECT_NEAR(*onsets.begin(), played, kAttackSpread)
            << "frames after " << from << " ms, where played through it sounds " << played
            << " frames after it";
    }
}

TEST_F(SongDecoder, NoNoteHangsAfterASeekOrTheEnd)
{
    const auto decoder = Open(Program(kOrgan) + Note(60, 500) + After(0, {0x90, 62, 99}) +
                              After(0, {0x99, 49, 99}) + After(100, {0xB0, 123, 0}) +
                              After(1400, {0xB0, 64, 127}) + After(0, {0x90, 64, 127}) + End(500));
    EXPECT_GT(Play(*decoder, 0, 300).GetLevel(200, 300), kSound);
    // Only the cymbal rings on, as played through.
    const double ringing = Play(*decoder).GetLevel(1400, 1990);
    const Sound sound = Play(*decoder, 1400);
    EXPECT_LT(sound.GetLevel(0, 590), ringing * 1.1 + kSilence);
    EXPECT_GT(sound.GetLevel(1000, 1100), kSound);
    EXPECT_LT(sound.GetLevel(1300, 1350), sound.GetLevel(1000, 1100) / 5);
    EXPECT_LE(sound.GetMilliseconds(), 2100);

    EXPECT_NEAR(Play(*Open(End(300))).GetMilliseconds(), 300, 30) << "silence does not ring out";
}

// What rings on over a seek rings on after it as it does played through: a cymbal struck a moment
// before it, and the reverberation of a note that has just ended. Both before and after the song's
// levels are found, which change what the decoder plays before the place.
TEST_P(SongDecoderOn, ASeekHearsWhatRingsOnOverIt)
{
    const std::string cymbal =
        After(1000, {0x99, songs::kCrash, 127}) + After(100, {0x89, songs::kCrash, 0}) + End(3000);
    const std::string echo = Controller(91, 127) + Program(kFlute) + After(500, {0x90, kA440, 127}) +
                             After(500, {0x80, kA440, 0}) + End(3000);
    for (const auto& [song, from, what] :
         {std::tuple{cymbal, 1150U, "the cymbal struck 150 ms before"},
          std::tuple{echo, 1100U, "the reverberation of the note ended 100 ms before"}}) {
        const auto decoder = Open(song);
        const Sound straight = Play(*decoder);
        const double heard = straight.GetLevel(from, from + 300);
        ASSERT_GT(heard, kSound) << what;
        EXPECT_NEAR(Play(*Open(song), from).GetLevel(0, 300) / heard, 1, 0.2)
            << "of " << what << ", after a seek in a song just opened";
        WaitForLevelMaps();
        EXPECT_NEAR(Play(*decoder, from).GetLevel(0, 300) / heard, 1, 0.2)
            << "of " << what << ", after a seek once the levels are found";
    }
}

// A large SoundFont sends much to the reverberation, which shows what it keeps.
TEST_P(SongDecoderOn, OneSongLeavesNothingToTheNext)
{
    const std::string probe =
        Controller(0, 127) + Program(kFlute) + After(100, {0xB0, 1, 0}) + Note(kA440, 500);
    const double level = Play(*Open(probe)).GetLevel(300, 600);

    const std::string xgMode = After(0, {0xF0, 8, 0x43, 0x10, 0x4C, 0, 0, 0x7E, 0, 0xF7});
    const std::string drumPart =
        After(0, {0xF0, 10, 0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x15, 1, 0x19, 0xF7});
    const std::string organ = Program(kOrgan) + Note(49, 900);
    // The last leaves the synthesiser turning its sound down.
    for (const std::string& before :
         {File({xgMode + organ}), File({drumPart + organ}),
          File({kBendUpAnOctave + Controller(7, 40) + Controller(91, 127) + organ}), songs::Dense()}) {
        Play(*OpenFile(before), 0, 300);
        const Sound sound = Play(*Open(probe));
        EXPECT_LT(sound.GetLevel(0, 99), kSilence);
        EXPECT_EQ(sound.GetKey(400), kA440);
        EXPECT_NEAR(sound.GetLevel(300, 600) / level, 1, 0.2);
    }
}

// Fifteen loud instruments and drums, at full volume and velocity, sum to several times full scale.
TEST_P(SongDecoderOn, NothingThatASongSoundsReachesFullScale)
{
    const std::vector<float> dense = PlayBoth(*OpenFile(songs::Dense()));
    const auto reaching = std::ranges::count_if(dense, [](float sample) { return std::abs(sample) >= 1; });
    EXPECT_EQ(reaching, 0) << "of " << dense.size();
    const std::span song = std::span(dense).first(2 * songs::kLength * kRate / 1000);
    EXPECT_GT(GetRms(song), -14) << "still loud";

    // A tune after a loud passage is as loud as alone, once the passage has died away.
    // On a channel of the passage, set as it would be alone.
    const std::string tune = After(3000, {0xC0, kFlute}) + Controller(songs::kVolume, 100) +
                             Controller(songs::kExpression, 127) + After(1000, {0x90, kA440, 100}) +
                             After(1000, {0x80, kA440, 0});
    const double alone = Play(*Open(tune)).GetLevel(4300, 4900);
    std::vector<std::string> tracks = songs::DenseTracks(1000);
    tracks.push_back(tune);
    const double afterLoud = Play(*OpenFile(File(tracks))).GetLevel(4300, 4900);
    EXPECT_NEAR(afterLoud / alone, 1, 0.2);
}

// Not turned down to keep a dense song under full scale.
TEST_P(SongDecoderOn, AnOrdinarySongIsPlayedLoud)
{
    const std::vector<float> sparse = PlayBoth(*OpenFile(songs::Sparse()));
    EXPECT_GE(GetRms(std::span(sparse).first(2 * songs::kLength * kRate / 1000)), -24);
}

// Drums alone, of which a seek strikes nothing afresh: a loud beat, and every three seconds a hit far
// louder, after which the song played through stays turned down for the second that the limiter
// remembers it, and then comes back up over the next.
std::string AccentedBeat()
{
    songs::Track drums;
    drums.Set(songs::kDrums, songs::kVolume, 127);
    drums.Set(songs::kDrums, songs::kExpression, 127);
    constexpr int kLowTom = 41;
    constexpr std::array kAccent{songs::kCrash, 43, 45, 47, 48, 50, 39, 57, 35, 52, 55};
    for (std::uint32_t time = 0; time < songs::kLength; time += 100) {
        for (const int key : {songs::kKick, songs::kSnare, kLowTom})
            drums.Sound(songs::kDrums, key, 127, time, 100);
        if (time % 3000 == 1700) {
            for (const int key : kAccent)
                drums.Sound(songs::kDrums, key, 127, time, 100);
        }
    }
    return File({drums.Bytes()}, 0);
}

// A limiter that starts afresh at a seek lets a loud passage in at full gain, and then sinks: the
// music swells at every seek and falls back within the second. One that has heard too little before
// the seek lets it in louder until what it missed would have been forgotten.
TEST_P(SongDecoderOn, ASeekIntoALoudSongIsAsLoudAsTheSongPlayedThrough)
{
    // Of the beat, at the start of a bar, where no note is held that a seek would strike afresh; of
    // the accents, most of a second after one, and once it is forgotten.
    for (const auto& [song, places] :
         {std::pair{songs::Beat(), std::vector{2000, 4000, 6000}},
          std::pair{AccentedBeat(), std::vector{2300, 2500, 3000, 5400, 5600, 6000}}}) {
        const std::vector<float> straight = PlayBoth(*OpenFile(song));
        for (const int from : places) {
            // Each from elsewhere in the song, where the limiter has heard nothing of what comes before.
            const std::vector<float> sought =
                PlayBoth(*OpenFile(song), static_cast<std::uint32_t>(from), 500);
            const auto compare = [&](int begin, int end) {
                const auto at = [](int milliseconds) {
                    return static_cast<std::size_t>(2 * milliseconds * kRate / 1000);
                };
                return GetRms(std::span(sought).subspan(at(begin), at(end) - at(begin))) -
                       GetRms(std::span(straight).subspan(at(from + begin), at(end) - at(begin)));
            };
            EXPECT_LE(compare(0, 50), 3)
                << "dB louder than played through, over the first 50 ms from " << from;
            EXPECT_LE(compare(50, 500), 1.5) << "dB louder than played through, 50 to 500 ms from " << from;
        }
    }
}

// However a place is reached, the limiter turns the song down there as much as played through: from a
// pause, after which the limiter must not have kept what it took in beyond the place, as a jump back,
// as seeks in quick succession, as a seek before the song has played, and once its levels are found.
TEST_P(SongDecoderOn, EveryWayIntoAPlaceOfALoudSongIsAsLoudAsPlayedThrough)
{
    const std::string song = AccentedBeat();
    const std::vector<float> straight = PlayBoth(*OpenFile(song));
    using Way = void (*)(mci::Decoder&, std::uint32_t);
    const std::initializer_list<std::tuple<const char*, Way, std::vector<std::uint32_t>>> ways{
        // Half a second before an accent, which the sound server was given but never played.
        {"resumed after a pause, the song read ahead a second",
         [](mci::Decoder& decoder, std::uint32_t at) { PlayBoth(decoder, 0, at + 1000); },
         {4200, 7200}},
        {"jumped back to from 1.5 s further on, once its levels are found",
         [](mci::Decoder& decoder, std::uint32_t at) {
             PlayBoth(decoder, 0, at + 1500);
             WaitForLevelMaps();
         },
         {3300, 6300}},
        // Most of a second after an accent, which played through still holds the gain down.
        {"sought right after the song's first cue",
         [](mci::Decoder& decoder, std::uint32_t) { ASSERT_EQ(decoder.Cue(0), 0U); },
         {2300, 5400}},
        {"sought right after a seek elsewhere, whose levels are found",
         [](mci::Decoder& decoder, std::uint32_t at) {
             PlayBoth(decoder, 0, 100);
             WaitForLevelMaps();
             PlayBoth(decoder, (at + 3700) % songs::kLength, 100);
         },
         {2300, 5400}},
        {"sought once the levels found with another SoundFont are no longer those chosen",
         [](mci::Decoder& decoder, std::uint32_t) {
             const std::string chosen = GetSoundFont();
             ASSERT_TRUE(ChooseSoundFont(chosen == kTimGm6mb ? kFluidR3Gm : kTimGm6mb));
             PlayBoth(decoder, 0, 100);
             WaitForLevelMaps();
             ASSERT_TRUE(ChooseSoundFont(chosen));
         },
         {2300, 4200}},
        {"sought while a key is held, 300 ms apart",
         [](mci::Decoder& decoder, std::uint32_t at) {
             PlayBoth(decoder, 0, 100);
             WaitForLevelMaps();
             for (const std::uint32_t before : {900U, 600U, 300U})
                 PlayBoth(decoder, at - before, 200);
         },
         {2300, 5400}},
    };
    for (const auto& [way, reach, places] : ways) {
        for (const std::uint32_t at : places) {
            const auto decoder = OpenFile(song);
            reach(*decoder, at);
            const std::vector<float> sought = PlayBoth(*decoder, at, 500);
            const auto compare = [&](int begin, int end) {
                const auto frame = [](int milliseconds) {
                    return static_cast<std::size_t>(2 * milliseconds * kRate / 1000);
                };
                return GetRms(std::span(sought).subspan(frame(begin), frame(end) - frame(begin))) -
                       GetRms(std::span(straight).subspan(frame(at + begin), frame(end) - frame(begin)));
            };
            const double first = compare(0, 50);
            EXPECT_TRUE(first <= 3 && first >= -6)
                << first << " dB against played through over the first 50 ms at " << at << " ms, " << way;
            EXPECT_NEAR(compare(50, 500), 0, 1.5)
                << "dB against played through, 50 to 500 ms after " << at << " ms, " << way;
        }
    }
}

// Loud chords struck at the start and held, of a drum whose sound dies away within the second: a seek
// strikes them afresh a moment before the place, and so sounds them up to the ceiling there, where the
// song played through has long let them die. On the other side a beat, which a seek sounds as the song
// played through does: once the chords have died away, it is as loud as played through, rather than
// turned down for the second that the limiter would remember that moment.
std::string HeldChordsBesideABeat()
{
    constexpr int kSynthDrum = 118;
    constexpr int kReverb = 91;
    constexpr int kChorus = 93;
    constexpr int kLeft = 0;
    constexpr int kRight = 127;
    songs::Track band;
    for (const auto& [channel, pan] :
         {std::pair{0, kLeft}, std::pair{1, kLeft}, std::pair{songs::kDrums, kRight}}) {
        band.Set(channel, songs::kVolume, 127);
        band.Set(channel, songs::kExpression, 127);
        band.Set(channel, songs::kPan, pan);
        band.Set(channel, kReverb, 0);
        band.Set(channel, kChorus, 0);
    }
    for (const int channel : {0, 1}) {
        band.Add(0, {0xC0 | channel, kSynthDrum});
        for (const int key : {36, 40, 43, 48, 52, 55, 60, 64, 67, 72, 76, 79})
            band.Sound(channel, key + 12 * channel, 127, 0, songs::kLength);
    }
    for (std::uint32_t time = 0; time < songs::kLength; time += 100)
        band.Sound(songs::kDrums, time % 200 == 0 ? songs::kKick : songs::kSnare, 100, time, 50);
    return File({band.Bytes()}, 0);
}

TEST_P(SongDecoderOn, AMomentThatOnlyASeekSoundsLoudIsNotKeptAfterIt)
{
    const std::string song = HeldChordsBesideABeat();
    const std::vector<float> straight = PlayBoth(*OpenFile(song));
    // The beat alone.
    const auto right = [](std::span<const float> both, int from, int to) {
        double sum = 0;
        const auto first = static_cast<std::size_t>(from * kRate / 1000);
        const auto last = static_cast<std::size_t>(to * kRate / 1000);
        for (std::size_t frame = first; frame < last; ++frame)
            sum += double{both[2 * frame + 1]} * both[2 * frame + 1];
        return 10 * std::log10(sum / static_cast<double>(last - first));
    };
    const auto decoder = OpenFile(song);
    PlayBoth(*decoder, 0, 100);
    WaitForLevelMaps();
    for (const int at : {3000, 5000, 6500}) {
        const std::vector<float> sought = PlayBoth(*decoder, static_cast<std::uint32_t>(at), 500);
        const double against = right(sought, 300, 500) - right(straight, at + 300, at + 500);
        EXPECT_LT(std::abs(against), 1.5)
            << against << " dB against played through, of a beat 300 to 500 ms after a seek to " << at
            << " ms, where the chords that the seek struck afresh have died away"
            << (against < 0 ? ": the limiter still turns it down for them" : "");
    }
}

// A place reached before the song's levels are found there, whose levels are found while it plays
// on: from then on the gain is that of the song played through at each moment, not at another.
TEST_P(SongDecoderOn, APlaceReachedBeforeItsLevelsPlaysOnAsLoudAsPlayedThrough)
{
    const std::string song = AccentedBeat();
    const std::vector<float> straight = PlayBoth(*OpenFile(song));
    for (const std::uint32_t at : {2300U, 3300U}) {
        const auto decoder = OpenFile(song);
        std::vector<float> sought = PlayBoth(*decoder, at, 100);
        WaitForLevelMaps();
        std::vector<float> buffer(2 * 1000);
        for (bool more = true; more;) {
            const auto chunk = decoder->Read(std::as_writable_bytes(std::span(buffer)));
            sought.insert(sought.end(), buffer.begin(),
                          buffer.begin() + 2 * static_cast<std::ptrdiff_t>(chunk.frames));
            more = chunk.state == mci::Decoder::State::More;
        }
        const auto frame = [](std::uint32_t milliseconds) {
            return static_cast<std::size_t>(2 * std::uint64_t{milliseconds} * kRate / 1000);
        };
        for (std::uint32_t from = at + 1000; from + 500 <= songs::kLength; from += 500) {
            const double against = GetRms(std::span(sought).subspan(frame(from - at), frame(500))) -
                                   GetRms(std::span(straight).subspan(frame(from), frame(500)));
            EXPECT_NEAR(against, 0, 1.5)
                << "dB against played through, " << from << " to " << from + 500
                << " ms, of a song first sought to " << at << " ms and played on once its levels were found";
        }
    }
}

// The chorus, most of what some instruments sound, sways over a period of some seconds, and how loud a
// chord is from moment to moment depends on where in that period it is struck. A chord struck after a
// seek sounds as the song played through has it there, and so does the rest of the song, for as long
// as it plays on.
TEST_P(SongDecoderOn, ANoteStruckAfterASeekSwaysAsPlayedThrough)
{
    constexpr int kSynthStrings = 51;
    constexpr int kChorus = 93;
    const std::string song =
        File({Program(kSynthStrings) + Controller(kChorus, 127) + After(3000, {0x90, 45, 100}) +
              After(0, {0x90, 57, 100}) + After(2000, {0x80, 45, 0}) + After(0, {0x80, 57, 0}) + End(500)});
    const std::vector<float> straight = PlayBoth(*OpenFile(song));
    const auto frame = [](int milliseconds) {
        return static_cast<std::size_t>(2 * milliseconds * kRate / 1000);
    };
    for (const int at : {1000, 1500, 2200, 2700}) {
        const std::vector<float> sought =
            PlayBoth(*OpenFile(song), static_cast<std::uint32_t>(at), 5000 - at);
        double worst = 0;
        int when = 0;
        for (int from = 3000; from + 100 <= 5000; from += 100) {
            const double against = GetRms(std::span(sought).subspan(frame(from - at), frame(100))) -
                                   GetRms(std::span(straight).subspan(frame(from), frame(100)));
            if (std::abs(against) > std::abs(worst))
                std::tie(worst, when) = std::tuple(against, from);
        }
        EXPECT_NEAR(worst, 0, 1) << "dB against played through, " << when << " to " << when + 100
                                 << " ms, of a chord struck at 3000 ms after a seek to " << at
                                 << " ms: the chorus sways as from the place, not as the song played through";
    }
}

// Two organs an instant apart, the second struck within the synthesiser's block in which the first is:
// played through, both sound from the start of the next block, together. A seek whose blocks were
// counted from the place rather than from the song's start would strike them a block apart, and
// sound the chord as much quieter or louder for as long as it is held.
TEST_F(SongDecoder, NotesStruckAMomentApartAfterASeekSoundAsPlayedThrough)
{
    constexpr int kChorus = 93;
    std::vector<std::string> tracks;
    for (const int channel : {0, 1}) {
        tracks.push_back(After(0, {0xC0 + channel, kOrgan}) + After(0, {0xB0 + channel, kChorus, 0}) +
                         After(3000 + channel, {0x90 + channel, kA440, 100}) +
                         After(1000, {0x80 + channel, kA440, 0}) + End(500));
    }
    const std::string song = File(tracks);
    const std::vector<float> straight = PlayBoth(*OpenFile(song));
    const auto frame = [](int milliseconds) {
        return static_cast<std::size_t>(2 * milliseconds * kRate / 1000);
    };
    // Places a whole number of milliseconds apart, so that each lies elsewhere in its block.
    for (const int at : {1500, 1990, 2500}) {
        const std::vector<float> sought =
            PlayBoth(*OpenFile(song), static_cast<std::uint32_t>(at), 4000 - at);
        const double against = GetRms(std::span(sought).subspan(frame(3100 - at), frame(800))) -
                               GetRms(std::span(straight).subspan(frame(3100), frame(800)));
        EXPECT_NEAR(against, 0, 1) << "dB against played through, 3100 to 3900 ms, of two organs struck 1 ms "
                                   << "apart at 3000 ms, after a seek to " << at << " ms";
    }
}

// The caller of a seek, which the panel waits for, renders nothing, whether or not the song's levels
// are found: in a song just opened, the limiter's warm-up is left to the first read. Once they are
// found, that read renders only what the synthesiser plays before the place.
TEST_P(SongDecoderOn, ASeekRendersNoWarmUpOnTheCallersThread)
{
    constexpr std::uint64_t kWarmUpFrames = kRate * 3 / 2;
    constexpr std::uint64_t kLeadInFrames = kRate / 5;
    // A reset renders a few blocks, and the limiter holds a few milliseconds.
    constexpr std::uint64_t kSeekFrames = kRate / 50;
    constexpr std::size_t kReadFrames = 1000;
    const std::string song = songs::Dense();
    const auto found = OpenFile(song);
    PlayBoth(*found, 0, 300);
    WaitForLevelMaps();
    std::vector<float> buffer(2 * kReadFrames);
    const auto countFrames = [](const auto& render) {
        const std::uint64_t start = Synth::CountFramesRendered();
        render();
        return Synth::CountFramesRendered() - start;
    };
    for (const std::uint32_t from : {5000U, 1000U, 3000U, 3100U, 200U, 6000U}) {
        const auto opened = OpenFile(song);
        for (mci::Decoder* decoder : {opened.get(), found.get()}) {
            const std::uint64_t cued = countFrames([&] { ASSERT_EQ(decoder->Cue(from), 0U); });
            EXPECT_EQ(cued, 0U) << "frames rendered by a Cue to " << from << " ms"
                                << (cued >= kWarmUpFrames ? ": it warms the limiter up on the caller's thread"
                                                          : "")
                                << (decoder == opened.get() ? ", in a song just opened" : "");
        }
        const std::uint64_t read =
            countFrames([&] { found->Read(std::as_writable_bytes(std::span(buffer))); });
        EXPECT_LE(read, kLeadInFrames + kSeekFrames + kReadFrames)
            << "frames rendered by the first read after a seek to " << from << " ms, where the limiter "
            << (read >= kWarmUpFrames ? "warmed up again" : "heard more than the lead-in");
    }
}

INSTANTIATE_TEST_SUITE_P(, SongDecoderOn, testing::ValuesIn(kSoundFonts),
                         [](const auto& font) { return std::filesystem::path(font.param).stem().string(); });

// A file whose events lie hours apart is not played through for hours to find its levels, nor are
// levels kept for all of it: those of its first minutes are found, past which a seek goes by what it
// hears.
TEST_F(SongDecoder, TheLevelsOfAFileHoursLongAreFoundForItsStartOnly)
{
    constexpr std::uint32_t kLongestDelta = 0x0FFF'FFFF;
    const auto decoder =
        Open(Note(60, 100) + After(kLongestDelta, {0x90, kA440, 100}) + After(1000, {0x80, kA440, 0}));
    const std::uint32_t hours = decoder->GetLength() / 3'600'000;
    const std::uint64_t before = CountAddressSpace();
    EXPECT_GT(Play(*decoder, 0, 100).GetLevel(0, 100), kSound);
    const std::uint64_t taken = CountAddressSpace() - before;
    EXPECT_LT(taken, std::uint64_t{256} << 20) << "bytes taken when a song of " << hours << " hours starts";
    EXPECT_EQ(Play(*decoder, decoder->GetLength() - 900, 500).GetKey(100), kA440) << "at its end";
}

TEST_F(SongDecoder, AFloodOfEventsComesInShortReadsAndEndsOnTime)
{
    std::string flood;
    for (int i = 0; i < 50'000; ++i)
        flood += After(0, {0x90 + i % 16, i % 128, 100});
    const auto decoder = Open(flood + End(200));
    ASSERT_EQ(decoder->Cue(0), 0U);
    std::vector<float> buffer(2 * 8000);
    EXPECT_LT(decoder->Read(std::as_writable_bytes(std::span(buffer))).frames, 2000U);
    EXPECT_LE(Play(*decoder).GetMilliseconds(), 1200);
}

// Samples are read when an instrument is first selected, each time the file is opened for it.
TEST_F(SongDecoder, ASongReadsTheInstrumentsThatItSoundsAndOnlyThose)
{
    Play(*Open(Note(60, 100)));
    const std::string organ = Program(kOrgan) + Note(60, 300);
    const std::string drum = After(0, {0x99, 38, 110}) + After(300, {0x89, 38, 0});
    const std::string pianoDrumAndOrgan =
        After(0, {0xC1, kOrgan}) + After(0, {0x91, 64, 110}) + drum + Note(60, 300);
    std::map<std::string, std::uint64_t> bytes;
    for (const auto& [name, track] :
         {std::pair{"organ", organ}, {"drum", drum}, {"piano, drum and organ", pianoDrumAndOrgan}}) {
        const auto decoder = Open(track);
        std::uint64_t start = CountBytesRead();
        EXPECT_GT(Play(*decoder, 0, 300).GetLevel(0, 300), kSound) << name;
        bytes[name] = CountBytesRead() - start;

        start = CountBytesRead();
        EXPECT_GT(Play(*decoder, 0, 300).GetLevel(0, 300), kSound) << name;
        EXPECT_LT(CountBytesRead() - start, bytes[name] / 10) << name << " is read again when cued again";
    }
    EXPECT_LT(bytes["organ"] + bytes["drum"], bytes["piano, drum and organ"])
        << "an organ waits for the piano and drums that a reset would give";
}

TEST_F(SongDecoder, TheSoundFontIsChosenAtEachPlayAndLoadedOnce)
{
    const std::string real = rig::ReadFile(GetSoundFont());
    const auto decoder = Open(Note(60, 100));
    for (const std::string& path :
         {rig::WriteFile("cut.sf2", real.substr(0, 5000)), rig::WriteFile("text.sf2", "text"),
          rig::Sandbox().string() + "/none.sf2"}) {
        ASSERT_TRUE(ChooseSoundFont(path));
        EXPECT_EQ(decoder->Cue(0), MCIERR_NO_SOUNDFONT) << path;
    }

    const std::string copy = rig::WriteFile("copy.sf2", real);
    ASSERT_TRUE(ChooseSoundFont(copy));
    EXPECT_GT(Play(*Open(Note(60, 100))).GetLevel(0, 100), kSound);
    std::filesystem::remove(copy);
    // The synthesiser reads an instrument's samples when a song first sounds it.
    EXPECT_GT(Play(*Open(Program(kOrgan) + Note(60, 100))).GetLevel(0, 100), kSound)
        << "an instrument that was not read before the SoundFont was removed is silent";
    EXPECT_EQ(decoder->Cue(0), 0U);
}

TEST_F(SongDecoder, ASoundFontReadAheadServesTheFirstPlay)
{
    const auto decoder = Open(Note(60, 100));
    const std::string copy = rig::WriteFile("copy.sf2", rig::ReadFile(kTimGm6mb));
    std::uint64_t start = CountBytesRead();
    MakeSynthAhead();
    // It waits for the read to end.
    ASSERT_EQ(decoder->Cue(0), 0U);
    const std::uint64_t readAhead = CountBytesRead() - start;

    ASSERT_TRUE(ChooseSoundFont(copy));
    start = CountBytesRead();
    ASSERT_EQ(decoder->Cue(0), 0U);
    EXPECT_LT(readAhead, (CountBytesRead() - start) * 3 / 2) << "read once";
    EXPECT_GT(Play(*decoder).GetLevel(0, 100), kSound);
}

TEST(SequencerDriver, PlaysRefuseASoundFontThatFailedToBeReadAhead)
{
    const std::string song = rig::WriteFile("song.mid", File({Note(60, 1234)}));
    for (const std::string& path :
         {rig::WriteFile("cut.sf2", rig::ReadFile(kTimGm6mb).substr(0, 5000)), std::string("/none.sf2")}) {
        ASSERT_TRUE(ChooseSoundFont(path));
        mci::PreloadSequencer();
        const auto device = static_cast<MciDeviceId>(mci::OpenFile(song).value);
        EXPECT_EQ(mci::Play(device, {}), MCIERR_NO_SOUNDFONT) << path;
        ASSERT_TRUE(ChooseSoundFont(kTimGm6mb));
        EXPECT_NE(mci::Play(device, {}), MCIERR_NO_SOUNDFONT) << "mended at the next play";
        EXPECT_EQ(mci::Close(device), 0U);
    }
}

TEST(SequencerDriver, MeasuresFilesWithoutASoundFont)
{
    ASSERT_TRUE(ChooseSoundFont("/none.sf2"));
    const mci::Answer opened = mci::OpenFile(rig::WriteFile("Song.RMI", File({Note(60, 1234)})));
    ASSERT_EQ(opened.error, 0U);
    const auto device = static_cast<MciDeviceId>(opened.value);
    EXPECT_EQ(mci::Status(device, MCI_STATUS_LENGTH).value, 1234U);
    EXPECT_EQ(mci::Play(device, {}), MCIERR_NO_SOUNDFONT);
    EXPECT_EQ(mci::Close(device), 0U);

    EXPECT_EQ(mci::OpenFile(rig::WriteFile("empty.mid", "")).error, MCIERR_INVALID_FILE);
}

} // namespace
