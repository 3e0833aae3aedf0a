#pragma once

#include "platform/base/message.h"

#include <cstdint>
#include <optional>
#include <string>

// 0 is success.
using MciError = std::uint32_t;
// 0 is none. The id of a closed device is not given out again soon.
using MciDeviceId = std::uint16_t;

constexpr MciError MCIERR_INVALID_DEVICE_ID = 257;
constexpr MciError MCIERR_HARDWARE = 262;
constexpr MciError MCIERR_INVALID_DEVICE_NAME = 263;
constexpr MciError MCIERR_CANNOT_LOAD_DRIVER = 266;
constexpr MciError MCIERR_UNSUPPORTED_FUNCTION = 274;
constexpr MciError MCIERR_FILE_NOT_FOUND = 275;
constexpr MciError MCIERR_DEVICE_NOT_READY = 276;
constexpr MciError MCIERR_EXTENSION_NOT_FOUND = 281;
constexpr MciError MCIERR_OUTOFRANGE = 282;
constexpr MciError MCIERR_MUST_USE_SHAREABLE = 291;
constexpr MciError MCIERR_BAD_TIME_FORMAT = 293;
constexpr MciError MCIERR_INVALID_FILE = 296;
constexpr MciError MCIERR_FILE_READ = 348;
constexpr MciError MCIERR_NO_SOUND_SERVER = 512;
constexpr MciError MCIERR_NO_SOUNDFONT = 513;
// What keeps a disc image from being a disc.
constexpr MciError MCIERR_IMAGE_NO_DATA = 520;
constexpr MciError MCIERR_IMAGE_SHEET_UNREADABLE = 521;
constexpr MciError MCIERR_IMAGE_DATA_UNREADABLE = 522;
constexpr MciError MCIERR_IMAGE_NO_TRACK = 523;
constexpr MciError MCIERR_IMAGE_DAMAGED = 524;
constexpr MciError MCIERR_IMAGE_TOO_SHORT = 525;
constexpr MciError MCIERR_IMAGE_SEVERAL_FILES = 526;

// wParam of MM_MCINOTIFY.
constexpr int MCI_NOTIFY_SUCCESSFUL = 1;
constexpr int MCI_NOTIFY_SUPERSEDED = 2;
constexpr int MCI_NOTIFY_ABORTED = 4;
constexpr int MCI_NOTIFY_FAILURE = 8;

enum MciTimeFormat { MCI_FORMAT_MILLISECONDS = 0, MCI_FORMAT_FRAMES = 3, MCI_FORMAT_TMSF = 10 };

enum MciStatusItem {
    MCI_STATUS_LENGTH = 1,
    MCI_STATUS_POSITION = 2,
    MCI_STATUS_NUMBER_OF_TRACKS = 3,
    MCI_STATUS_MODE = 4,
    MCI_STATUS_MEDIA_PRESENT = 5,
};

enum MciMode : std::uint32_t {
    MCI_MODE_NOT_READY = 524,
    MCI_MODE_STOP = 525,
    MCI_MODE_PLAY = 526,
    MCI_MODE_PAUSE = 529,
    MCI_MODE_OPEN = 530,
};

// The media commands. Call them on the program's own thread.
//
// Every successful play with a window to notify posts it exactly one MM_MCINOTIFY: successful when
// its last sample has been heard, superseded by another play, aborted by stop, seek or close, or a
// failure when the sound is lost. It is posted before the interrupting command returns.
namespace mci {

struct Answer {
    MciError error = 0;
    std::uint32_t value = 0;
};

struct PlayRequest {
    WindowHandle notify = 0;
    // Without them the play goes from the present position, and to the end.
    std::optional<std::uint32_t> from;
    std::optional<std::uint32_t> to;
};

// The value is the new device's id. The file's extension chooses the driver; no stream is opened.
Answer OpenFile(const std::string& path);
// The drive that system.ini [mci] names cdaudio (0), cdaudio1 (1) and so on.
Answer OpenCdAudio(int ordinal);
MciError Close(MciDeviceId device);

MciError SetTimeFormat(MciDeviceId device, MciTimeFormat format);
MciError SetDoor(MciDeviceId device, bool open);
MciError Play(MciDeviceId device, const PlayRequest& request);
MciError Pause(MciDeviceId device);
MciError Seek(MciDeviceId device, std::uint32_t to);
MciError Stop(MciDeviceId device);
// A track of 0 asks about the whole medium.
Answer Status(MciDeviceId device, MciStatusItem item, int track = 0);

std::string GetErrorString(MciError error);
// Does not load the driver.
bool IsSequencerInstalled();
// Loads the driver, which begins to make ready on a thread of its own what its first play needs. For a
// program that is sure to play MIDI files.
void PreloadSequencer();

} // namespace mci
