#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Making and measuring sound in the rig's one format: 44.1 kHz, 16 bits, stereo.
namespace rig {

constexpr int kSampleRate = 44100;

struct Frame {
    std::int16_t left = 0;
    std::int16_t right = 0;

    bool IsSilent() const { return left == 0 && right == 0; }
    bool operator==(const Frame&) const = default;
};

using Sound = std::vector<Frame>;

std::size_t FramesIn(std::chrono::milliseconds length);

Sound Tone(double hertz, std::chrono::milliseconds length);
// No stretch of it repeats and no frame is silent, so any piece tells where it came from.
Sound Noise(unsigned seed, std::chrono::milliseconds length);
Sound Slice(const Sound& sound, std::chrono::milliseconds from, std::chrono::milliseconds length);

// The frames as they lie in a wave file or a disc image.
std::string ToBytes(const Sound& sound);
// A relative name is taken from the sandbox. Returns the path.
std::string WriteWave(const std::filesystem::path& name, const Sound& sound);

// The frame of `sound` at which exactly `part` begins.
std::optional<std::size_t> Find(const Sound& sound, const Sound& part);
// How `heard` differs from `played`, in words: nothing when they are the same, or where frames of it are
// missing, come twice or are not from it at all.
std::string DescribeDifference(const Sound& played, const Sound& heard);
// Without the silent frames, such as those of a gap that a busy machine left.
Sound WithoutSilence(Sound sound);
// The pitch of a plain tone in hertz; 0 for silence.
double Pitch(const Sound& sound);
// The largest sample of each channel.
Frame Peak(const Sound& sound);

} // namespace rig
