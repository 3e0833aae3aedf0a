#include "cd/resource.h"
#include "platform/gdi/resources.h"

void AddCdStrings()
{
    static constexpr StringResource kStrings[] = {
        {IDS_NOT_AUDIO_TRACK, "The track is not an audio track and cannot be played."},
        {IDS_NO_DRIVE, "MSCDEX or CD-ROM drive device driver is not installed."},
        {IDS_NO_DISC_OR_DRIVER, "CD not inserted into drive or CD Audio MCI Driver not installed."},
        {IDS_DRIVE_IN_USE, "The CD Audio device is in use by another application.  "
                           "Wait till it is finished, and then try again."},
        {IDS_NO_DISC, "No Disc"},
        {IDS_NO_CD_TRACK, "No Track"},
        {IDS_NO_DISC_TITLE, "No Title"},
        {IDS_TRACK_PREFIX, "Track "},
        {IDS_EMPTY_CD_PLAYLIST, "Empty Playlist"},
        {IDS_DATABASE_NOT_WRITTEN, "The titles and the playlist could not be saved in qvcd.ini.\n"
                                   "They are kept until the disc is taken out or the player is closed."},
    };
    AddResources(kStrings);
}
