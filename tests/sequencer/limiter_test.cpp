#include "platform/media/sequencer/limiter.h"
#include "platform/media/sequencer/midi_reader.h"
#include "platform/media/sequencer/synth.h"
#include "tests/sequencer/songs.h"
#include "tests/sequencer/sound_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

using namespace sequencer;

namespace {

constexpr int kRate = Synth::kRate;
// 60 dB down: below it, a frame's gain is not read.
constexpr float kReadable = 1e-3F;

std::size_t ToFrames(Time time)
{
    return static_cast<std::size_t>(time.count() * kRate / std::micro::den);
}

// What the limiter gives for these, each frame put back in its place.
std::vector<Frame> Limit(std::vector<Frame> frames)
{
    Limiter limiter(kRate);
    const std::size_t delay = limiter.GetDelay();
    frames.resize(frames.size() + delay, Frame{0, 0});
    limiter.Apply(frames);
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(delay));
    return frames;
}

class LimiterOn : public testing::TestWithParam<const char*> {
protected:
    // The song as the synthesiser gives it, with no limiter after it.
    std::vector<Frame> Render(const std::string& file) const
    {
        const Song song = ReadMidi(file).value();
        const std::unique_ptr<Synth> synth = Synth::Load(GetParam());
        synth->Reset();
        synth->SelectResetInstrument(songs::kDrums);
        std::vector<Frame> frames(ToFrames(song.length));
        std::size_t done = 0;
        for (const Event& event : song.events) {
            const std::size_t due = std::min(ToFrames(event.time), frames.size());
            synth->Render(std::span(frames).subspan(done, due - done));
            done = due;
            synth->Send(event.message, song);
        }
        synth->Render(std::span(frames).subspan(done));
        return frames;
    }
};

// In decibels, read on one side as what came out over what went in.
std::optional<double> GetGain(float in, float out)
{
    if (std::abs(in) < kReadable)
        return std::nullopt;
    return 20 * std::log10(out / in);
}

struct Swings {
    // Of the gain within each half second, from highest to lowest, in decibels.
    std::vector<double> halfSeconds;
    double lowest = 0;
    // The most that the two sides' gains differ in a frame.
    double apart = 0;

    double At(double fraction) const
    {
        return halfSeconds[static_cast<std::size_t>(fraction * static_cast<double>(halfSeconds.size()))];
    }
};

Swings Measure(std::span<const Frame> in, std::span<const Frame> out)
{
    Swings swings;
    constexpr std::size_t kHalfSecond = kRate / 2;
    for (std::size_t start = 0; start + kHalfSecond <= in.size(); start += kHalfSecond) {
        std::optional<std::pair<double, double>> range;
        for (std::size_t i = start; i < start + kHalfSecond; ++i) {
            const std::optional<double> left = GetGain(in[i].left, out[i].left);
            const std::optional<double> right = GetGain(in[i].right, out[i].right);
            if (left && right)
                swings.apart = std::max(swings.apart, std::abs(*left - *right));
            for (const std::optional<double> gain : {left, right}) {
                if (!gain)
                    continue;
                range = range ? std::pair(std::min(range->first, *gain), std::max(range->second, *gain))
                              : std::pair(*gain, *gain);
                swings.lowest = std::min(swings.lowest, *gain);
            }
        }
        if (range)
            swings.halfSeconds.push_back(range->second - range->first);
    }
    std::ranges::sort(swings.halfSeconds, std::greater());
    return swings;
}

// A gain that falls on each beat and climbs back before the next is heard as the chords swelling.
TEST_P(LimiterOn, TheGainHoldsStillThroughTheBeatsOfALoudSong)
{
    const std::vector<Frame> song = Render(songs::Beat());
    const Swings swings = Measure(song, Limit(song));
    ASSERT_LT(swings.lowest, -3) << "the song is turned down";
    EXPECT_LE(swings.At(0.5), 1.5) << "dB that the gain swings by in half of the half seconds";
    EXPECT_LE(swings.At(0.1), 3) << "dB that the gain swings by in a tenth of the half seconds";
}

// A gain of each side's own would move the strings on the left and the organ on the right.
TEST_P(LimiterOn, TheSoundKeepsItsPlaceBetweenTheSpeakers)
{
    const std::vector<Frame> song = Render(songs::Beat());
    const Swings swings = Measure(song, Limit(song));
    ASSERT_LT(swings.lowest, -3) << "the song is turned down";
    EXPECT_LT(swings.apart, 0.001) << "dB between the gains of the left and right sides of a frame";
}

TEST_P(LimiterOn, ASongUnderTheCeilingComesOutAsItWentIn)
{
    const std::vector<Frame> song = Render(songs::Sparse());
    const std::vector<Frame> limited = Limit(song);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < song.size(); ++i)
        changed += static_cast<std::size_t>(std::memcmp(&song[i], &limited[i], sizeof(Frame)) != 0);
    EXPECT_EQ(changed, 0U) << "frames of " << song.size();
}

// A tone whose loudness follows a passage: for each stretch, how long it lasts and how loud it starts
// and ends, as a multiple of full scale.
struct Stretch {
    double seconds;
    double from;
    double to;
};

std::vector<Frame> Tone(std::initializer_list<Stretch> passage)
{
    std::vector<Frame> frames;
    for (const Stretch& stretch : passage) {
        const auto count = static_cast<std::size_t>(stretch.seconds * kRate);
        for (std::size_t i = 0; i < count; ++i) {
            const double loudness = stretch.from + (stretch.to - stretch.from) * static_cast<double>(i) /
                                                       static_cast<double>(count);
            const auto sample = static_cast<float>(
                loudness * std::sin(2 * std::numbers::pi * 220 * static_cast<double>(frames.size()) / kRate));
            frames.push_back({sample, sample});
        }
    }
    return frames;
}

// What a limiter that only follows the peaks gives: it sinks at once to what a frame needs, keeps that
// for a bass note's cycle and rises back by 20 dB a second.
std::vector<Frame> FollowPeaks(std::vector<Frame> frames)
{
    constexpr std::size_t kHold = kRate / 20;
    const auto rise = static_cast<float>(std::pow(10, 20.0 / 20 / kRate));
    float gain = 1;
    std::size_t held = 0;
    for (Frame& frame : frames) {
        gain = held > 0 ? gain : std::min(1.0F, gain * rise);
        held -= static_cast<std::size_t>(held > 0);
        if (std::abs(frame.left) * gain > 0.891F) {
            gain = 0.891F / std::abs(frame.left);
            held = kHold;
        }
        frame = {frame.left * gain, frame.right * gain};
    }
    return frames;
}

// Held down for a second after one loud moment, the music after it is heard sinking and swelling back,
// where a limiter that only follows the peaks would have left it nearly as it was.
TEST(Limiter, TheMusicAfterALoudMomentIsNotHeldDown)
{
    const struct {
        const char* name;
        std::vector<Frame> tone;
    } passages[] = {
        {"a hit in a steady passage", Tone({{2, 1.5, 1.5}, {0.03, 6, 6}, {2, 1.5, 1.5}})},
        {"a hit before quieter music", Tone({{2, 1.5, 1.5}, {0.03, 6, 6}, {2, 0.5, 0.5}})},
        {"a swell that fades away", Tone({{2, 1, 1}, {0.3, 1, 4}, {1, 4, 0.7}, {1.5, 0.7, 0.7}})},
        {"a loud passage that ends", Tone({{2, 4, 4}, {2, 0.7, 0.7}})},
    };
    constexpr std::size_t kWindow = kRate / 20;
    constexpr double kLongest = 0.5;
    for (const auto& [name, tone] : passages) {
        const std::vector<Frame> limited = Limit(tone);
        const std::vector<Frame> followed = FollowPeaks(tone);
        // The longest run of windows whose sound is more than 6 dB under the peak follower's.
        std::size_t run = 0;
        std::size_t longest = 0;
        std::size_t at = 0;
        for (std::size_t start = 0; start + kWindow <= tone.size(); start += kWindow) {
            double out = 0;
            double reference = 0;
            for (std::size_t i = start; i < start + kWindow; ++i) {
                out += double{limited[i].left} * limited[i].left;
                reference += double{followed[i].left} * followed[i].left;
            }
            run = 10 * std::log10(out / reference) < -6 ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                at = start + kWindow - run * kWindow;
            }
        }
        EXPECT_LE(static_cast<double>(longest * kWindow) / kRate, kLongest)
            << "s that " << name << " is more than 6 dB under what following its peaks gives, from "
            << static_cast<double>(at) / kRate << " s";
    }
}

// Loud hits some way apart over a steady passage are a beat, which the gain holds nearly still through.
// A gain that climbs back quickly between them falls again at each, and the music is heard pumping.
TEST(Limiter, TheGainHoldsNearlyStillThroughLoudHitsSomeWayApart)
{
    std::vector<Frame> tone = Tone({{2, 1.5, 1.5}});
    for (int hit = 0; hit < 8; ++hit) {
        const std::vector<Frame> beat = Tone({{0.03, 3.4, 3.4}, {0.57, 1.5, 1.5}});
        tone.insert(tone.end(), beat.begin(), beat.end());
    }
    const Swings swings = Measure(tone, Limit(tone));
    EXPECT_LE(swings.At(0.5), 1.5) << "dB that the gain swings by in half of the half seconds";
}

INSTANTIATE_TEST_SUITE_P(, LimiterOn, testing::ValuesIn(sound_fonts::kSoundFonts),
                         [](const auto& font) { return std::filesystem::path(font.param).stem().string(); });

} // namespace
