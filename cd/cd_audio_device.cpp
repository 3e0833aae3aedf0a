#include "cd/cd_audio_device.h"

#include "platform/media/cd_drives.h"
#include "platform/media/mci_driver.h"
#include "platform/profile/profile.h"

#include <algorithm>

namespace {

constexpr int kMaxNamedDrives = 4;

std::uint32_t Query(MciDeviceId device, MciStatusItem item, int track = 0)
{
    const mci::Answer answer = mci::Status(device, item, track);
    return answer.error ? 0 : answer.value;
}

void NameDevices(int driveCount)
{
    if (driveCount < 1 || driveCount > kMaxNamedDrives)
        return;
    CProfile profile("system.ini");
    const CProfile::Batch batch(profile);
    const std::string entry = profile.GetString("mci", "cdaudio", mci::CdAudioDriver);
    const std::size_t dot = entry.find('.');
    if (dot == std::string::npos)
        return;
    const std::string driver = entry.substr(0, dot + std::size(".drv") - 1);
    for (int drive = driveCount - 1; drive > 0; --drive)
        profile.WriteString("mci", "cdaudio" + std::to_string(drive), driver + "  " + std::to_string(drive));
    profile.WriteString("mci", "cdaudio", driver);
}

} // namespace

CCdAudioDevice::CCdAudioDevice() : m_driveCount(cdrom::CountDrives())
{
    NameDevices(m_driveCount);
}

MciDeviceId CCdAudioDevice::Open(int drive, Report report)
{
    if (const cdrom::DiscTest test = cdrom::TestDisc(drive); !test.holdsDisc) {
        if (test.isImage)
            m_lastMciError = test.fault ? test.fault : MCIERR_CANNOT_LOAD_DRIVER;
        if (test.fault && report == Report::Yes)
            ReportError(test.fault);
        return 0;
    }
    const mci::Answer opened = mci::OpenCdAudio(drive);
    m_lastMciError = opened.error;
    if (opened.error) {
        if (report == Report::Yes)
            ReportError(opened.error);
        return 0;
    }
    const auto device = static_cast<MciDeviceId>(opened.value);
    mci::SetTimeFormat(device, MCI_FORMAT_TMSF);
    return device;
}

MciError CCdAudioDevice::Close(MciDeviceId device)
{
    return mci::Close(device);
}

MciError CCdAudioDevice::Play(WindowHandle notify, MciDeviceId device, Tmsf from, bool intro, int runLength)
{
    mci::PlayRequest request{notify, from.Pack()};
    if (intro) {
        const int length = GetTrackLength(device, from.track).WholeSeconds();
        request.to = Tmsf::At(from.track, std::min(kIntroSeconds, length)).Pack();
    } else if (from.track + runLength <= GetTrackCount(device)) {
        request.to = Tmsf{from.track + runLength}.Pack();
    }
    const MciError error = mci::Play(device, request);
    if (error) {
        Stop(device);
        ReportError(error);
    }
    return error;
}

void CCdAudioDevice::PlayDetached(MciDeviceId device)
{
    mci::Stop(device);
    mci::Play(device, {});
}

void CCdAudioDevice::Stop(MciDeviceId device)
{
    mci::Stop(device);
}

MciError CCdAudioDevice::ToggleDoor(MciDeviceId device)
{
    return mci::SetDoor(device, Query(device, MCI_STATUS_MODE) != MCI_MODE_OPEN);
}

bool CCdAudioDevice::IsMediaPresent(MciDeviceId device)
{
    MciError fault = 0;
    return IsMediaPresent(device, fault);
}

bool CCdAudioDevice::IsMediaPresent(MciDeviceId device, MciError& fault)
{
    const mci::Answer answer = mci::Status(device, MCI_STATUS_MEDIA_PRESENT);
    fault = answer.error;
    return !answer.error && answer.value != 0;
}

bool CCdAudioDevice::IsPlaying(MciDeviceId device)
{
    return Query(device, MCI_STATUS_MODE) == MCI_MODE_PLAY;
}

int CCdAudioDevice::GetTrackCount(MciDeviceId device)
{
    return static_cast<int>(Query(device, MCI_STATUS_NUMBER_OF_TRACKS));
}

Msf CCdAudioDevice::GetTrackLength(MciDeviceId device, int track)
{
    return Msf::Unpack(Query(device, MCI_STATUS_LENGTH, track));
}

Tmsf CCdAudioDevice::GetPosition(MciDeviceId device)
{
    return Tmsf::Unpack(Query(device, MCI_STATUS_POSITION));
}

std::uint32_t CCdAudioDevice::GetDiscId(MciDeviceId device)
{
    const mci::Answer length = mci::Status(device, MCI_STATUS_LENGTH);
    return length.error ? 0 : length.value + GetTrackLength(device, 1).WholeSeconds();
}
