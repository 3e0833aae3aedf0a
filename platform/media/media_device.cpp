/*
 * Wraps a device id in a movable owner, so that one object at a time closes it.
 */
#include "platform/media/media_device.h"

#include <utility>

MediaDevice::Opened MediaDevice::Adopt(const mci::Answer& opened)
{
    if (opened.error)
        return {opened.error, {}};
    return {0, MediaDevice(static_cast<MciDeviceId>(opened.value))};
}

MediaDevice::Opened MediaDevice::OpenFile(const std::string& path)
{
    return Adopt(mci::OpenFile(path));
}

MediaDevice::Opened MediaDevice::OpenCdAudio(int ordinal)
{
    return Adopt(mci::OpenCdAudio(ordinal));
}

MediaDevice::MediaDevice(MediaDevice&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}

MediaDevice& MediaDevice::operator=(MediaDevice&& other) noexcept
{
    if (this != &other) {
        // Closes the device held so far, whose id would otherwise be lost.
        Close();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

MciError MediaDevice::Close()
{
    // The id is cleared before the call, so a second Close returns 0.
    return m_id ? mci::Close(std::exchange(m_id, 0)) : 0;
}
