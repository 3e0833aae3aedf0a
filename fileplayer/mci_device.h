#pragma once

#include "platform/media/mci.h"

class CWnd;

// Plays files through MCI. Positions and lengths are in milliseconds, or in frames when the device
// opened last knows no milliseconds.
class CMciDevice {
protected:
    virtual ~CMciDevice() = default;

    // The driver's text in a box; returns the user's answer.
    virtual int ShowError(CWnd& owner, MciError error, unsigned style);
    // The device id is 0 after a failure.
    virtual MciError Open(MciDeviceId& device, const std::string& path);
    // The device stays open, also when it cannot tell the length.
    MciError OpenAndGetLength(const std::string& path, std::uint32_t& length, MciDeviceId& device);
    // With a device of its own. The length is 0 after a failure.
    MciError GetFileLength(const std::string& path, std::uint32_t& length);

    // To the end of the file, with a notice to the window.
    static MciError PlayFrom(const CWnd& callback, MciDeviceId device, std::uint32_t from);
    static MciError StopAndClose(MciDeviceId device);
    // 0 when the device cannot tell.
    static std::uint32_t GetPosition(MciDeviceId device);

    // Kept after the device has been closed: its last notice may still come.
    MciDeviceId m_device = 0;
    bool m_inFrames = false;
};
