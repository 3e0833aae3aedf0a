#include "platform/media/pulse/mixer_changes.h"

#include <utility>

using auxiliary::Volume;

namespace pulse {

void MixerChanges::OnNewStream(std::optional<Volume> stored)
{
    m_lastStored = stored;
    m_isMade = false;
}

std::optional<Volume> MixerChanges::Take(Volume told, std::optional<Volume> stored)
{
    // Taken as the user's, what the server tells of a stream that it is still making would silence
    // every stream of the source from then on, or undo the user's volume. The volume that it chose for
    // a stream that was given none is kept, as the user's.
    const bool isStart = !m_isMade && (stored || told == Volume{});
    m_isMade = m_isMade || (stored ? told == *stored : told != Volume{});
    // When the store has moved too, this is the echo of SetSourceVolume, and may be out of date.
    const bool isEcho = std::exchange(m_lastStored, stored) != stored;
    if (isStart || isEcho || told == stored.value_or(auxiliary::FullVolume))
        return std::nullopt;
    m_lastStored = told;
    return told;
}

} // namespace pulse
