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
    // A new stream's first answers tell of it as the server made it. Taken as the user's, a silence
    // would silence every stream of the source from then on; and a stream that was given the stored
    // volume may be told of at the server's own first, which would undo the user's.
    const bool isStart = !m_hasSounded && (told == Volume{} || m_lastStored);
    m_hasSounded = m_hasSounded || told != Volume{};
    // When the store has moved too, this is the echo of SetSourceVolume, and may be out of date.
    const bool isEcho = std::exchange(m_lastStored, stored) != stored;
    if (isStart || isEcho || told == stored.value_or(auxiliary::FullVolume))
        return std::nullopt;
    m_lastStored = told;
    return told;
}

} // namespace pulse
