/*
 * Converts between a device's two 16-bit channel levels and a single position from 0 to 31,
 * reading the louder channel and scaling both when setting.
 */
#include "shell/aux_volume.h"

#include <algorithm>

namespace {

constexpr int kFull = 65535;

} // namespace

std::optional<int> CAuxVolume::FindDevice(auxiliary::Technology technology)
{
    for (int device = 0; device < auxiliary::GetDeviceCount(); ++device)
        if (const auto found = auxiliary::GetCapabilities(device); found && found->technology == technology)
            return found->support != 0 ? std::optional(device) : std::nullopt;
    return std::nullopt;
}

std::optional<int> CAuxVolume::GetPosition(int device)
{
    const auto volume = auxiliary::GetVolume(device);
    if (!volume)
        return std::nullopt;
    // Rounds to the nearest step: 65535 gives 32 - 1 = 31, and silence is held at 0.
    return std::max(0, (std::max(volume->left, volume->right) * kSteps + kFull / 2) / kFull - 1);
}

bool CAuxVolume::SetPosition(int device, int position)
{
    const auto old = position >= 0 && position < kSteps ? auxiliary::GetVolume(device) : std::nullopt;
    if (!old)
        return false;
    // Position 15 gives 16 * 65535 / 32 = 32767, which GetPosition reads back as 15. The product
    // with a channel below can exceed 32 bits, hence the wide type.
    const std::int64_t level = (position + 1) * kFull / kSteps;
    const int louder = std::max(old->left, old->right);
    const auto scale = [&](int channel) {
        // Two silent channels have no balance to keep, so both take the level.
        return static_cast<std::uint16_t>(louder == 0 ? level : level * channel / louder);
    };
    return auxiliary::SetVolume(device, {scale(old->left), scale(old->right)});
}
