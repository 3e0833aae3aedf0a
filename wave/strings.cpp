#include "wave/strings.h"

#include "platform/gdi/resources.h"
#include "platform/ui/application.h"

namespace {

constexpr StringResource kStrings[] = {
    {IDS_PRODUCT, "TrivaneWave"},
    {IDS_ABOUT_ITEM, "&About TrivaneWave..."},
    {IDS_HELP_ITEM, "&Help on TrivaneWave..."},
    {IDS_PLAYER_KEY, "Player2"},
    {IDS_DEFAULT_EXTENSION, "WAV"},
    {IDS_FILE_FILTER, "Sound (*.wav)|*.wav|All Files (*.*)|*.*||"},
    {IDS_PLAYLIST_TITLE, "Wave Playlist"},
    {IDS_HELP, "TrivaneWave plays and records wave files.\n\n" PLAYLIST_HELP "\n\n"
               "The red button records from the desktop's sound input until you press Stop; the button with "
               "the red dot chooses the format. With CD Sync or MIDI Sync checked in the menu, that player "
               "starts when the recording does.\n\n" PANEL_HELP},
};

} // namespace

void AddWaveStrings()
{
    AddResources(kStrings);
}
