/*
 * Registers the texts that playlist handling shows, from error messages to the placeholders for an
 * absent track or title. AddFilePlayerStrings puts them in the resource table under their ids.
 */
#include "fileplayer/strings.h"

#include "platform/gdi/resources.h"

namespace {

// Each %s marks where the file is named, so a reworded text has to keep it.
constexpr StringResource kStrings[] = {
    {IDS_DIALOG_IS_OPEN, "Unable to add %s to the playlist when playlist dialog is opened.  Please close the "
                         "playlist dialog and try again."},
    {IDS_NO_SUCH_FILE, "The file %s does not exist.  It will not be appended to the playlist."},
    {IDS_PLAYLIST_IS_FULL, "Unable to add %s to the playlist because the playlist is full.  Please remove "
                           "some entries from the playlist and try again."},
    {IDS_NO_TRACK, "No Track"},
    {IDS_NO_TITLE, "No Title"},
};

} // namespace

void AddFilePlayerStrings()
{
    AddResources(kStrings);
}
