#pragma once

#include "platform/media/cdaudio/toc.h"
#include "platform/media/mci.h"

#include <chrono>
#include <memory>
#include <optional>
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

    // A descriptor that is readable while the tray or the disc may have changed since the last Look,
    // which takes the signal; -1 when there is none.
    virtual int GetChangeSignal() const { return -1; }
    // How long the drive may go unlooked at, for the changes that no signal tells of; nothing when
    // the signal tells of all.
    virtual std::optional<std::chrono::milliseconds> GetLookPatience() const
    {
        return std::chrono::milliseconds(250);
    }
};

// A device, or a .cue image.
std::unique_ptr<Mechanism> OpenMechanism(const std::string& path);

} // namespace cdaudio
