#include "platform/media/pulse/mixer_changes.h"

#include <utility>

using auxiliary::Volume;

namespace pulse {

std::optional<Volume> MixerChanges::Take(Volume told, std::optional<Volume> stored)
{
    // Taken as the user's, it would silence every stream of the source from then on.
    if (!m_hasSounded && told == Volume{})
        return std::nullopt;
    m_hasSounded = true;
    // When the store has moved too, this is the echo of SetSourceVolume, and may be out of date.
    const bool isEcho = std::exchange(m_lastStored, stored) != stored;
    if (isEcho || told == stored.value_or(auxiliary::FullVolume))
        return std::nullopt;
    m_lastStored = told;
    return told;
}

} // namespace pulse
