#include "fileplayer/mci_device.h"

#include "shell/player_message_box.h"

int CMciDevice::ShowError(CWnd& owner, MciError error, unsigned style)
{
    return DriverErrorBox(mci::GetErrorString(error), style, &owner);
}

MciError CMciDevice::Open(MciDeviceId& device, const std::string& path)
{
    const mci::Answer opened = mci::OpenFile(path);
    device = opened.error ? 0 : static_cast<MciDeviceId>(opened.value);
    m_inFrames = !opened.error && mci::SetTimeFormat(device, MCI_FORMAT_MILLISECONDS) != 0 &&
                 mci::SetTimeFormat(device, MCI_FORMAT_FRAMES) == 0;
    return opened.error;
}

MciError CMciDevice::OpenAndGetLength(const std::string& path, std::uint32_t& length, MciDeviceId& device)
{
    length = 0;
    if (const MciError error = Open(device, path))
        return error;
    const mci::Answer answer = mci::Status(device, MCI_STATUS_LENGTH);
    length = answer.error ? 0 : answer.value;
    return answer.error;
}

MciError CMciDevice::GetFileLength(const std::string& path, std::uint32_t& length)
{
    MciDeviceId device = 0;
    const MciError error = OpenAndGetLength(path, length, device);
    const MciError closeError = device ? mci::Close(device) : 0;
    if (closeError)
        length = 0;
    return error ? error : closeError;
}

MciError CMciDevice::PlayFrom(const CWnd& callback, MciDeviceId device, std::uint32_t from)
{
    return mci::Play(device, {callback.GetSafeHwnd(), from});
}

MciError CMciDevice::StopAndClose(MciDeviceId device)
{
    const MciError stopError = mci::Stop(device);
    const MciError closeError = mci::Close(device);
    return stopError ? stopError : closeError;
}

std::uint32_t CMciDevice::GetPosition(MciDeviceId device)
{
    const mci::Answer answer = mci::Status(device, MCI_STATUS_POSITION);
    return answer.error ? 0 : answer.value;
}
