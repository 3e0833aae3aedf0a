#pragma once

#include "platform/media/aux_device.h"

// An auxiliary device's volume as one of 32 positions. The lowest is quiet, not silent.
class CAuxVolume {
public:
    static constexpr int kSteps = 32;

    // The first device of the technology decides: there is none when it can do nothing.
    static std::optional<int> FindDevice(auxiliary::Technology technology);
    static std::optional<int> GetPosition(int device);
    // The louder channel takes the level, and the balance is kept.
    static bool SetPosition(int device, int position);
};
