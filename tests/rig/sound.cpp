/*
 * Makes test sounds, writes them as wave files and measures what a recording caught of them, in
 * plain functions that share no state. Noise suits DescribeDifference, which lines a recording up
 * with the original by looking up short pieces with Find. Tone gives a steady wave whose period
 * Pitch can recover.
 */
#include "tests/rig/sound.h"

#include "tests/rig/sandbox.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace rig {
namespace {

constexpr int kAmplitude = 12000;

// Lowest byte first: 44100, which is 0xAC44, gives 44 AC 00 00 in four bytes.
std::string LittleEndian(std::size_t value, int bytes)
{
    std::string text;
    for (; bytes > 0; --bytes, value >>= 8)
        text += static_cast<char>(value);
    return text;
}

// The size counts the contents alone. No pad byte is needed: the format is 16 bytes and a frame 4,
// so lengths stay even.
std::string Chunk(const char* id, const std::string& contents)
{
    return id + LittleEndian(contents.size(), 4) + contents;
}

} // namespace

std::size_t FramesIn(std::chrono::milliseconds length)
{
    // Multiplying first keeps the fraction until the end: 5 ms is 220500 / 1000, so 220 frames.
    return length.count() * kSampleRate / 1000;
}

Sound Tone(double hertz, std::chrono::milliseconds length)
{
    Sound sound(FramesIn(length));
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double phase = 2 * std::numbers::pi * hertz * static_cast<double>(i) / kSampleRate;
        sound[i].left = sound[i].right = static_cast<std::int16_t>(kAmplitude * std::sin(phase));
    }
    return sound;
}

Sound Noise(unsigned seed, std::chrono::milliseconds length)
{
    std::mt19937 generator(seed);
    const auto draw = [&] {
        // The draw lies in -12000 to 11999, and setting the lowest bit makes it odd, so no sample
        // is 0.
        return static_cast<std::int16_t>((static_cast<int>(generator() % (2 * kAmplitude)) - kAmplitude) | 1);
    };
    Sound sound(FramesIn(length));
    for (Frame& frame : sound)
        frame = {draw(), draw()};
    return sound;
}

Sound Slice(const Sound& sound, std::chrono::milliseconds from, std::chrono::milliseconds length)
{
    const std::size_t first = std::min(FramesIn(from), sound.size());
    const std::size_t last = std::min(first + FramesIn(length), sound.size());
    return {sound.data() + first, sound.data() + last};
}

std::string ToBytes(const Sound& sound)
{
    return {reinterpret_cast<const char*>(sound.data()), sound.size() * sizeof(Frame)};
}

std::string WriteWave(const std::filesystem::path& name, const Sound& sound)
{
    constexpr int kPcm = 1, kChannels = 2, kBits = 16;
    const std::string format = LittleEndian(kPcm, 2) + LittleEndian(kChannels, 2) +
                               LittleEndian(kSampleRate, 4) + LittleEndian(kSampleRate * sizeof(Frame), 4) +
                               LittleEndian(sizeof(Frame), 2) + LittleEndian(kBits, 2);
    return WriteFile(name, Chunk("RIFF", "WAVE" + Chunk("fmt ", format) + Chunk("data", ToBytes(sound))));
}

std::optional<std::size_t> Find(const Sound& sound, const Sound& part)
{
    const auto found = std::search(sound.begin(), sound.end(), part.begin(), part.end());
    if (found == sound.end())
        return std::nullopt;
    return found - sound.begin();
}

namespace {

// Long enough that a piece of noise is found only where it came from.
constexpr std::size_t kTellingFrames = 32;
constexpr int kDifferencesTold = 3;

std::string Place(std::size_t at)
{
    return "frame " + std::to_string(at) + " (" + std::to_string(at * 1000 / kSampleRate) + " ms)";
}

std::string FramesAt(std::size_t frames, std::size_t at)
{
    return std::to_string(frames) + " frames at " + Place(at);
}

} // namespace

// Walks both sounds to the next mismatch, then looks up where in `played` the recording goes on.
// If `heard` lacks frames 200 to 299, both stop at 200, the piece is found at 300, and 100 frames
// at frame 200 (4 ms) are told missing.
std::string DescribeDifference(const Sound& played, const Sound& heard)
{
    std::string told;
    std::size_t inPlayed = 0, inHeard = 0;
    for (int difference = 0; difference < kDifferencesTold; ++difference) {
        const auto [playedEnd, heardEnd] =
            std::mismatch(played.begin() + static_cast<std::ptrdiff_t>(inPlayed), played.end(),
                          heard.begin() + static_cast<std::ptrdiff_t>(inHeard), heard.end());
        inPlayed = playedEnd - played.begin();
        inHeard = heardEnd - heard.begin();
        if (playedEnd == played.end() && heardEnd == heard.end())
            return told;
        if (!told.empty())
            told += "; then ";
        if (heardEnd == heard.end())
            return told + "the last " + FramesAt(played.size() - inPlayed, inPlayed) + " are missing";
        if (playedEnd == played.end())
            return told + FramesAt(heard.size() - inHeard, inHeard) + " of the recording come after the end";
        const Sound piece(heardEnd, heardEnd + static_cast<std::ptrdiff_t>(
                                                   std::min(kTellingFrames, heard.size() - inHeard)));
        const std::optional<std::size_t> resumed = Find(played, piece);
        if (!resumed)
            return told + "from " + Place(inHeard) + " of the recording on, it is not what was played";
        // The place found cannot equal inPlayed, as the frames there differ, so what is not ahead
        // lies behind and was heard before.
        told += *resumed > inPlayed ? FramesAt(*resumed - inPlayed, inPlayed) + " are missing"
                                    : FramesAt(inPlayed - *resumed, *resumed) + " come again";
        // Only inPlayed moves: the piece in `heard` is still to be compared, now against the place
        // it came from.
        inPlayed = *resumed;
    }
    return told + "; and more";
}

Sound WithoutSilence(Sound sound)
{
    std::erase(sound, Frame{});
    return sound;
}

// The median period between rising zero crossings, which gaps and clicks do not disturb.
double Pitch(const Sound& sound)
{
    std::vector<double> periods;
    std::optional<double> previous;
    for (std::size_t i = 1; i < sound.size(); ++i) {
        const double before = sound[i - 1].left + sound[i - 1].right;
        const double after = sound[i].left + sound[i].right;
        if (before >= 0 || after < 0)
            continue;
        // Interpolates between the two samples: -3000 at 4 and 1000 at 5 cross at 5 - 1000 / 4000
        // = 4.75. The sign test above keeps the divisor positive.
        const double crossing = static_cast<double>(i) - after / (after - before);
        if (previous)
            periods.push_back(crossing - *previous);
        previous = crossing;
    }
    std::sort(periods.begin(), periods.end());
    // Periods are in frames, so one of 100 gives 441 Hz. Fewer than two crossings leave none.
    return periods.empty() ? 0 : kSampleRate / periods[periods.size() / 2];
}

Frame Peak(const Sound& sound)
{
    const auto raise = [](std::int16_t& peak, int sample) {
        // The peak so far is the lower bound, so it never falls. As an int, -32768 becomes 32768
        // and is then cut to 32767.
        peak = static_cast<std::int16_t>(std::clamp<int>(std::abs(sample), peak, INT16_MAX));
    };
    Frame peak;
    for (const Frame frame : sound) {
        raise(peak.left, frame.left);
        raise(peak.right, frame.right);
    }
    return peak;
}

} // namespace rig
