/*
 * Turns an error code into a sentence to show the user, by searching a fixed table and falling
 * back on the bare number.
 */
#include "platform/media/mci.h"

namespace mci {
namespace {

struct ErrorText {
    MciError error;
    const char* text;
};

// Each MCIERR constant of mci.h has a row, and a new one needs its own to be shown as more than a
// number. The search goes by code, so the order of rows is free, but with two rows for one code
// the first would win. The text for an unknown extension lists the types that FindFileDriver in
// mci.cpp accepts, so the two must change together.
constexpr ErrorText ErrorTexts[] = {
    {MCIERR_INVALID_DEVICE_ID, "The media device is not open."},
    {MCIERR_HARDWARE, "The media device has reported a problem."},
    {MCIERR_INVALID_DEVICE_NAME, "There is no such media device."},
    {MCIERR_CANNOT_LOAD_DRIVER, "The media driver could not be loaded. Check that it is installed."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The media device cannot do this."},
    {MCIERR_FILE_NOT_FOUND, "The file was not found. It may have been moved, renamed or deleted."},
    {MCIERR_DEVICE_NOT_READY, "The media device is not ready."},
    {MCIERR_EXTENSION_NOT_FOUND, "Files of this type cannot be played. Choose a .wav, .mid or .rmi file."},
    {MCIERR_OUTOFRANGE, "The position is out of range."},
    {MCIERR_MUST_USE_SHAREABLE, "The media device is in use by another program."},
    {MCIERR_BAD_TIME_FORMAT, "The media device does not know this time format."},
    {MCIERR_INVALID_FILE, "The file cannot be played. It is damaged, or not in the right format."},
    {MCIERR_FILE_READ, "The file could not be read."},
    {MCIERR_NO_SOUND_SERVER,
     "There is no sound output. Check that the sound server (PulseAudio or PipeWire) is running."},
    {MCIERR_NO_SOUNDFONT, "No SoundFont could be loaded. Install a General MIDI SoundFont, or choose one "
                          "with MIDI Mapper."},
    {MCIERR_IMAGE_NO_DATA, "The disc image has no data beside it."},
    {MCIERR_IMAGE_SHEET_UNREADABLE, "The disc image cannot be read."},
    {MCIERR_IMAGE_DATA_UNREADABLE, "The data of the disc image cannot be read."},
    {MCIERR_IMAGE_NO_TRACK, "The disc image names no track."},
    {MCIERR_IMAGE_DAMAGED, "The disc image is damaged."},
    {MCIERR_IMAGE_TOO_SHORT, "The data of the disc image ends before its first track."},
    {MCIERR_IMAGE_SEVERAL_FILES, "The disc image names several files."},
};

} // namespace

std::string GetErrorString(MciError error)
{
    for (const ErrorText& entry : ErrorTexts) {
        if (entry.error == error)
            return entry.text;
    }
    // Reached by codes without a row, so 300 gives "Media error 300."; success has none either,
    // and 0 gives "Media error 0."
    return "Media error " + std::to_string(error) + ".";
}

} // namespace mci
