#include "platform/media/pulse/mixer_changes.h"

#include <utility>

using auxiliary::Volume;

namespace pulse {

void MixerChanges::OnNewStream(std::optional<Volume> stored)
{
    m_lastStored = stored;
    m_hasSounded = false;
}

std::optional<Volume> MixerChanges::Take(Volume told, std::optional<Volume> stored)
{
    // When the store has moved too, this is the echo of SetSourceVolume, and may be out of date.
    const bool isEcho = std::exchange(m_lastStored, stored) != stored;
    // Taken as the user's, a new stream's first silence would silence every stream of the source from
    // then on, and its first sound may be what the server remembered of an older stream.
    const bool isStart = !m_hasSounded;
    m_hasSounded = m_hasSounded || told != Volume{};
    if (isStart || isEcho || told == stored.value_or(auxiliary::FullVolume))
        return std::nullopt;
    m_lastStored = told;
    return told;
}

} // namespace pulse
