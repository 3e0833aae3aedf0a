#pragma once

#include "platform/media/aux_device.h"

namespace auxiliary {

// What stands behind the auxiliary devices. It is asked only about devices that it has counted.
class Driver {
public:
    virtual ~Driver() = default;

    virtual int GetDeviceCount() = 0;
    virtual std::optional<Capabilities> GetCapabilities(int device) = 0;
    virtual std::optional<Volume> GetVolume(int device) = 0;
    virtual bool SetVolume(int device, Volume volume) = 0;
};

// Puts a driver in the place of the sound server; null gives the place back.
void InstallDriver(Driver* driver);

} // namespace auxiliary
