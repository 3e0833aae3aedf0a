#pragma once

#include <cstdint>
#include <optional>

// The auxiliary audio devices: the sound server's volume and balance for each source's streams,
// kept between streams and between runs.
namespace auxiliary {

enum class Technology { CdAudio = 1, Mixer = 8, Wave = 32, Midi = 64 };

struct Capabilities {
    Technology technology;
    // 0 when the device can do nothing.
    std::uint32_t support;
};

// 0 is silent, 65535 is full.
struct Volume {
    std::uint16_t left = 0;
    std::uint16_t right = 0;

    bool operator==(const Volume&) const = default;
};

constexpr std::uint16_t FullLevel = 65535;
constexpr Volume FullVolume{FullLevel, FullLevel};

int GetDeviceCount();
std::optional<Capabilities> GetCapabilities(int device);
std::optional<Volume> GetVolume(int device);
bool SetVolume(int device, Volume volume);

} // namespace auxiliary
