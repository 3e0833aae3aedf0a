#pragma once

#include "platform/media/cdaudio/toc.h"

#include <vector>

namespace cdaudio {

// The sectors that one play sounds, in order: those of a stretch of the disc without its data tracks.
class Route {
public:
    Route() = default;
    Route(const Toc& toc, Extent stretch);

    Sector Length() const;
    // What follows without a jump once `done` sectors of the route lie behind; empty at its end.
    Extent Ahead(Sector done) const;

private:
    std::vector<Extent> m_legs;
    Sector m_end = 0;
};

} // namespace cdaudio
