/*
 * Holds the wave player's texts in one constant table and adds them to the shared string
 * resources, from which other code loads them by id. AddWaveStrings has to run before the first of
 * these ids is loaded.
 */
#include "wave/strings.h"

#include "platform/gdi/resources.h"
#include "platform/ui/application.h"
#include "wave/recording/resources.h"

namespace {

// The recorder replaces the %s in IDS_NO_DISK_SPACE by plain text search, not by printf, so the
// marker must stay exactly as it is. The file filters are pairs of label and pattern separated by
// bars, with two bars at the end. The help text is joined at compile time, so PLAYLIST_HELP and
// PANEL_HELP must be string literals.
constexpr StringResource kStrings[] = {
    {IDS_PRODUCT, "TrivaneWave"},
    {IDS_ABOUT_ITEM, "&About TrivaneWave..."},
    {IDS_HELP_ITEM, "&Help on TrivaneWave..."},
    {IDS_PLAYER_KEY, "Player2"},
    {IDS_DEFAULT_EXTENSION, "WAV"},
    {IDS_FILE_FILTER, "Sound (*.wav)|*.wav|All Files (*.*)|*.*||"},
    {IDS_PLAYLIST_TITLE, "Wave Playlist"},
    {IDS_NO_WAVE_EDITOR, "Failed to launch Wave Editor.  Please check if application is installed properly."},
    {IDS_UNSUPPORTED_FORMAT, "Unable to support current selected wave format."},
    {IDS_CHOOSE_ANOTHER_FORMAT,
     "Unable to support current selected wave format, please select another format."},
    {ID_MIDI_SYNC, "M&IDI Sync"},
    {ID_CD_SYNC, "C&D Sync"},
    {ID_WAVE_EDITOR, "Wave &Editor"},
    {IDS_RECORD_FILE_TITLE, "Wave Recording - File Name"},
    {IDS_RECORD_FILE_FILTER, "Sound (*.wav)|*.wav||"},
    {IDS_MONO, "Mono"},
    {IDS_STEREO, "Stereo"},
    {IDS_RECORDING_ERROR, "Wave Recording Error"},
    {IDS_DEVICE_REFUSES_FORMAT, "The available device cannot record in this format."},
    {IDS_NO_RECORDING_DEVICE, "No recording device found. Cannot perform recording."},
    {IDS_FORMAT_NOT_SUPPORTED, "The current recording format is not supported."},
    {IDS_NO_MEMORY,
     "Not enough memory (RAM) for recording. Free up more memory before performing recording."},
    {IDS_NO_DISK_SPACE, "Not enough disk space on drive %s: for recording. Free up more disk space before "
                        "performing recording."},
    {IDS_CANNOT_WRITE, "Cannot write recorded data to disk. Please ensure that your disk media is ready."},
    {IDS_HELP, "TrivaneWave plays and records wave files.\n\n" PLAYLIST_HELP "\n\n"
               "The red button records from the desktop's sound input until you press Stop; the button with "
               "the red dot chooses the format. With CD Sync or MIDI Sync checked in the menu, that player "
               "starts when the recording does.\n\n" PANEL_HELP},
};

} // namespace

void AddWaveStrings()
{
    // The table has static storage, so it outlives this call.
    AddResources(kStrings);
}
