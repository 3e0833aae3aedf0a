#pragma once

#include "platform/media/media_device.h"

class CWnd;

// Plays files through MCI, one device at a time. Positions and lengths are in milliseconds, or in
// frames when the device opened last knows no milliseconds.
class CMciDevice {
protected:
    virtual ~CMciDevice() = default;

    // The driver's text in a box; returns the user's answer.
    virtual int ShowError(CWnd& owner, MciError error, unsigned style);
    // `device` is closed after a failure.
    virtual MciError Open(MediaDevice& device, const std::string& path);
    // Opens the player's device. It stays open, also when it cannot tell the length.
    MciError OpenAndGetLength(const std::string& path, std::uint32_t& length);
    // With a device of its own. The length is 0 after a failure.
    MciError GetFileLength(const std::string& path, std::uint32_t& length);

    // To the end of the file, with a notice to the window.
    MciError PlayFrom(const CWnd& callback, std::uint32_t from) const;
    MciError StopAndClose();
    // 0 when the device cannot tell.
    std::uint32_t GetPosition() const { return m_device.GetPosition().Or(0); }
    // Also after the device has been closed, since its last notice may still come.
    bool IsFromDevice(const Message& notice) const { return notice.lParam == m_noticeTag; }

    MediaDevice m_device;
    bool m_inFrames = false;

private:
    // The device stays open, also when it cannot tell the length.
    MciError OpenAndMeasure(MediaDevice& device, const std::string& path, std::uint32_t& length);

    MciDeviceId m_noticeTag = 0;
};
