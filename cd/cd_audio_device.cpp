/*
 * Turns the player's wishes into MCI commands on a device that the caller holds. Open tests the
 * drive before it opens a device, and sets the time format on which the packed positions in Play
 * and GetPosition depend, so a device must come from there. Failures of Open and Play are passed
 * to the virtual ReportError, while the status queries turn a failed answer into zero, false or
 * "not ready".
 */
#include "cd/cd_audio_device.h"

#include "platform/media/cd_drives.h"
#include "platform/media/mci_driver.h"
#include "platform/profile/profile.h"

#include <algorithm>

namespace {

constexpr int kMaxNamedDrives = 4;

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
    // Cuts off what follows the extension, such as a drive number: in "mcicda.drv  2" the dot is
    // at 6, and the first 6 + 4 characters are "mcicda.drv".
    const std::string driver = entry.substr(0, dot + std::size(".drv") - 1);
    // With three drives, cdaudio2 and cdaudio1 get a number, and the plain cdaudio below stands
    // for drive 0.
    for (int drive = driveCount - 1; drive > 0; --drive)
        profile.WriteString("mci", "cdaudio" + std::to_string(drive), driver + "  " + std::to_string(drive));
    profile.WriteString("mci", "cdaudio", driver);
}

} // namespace

CCdAudioDevice::CCdAudioDevice() : m_driveCount(cdrom::CountDrives())
{
    NameDevices(m_driveCount);
}

MediaDevice CCdAudioDevice::Open(int drive, Report report)
{
    if (const cdrom::DiscTest test = cdrom::TestDisc(drive); !test.holdsDisc) {
        if (test.isImage)
            m_lastMciError = test.fault ? test.fault : MCIERR_CANNOT_LOAD_DRIVER;
        if (test.fault && report == Report::Yes)
            ReportError(test.fault);
        return {};
    }
    MediaDevice::Opened opened = MediaDevice::OpenCdAudio(drive);
    m_lastMciError = opened.error;
    if (opened.error) {
        if (report == Report::Yes)
            ReportError(opened.error);
        return {};
    }
    opened.device.SetTimeFormat(MCI_FORMAT_TMSF);
    // A member of a local object is not moved by itself on return, so the move is spelled out.
    return std::move(opened.device);
}

MciError CCdAudioDevice::Play(WindowHandle notify, const MediaDevice& device, Tmsf from, bool intro,
                              int runLength)
{
    mci::PlayRequest request{notify, from.Pack()};
    if (intro) {
        const int length = GetTrackLength(device, from.track).WholeSeconds();
        request.to = Tmsf::At(from.track, std::min(kIntroSeconds, length)).Pack();
    } else if (from.track + runLength <= GetTrackCount(device)) {
        // Track 3 with a run of 2 on a disc of 10 ends where track 5 begins. A run that takes in
        // the last track, such as 9 and 10, has no track after it and gets no end.
        request.to = Tmsf{from.track + runLength}.Pack();
    }
    const MciError error = device.Play(request);
    if (error) {
        Stop(device);
        ReportError(error);
    }
    return error;
}

void CCdAudioDevice::PlayDetached(const MediaDevice& device)
{
    device.Stop();
    device.Play({});
}

void CCdAudioDevice::Stop(const MediaDevice& device)
{
    device.Stop();
}

MciError CCdAudioDevice::ToggleDoor(const MediaDevice& device)
{
    return device.SetDoor(device.GetMode().Or(MCI_MODE_NOT_READY) != MCI_MODE_OPEN);
}

bool CCdAudioDevice::IsMediaPresent(const MediaDevice& device)
{
    return device.IsMediaPresent().Or(false);
}

bool CCdAudioDevice::IsMediaPresent(const MediaDevice& device, MciError& fault)
{
    const auto present = device.IsMediaPresent();
    fault = present.error;
    return present.Or(false);
}

bool CCdAudioDevice::IsPlaying(const MediaDevice& device)
{
    return device.GetMode().Or(MCI_MODE_NOT_READY) == MCI_MODE_PLAY;
}

bool CCdAudioDevice::IsReady(const MediaDevice& device)
{
    return device.GetMode().Or(MCI_MODE_NOT_READY) != MCI_MODE_NOT_READY;
}

int CCdAudioDevice::GetTrackCount(const MediaDevice& device)
{
    return device.GetTrackCount().Or(0);
}

Msf CCdAudioDevice::GetTrackLength(const MediaDevice& device, int track)
{
    return Msf::Unpack(device.GetLength(track).Or(0));
}

Tmsf CCdAudioDevice::GetPosition(const MediaDevice& device)
{
    return Tmsf::Unpack(device.GetPosition().Or(0));
}

std::uint32_t CCdAudioDevice::GetDiscId(const MediaDevice& device)
{
    const auto length = device.GetLength();
    // The packed length has the minutes in its low byte and the seconds in the next: 60:30 is 60 +
    // 30 * 256 = 7740, and a first track of 3:20 adds 200, which makes the id 7940.
    return length.error ? 0 : length.value + GetTrackLength(device, 1).WholeSeconds();
}
