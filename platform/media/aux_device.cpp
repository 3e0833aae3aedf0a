/*
 * Answers questions about the auxiliary devices by passing them to whichever driver is current.
 * Each public call that names a device first checks the number against that driver's own count, so
 * a driver can index its tables unchecked. The built-in driver maps a device to a source of the
 * sound server.
 */
#include "platform/media/aux_driver.h"
#include "platform/media/pulse/source_volume.h"

#include <iterator>

namespace auxiliary {
namespace {

constexpr std::uint32_t SupportsStereoVolume = 3;

struct Line {
    Technology technology;
    // The mixer has no volume of its own.
    std::optional<sound::Source> source;
};

// The position here is the device number: 2 is CdAudio, and 3, the Mixer, has no source, so its
// volume reads as nothing and setting it returns false.
constexpr Line Lines[] = {{Technology::Wave, sound::Source::Wave},
                          {Technology::Midi, sound::Source::Midi},
                          {Technology::CdAudio, sound::Source::Cd},
                          {Technology::Mixer, std::nullopt}};

class ServerDriver : public Driver {
public:
    int GetDeviceCount() override { return static_cast<int>(std::size(Lines)); }

    std::optional<Capabilities> GetCapabilities(int device) override
    {
        return Capabilities{Lines[device].technology, SupportsStereoVolume};
    }

    std::optional<Volume> GetVolume(int device) override
    {
        const auto source = Lines[device].source;
        return source ? std::optional(pulse::GetSourceVolume(*source)) : std::nullopt;
    }

    bool SetVolume(int device, Volume volume) override
    {
        const auto source = Lines[device].source;
        if (source)
            pulse::SetSourceVolume(*source, volume);
        return source.has_value();
    }
};

ServerDriver serverDriver;
Driver* currentDriver = &serverDriver;

bool Exists(int device)
{
    return device >= 0 && device < GetDeviceCount();
}

} // namespace

// The pointer is kept but never deleted, so a driver must outlive its installation. Device numbers
// are checked against the new driver's count from the next call on.
void InstallDriver(Driver* driver)
{
    currentDriver = driver ? driver : &serverDriver;
}

int GetDeviceCount()
{
    return currentDriver->GetDeviceCount();
}

std::optional<Capabilities> GetCapabilities(int device)
{
    return Exists(device) ? currentDriver->GetCapabilities(device) : std::nullopt;
}

std::optional<Volume> GetVolume(int device)
{
    return Exists(device) ? currentDriver->GetVolume(device) : std::nullopt;
}

bool SetVolume(int device, Volume volume)
{
    return Exists(device) && currentDriver->SetVolume(device, volume);
}

} // namespace auxiliary
