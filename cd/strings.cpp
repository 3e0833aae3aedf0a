/*
 * Registers the CD player's texts under the numbers by which the rest of the program loads them.
 * The table pairs each number with its English text, and one call adds the whole table to the
 * string resources. That call has to come before the first LoadString of any of these numbers,
 * such as the one in DefaultTitleOf.
 */
#include "shell/strings.h"
#include "cd/resource.h"
#include "platform/gdi/resources.h"
#include "platform/ui/application.h"

void AddCdStrings()
{
    // The %s places are filled by position: the image's path comes first and the name of its data
    // second, so a reworded text must keep their number and order. The track prefix ends in a
    // space because DefaultTitleOf puts the number directly behind it, as in "Track 12".
    // PANEL_HELP is joined to the help text by the compiler and so has to be a string literal.
    static constexpr StringResource kStrings[] = {
        {IDS_PRODUCT, "TrivaneCD"},
        {IDS_ABOUT_ITEM, "&About TrivaneCD..."},
        {IDS_HELP_ITEM, "&Help on TrivaneCD..."},
        {IDS_PLAYER_KEY, "Player1"},
        {IDS_HELP,
         "TrivaneCD plays audio CDs. A disc starts as soon as it is in the drive, and plays on after Power "
         "Off unless you stop it first. The lamps CD 1 to CD 4 choose the drive. A drive can also be a disc "
         "image: name its .cue file under [cdrom] in system.ini, in the settings folder, and keep its .bin "
         "file beside it under the same name.\n\n"
         "The Playlist button opens a dialog where you name the disc and its tracks and choose what is "
         "played. Up, Down and Enter go from one track's title to the next, and the right mouse button "
         "drags a line of the playlist. Done remembers it all for this disc.\n\n" PANEL_HELP},
        {IDS_NOT_AUDIO_TRACK, "The track is not an audio track and cannot be played."},
        {IDS_NO_DRIVE, "MSCDEX or CD-ROM drive device driver is not installed."},
        {IDS_NO_DISC_OR_DRIVER, "CD not inserted into drive or CD Audio MCI Driver not installed."},
        {IDS_IMAGE_NO_DATA, "The disc image %s has no data. Its data must lie beside it, in %s."},
        {IDS_IMAGE_SHEET_UNREADABLE,
         "The disc image %s cannot be read: it is not a file, or you may not read it."},
        {IDS_IMAGE_DATA_UNREADABLE,
         "The data of the disc image %s cannot be read: %s is not a file, or you may not read it."},
        {IDS_IMAGE_NO_TRACK, "The disc image %s names no track."},
        {IDS_IMAGE_DAMAGED, "The sheet of the disc image %s cannot be understood. It may be damaged."},
        {IDS_IMAGE_TOO_SHORT, "The data of the disc image %s, %s, ends before the first track."},
        {IDS_IMAGE_SEVERAL_FILES,
         "The sheet of the disc image %s names several files. A disc image must be one file."},
        {IDS_DRIVE_IN_USE, "The CD Audio device is in use by another application.  "
                           "Wait till it is finished, and then try again."},
        {IDS_NO_DISC, "No Disc"},
        {IDS_NO_CD_TRACK, "No Track"},
        {IDS_NO_DISC_TITLE, "No Title"},
        {IDS_TRACK_PREFIX, "Track "},
        {IDS_EMPTY_CD_PLAYLIST, "Empty Playlist"},
        {IDS_DATABASE_NOT_WRITTEN, "The titles and the playlist could not be saved in qvcd.ini.\n"
                                   "They are kept until the disc is taken out or the player is closed."},
        {IDS_PLAY_KEEPS_STOPPING, "The CD stopped playing again and again, and has been stopped. "
                                  "Press Play to try once more."},
    };
    // The table is static, so it and the literals it points to outlive this call.
    AddResources(kStrings);
}
