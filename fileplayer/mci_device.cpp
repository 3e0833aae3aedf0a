/*
 * Opens, measures, plays and closes media files, and reports the first error of each sequence. The
 * length calls go through the virtual Open, so an override sees temporary devices as well as the
 * player's own.
 */
#include "fileplayer/mci_device.h"

#include "platform/ui/window.h"
#include "shell/player_message_box.h"

int CMciDevice::ShowError(CWnd& owner, MciError error, unsigned style)
{
    return DriverErrorBox(mci::GetErrorString(error), style, &owner);
}

MciError CMciDevice::Open(MediaDevice& device, const std::string& path)
{
    MediaDevice::Opened opened = MediaDevice::OpenFile(path);
    device = std::move(opened.device);
    // Frames are tried only after milliseconds have been refused, and the flag is set only if
    // frames are accepted. A device that failed to open leaves it false.
    m_inFrames = device && device.SetTimeFormat(MCI_FORMAT_MILLISECONDS) != 0 &&
                 device.SetTimeFormat(MCI_FORMAT_FRAMES) == 0;
    return opened.error;
}

MciError CMciDevice::OpenAndMeasure(MediaDevice& device, const std::string& path, std::uint32_t& length)
{
    length = 0;
    if (const MciError error = Open(device, path))
        return error;
    const auto measured = device.GetLength();
    length = measured.Or(0);
    return measured.error;
}

MciError CMciDevice::OpenAndGetLength(const std::string& path, std::uint32_t& length)
{
    const MciError error = OpenAndMeasure(m_device, path, length);
    // Kept apart from the device, so that IsFromDevice still knows its last notice after closing.
    m_noticeTag = m_device.GetNoticeTag();
    return error;
}

MciError CMciDevice::GetFileLength(const std::string& path, std::uint32_t& length)
{
    MediaDevice device;
    const MciError error = OpenAndMeasure(device, path, length);
    const MciError closeError = device.Close();
    if (closeError)
        length = 0;
    return error ? error : closeError;
}

MciError CMciDevice::PlayFrom(const CWnd& callback, std::uint32_t from) const
{
    return m_device.Play({callback.GetSafeHwnd(), from});
}

MciError CMciDevice::StopAndClose()
{
    const MciError stopError = m_device.Stop();
    // Closes even when stopping failed; the stop error then takes precedence.
    const MciError closeError = m_device.Close();
    return stopError ? stopError : closeError;
}
