/*
 * Gives the MIDI player its own wording for ids that the player code shares, such as the product
 * name, the file filter and the help. AddMidiStrings registers them.
 */
#include "midi/strings.h"

#include "platform/gdi/resources.h"
#include "platform/ui/application.h"

namespace {

// In the file filter a bar separates each description from its patterns, and a double bar ends the
// list. An ampersand marks the access key of a menu item.
constexpr StringResource kStrings[] = {
    {IDS_MAPPER_ITEM, "M&IDI Mapper..."},
    {IDS_MAPPER_FAILED, "Failed to launch MIDI Mapper. Check if application is installed."},
    {IDS_PRODUCT, "TrivaneMIDI"},
    {IDS_ABOUT_ITEM, "&About TrivaneMIDI..."},
    {IDS_HELP_ITEM, "&Help on TrivaneMIDI..."},
    {IDS_PLAYER_KEY, "Player3"},
    {IDS_DEFAULT_EXTENSION, "MID"},
    {IDS_FILE_FILTER, "MIDI Sequencer (*.mid;*.rmi)|*.mid;*.rmi|All Files (*.*)|*.*||"},
    {IDS_PLAYLIST_TITLE, "MIDI Playlist"},
    {IDS_HELP, "TrivaneMIDI plays MIDI files.\n\n" PLAYLIST_HELP "\n\n"
               "The instruments come from a SoundFont. MIDI Mapper, in the menu, chooses another one for the "
               "next play.\n\n" PANEL_HELP},
};

} // namespace

void AddMidiStrings()
{
    AddResources(kStrings);
}
