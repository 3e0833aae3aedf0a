#pragma once

#include "platform/media/cd_time.h"
#include "platform/media/media_device.h"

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
    // No device for an empty drive, which is no error. An image that is no disc stores what is
    // wrong with it as the last error, and one that is simply not there MCIERR_CANNOT_LOAD_DRIVER.
    MediaDevice Open(int drive, Report report);

    // Plays `runLength` tracks, or the beginning of one. A failure is reported.
    MciError Play(WindowHandle notify, const MediaDevice& device, Tmsf from, bool intro, int runLength);
    // Plays on to the end of the disc, and tells nobody.
    static void PlayDetached(const MediaDevice& device);
    static void Stop(const MediaDevice& device);
    static MciError ToggleDoor(const MediaDevice& device);

    static bool IsMediaPresent(const MediaDevice& device);
    // Without a disc, an image may tell what keeps it from being one.
    static bool IsMediaPresent(const MediaDevice& device, MciError& fault);
    static bool IsPlaying(const MediaDevice& device);
    // False while the drive can do nothing, as when it has lost its process; a disc may be in it.
    static bool IsReady(const MediaDevice& device);
    static int GetTrackCount(const MediaDevice& device);
    static Msf GetTrackLength(const MediaDevice& device, int track);
    static Tmsf GetPosition(const MediaDevice& device);
    // 0 when the disc cannot be measured.
    static std::uint32_t GetDiscId(const MediaDevice& device);

    const int m_driveCount;
    // Until an open has been tried, this stands for "no disc".
    MciError m_lastMciError = MCIERR_CANNOT_LOAD_DRIVER;
};
