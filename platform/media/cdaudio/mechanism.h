#pragma once

#include "platform/media/cdaudio/toc.h"
#include "platform/media/mci.h"

#include <memory>
#include <span>
#include <string>

namespace cdaudio {

// What is known of the tray and the disc in it.
struct Contents {
    bool trayOpen = false;
    Toc toc;
    // Why an image that is there is no disc: one of the image errors of mci.h.
    MciError fault = 0;

    bool operator==(const Contents&) const = default;
};

// The moving parts of a drive. Any call may take very long, or never return.
class Mechanism {
public:
    virtual ~Mechanism() = default;

    // Between two different discs there is always a look that finds none.
    virtual Contents Look() = 0;
    virtual void MoveTray(bool open) = 0;
    // Fills `sound`, a whole number of sectors.
    virtual bool Read(Sector start, std::span<std::byte> sound) = 0;
};

// A device, or a .cue image.
std::unique_ptr<Mechanism> OpenMechanism(const std::string& path);

} // namespace cdaudio
