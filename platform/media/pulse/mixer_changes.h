#pragma once

#include "platform/media/aux_device.h"

namespace pulse {

// Tells which of the server's answers about one of a source's streams are changes made in the
// desktop's mixer, which become the source's stored volume.
class MixerChanges {
public:
    // A stream has been connected, the first or one made anew after the server came back, at the
    // volume stored now: the user may have changed it while the server was away.
    void OnNewStream(std::optional<auxiliary::Volume> stored);
    // What to store, when the server tells of the stream's volume and the store holds `stored`.
    std::optional<auxiliary::Volume> Take(auxiliary::Volume told, std::optional<auxiliary::Volume> stored);

private:
    std::optional<auxiliary::Volume> m_lastStored;
    // Until the server has told of the stream as sounding, it tells of the stream as it made it, not
    // of a change: PipeWire tells of a new stream as silent, or at full volume, until it has given the
    // stream the volume asked for. The other server tells of it at once as it is, so that a silence
    // after that is the user's.
    bool m_hasSounded = false;
};

} // namespace pulse
