#pragma once

#include "platform/media/cd_time.h"
#include "platform/media/mci.h"

// Every media command that the CD player sends. A status query that fails answers 0.
class CCdAudioDevice {
public:
    static constexpr int kIntroSeconds = 15;

    virtual ~CCdAudioDevice() = default;

protected:
    // Counts the drives, and names a device for each in system.ini.
    CCdAudioDevice();

    virtual void ReportError(MciError error) = 0;

    enum class Report { No, Yes };
    // The device's id, or 0. An empty drive is no error. An image that is no disc stores what is
    // wrong with it as the last error, and one that is simply not there MCIERR_CANNOT_LOAD_DRIVER.
    MciDeviceId Open(int drive, Report report);
    static MciError Close(MciDeviceId device);

    // Plays `runLength` tracks, or the beginning of one. A failure is reported.
    MciError Play(WindowHandle notify, MciDeviceId device, Tmsf from, bool intro, int runLength);
    // Plays on to the end of the disc, and tells nobody.
    static void PlayDetached(MciDeviceId device);
    static void Stop(MciDeviceId device);
    static MciError ToggleDoor(MciDeviceId device);

    static bool IsMediaPresent(MciDeviceId device);
    // Without a disc, an image may tell what keeps it from being one.
    static bool IsMediaPresent(MciDeviceId device, MciError& fault);
    static bool IsPlaying(MciDeviceId device);
    static int GetTrackCount(MciDeviceId device);
    static Msf GetTrackLength(MciDeviceId device, int track);
    static Tmsf GetPosition(MciDeviceId device);
    // 0 when the disc cannot be measured.
    static std::uint32_t GetDiscId(MciDeviceId device);

    const int m_driveCount;
    // Until an open has been tried, this stands for "no disc".
    MciError m_lastMciError = MCIERR_CANNOT_LOAD_DRIVER;
};
