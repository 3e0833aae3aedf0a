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
    // Until the stream is made, the server tells of it as it makes it, not of a change. PipeWire first
    // tells of a stream that was given the stored volume as silent, at full volume or at the volume
    // that its session manager remembers, and the other server tells of it at once at the volume
    // given. So such a stream is made once it is told of at the stored volume, and whatever differs
    // after that is the user's, a silence or a raise from one. A stream that was given none is made
    // once it is told of as sounding, at the volume that the server chose.
    bool m_isMade = false;
};

} // namespace pulse
