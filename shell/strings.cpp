/*
 * Holds the texts that are the same in all players and adds them to the program's resources in one
 * call of AddShellStrings, which has to run before any of them is looked up.
 */
#include "shell/strings.h"

#include "platform/gdi/resources.h"

namespace {

// The time labels and the credits are runs of consecutive ids, reached by adding to the first. The
// credits take 1750 to 1767, which is the 18 of kCreditLines, so a new line needs that constant
// raised too; blank lines keep an entry to leave no gap. The %s in IDS_MIXER_FAILED is a place for
// an argument and must survive rewording.
constexpr StringResource kStrings[] = {
    {IDS_NO_TIMERS,
     "Insufficient timers available. Free up timers by closing other applications that use the timer."},
    {IDS_MIXER_FAILED, "Unable to load mixer in %s. Try running the Quorvel Mixer application from it's "
                       "program group to verify if it is installed properly."},
    {IDS_NO_MIXER, "Cannot find mixer's path.  Try running the Quorvel Mixer application from it's program "
                   "group to verify if it is installed properly."},
    {IDS_NO_ABOUT_BOX, "Cannot load About box.  Check if QVRES.DLL is present in your Windows directory."},
    {IDS_MIXER_ITEM, "Mi&xer Settings...\tCtrl+M"},
    {IDS_BALLOON_ITEM, "&Balloon Help"},
    {IDS_TRACK_LABEL, "TRACK   "},
    {IDS_HOURS_LABEL, "HRS    "},
    {IDS_HOURS_LABEL + 1, "MIN    "},
    {IDS_HOURS_LABEL + 2, "SEC    "},
    {IDS_HOURS_LABEL + 3, "FRAME  "},
    {IDS_FIRST_CREDIT, "Trivane: three small players that look like hardware."},
    {IDS_FIRST_CREDIT + 1, ""},
    {IDS_FIRST_CREDIT + 2, "QVWAV plays and records wave files."},
    {IDS_FIRST_CREDIT + 3, "QVMIDI plays MIDI files."},
    {IDS_FIRST_CREDIT + 4, "QVCD plays audio CDs."},
    {IDS_FIRST_CREDIT + 5, ""},
    {IDS_FIRST_CREDIT + 6, "Designed, drawn and written by the Trivane team."},
    {IDS_FIRST_CREDIT + 7, ""},
    {IDS_FIRST_CREDIT + 8, "With thanks to the makers of:"},
    {IDS_FIRST_CREDIT + 9, "    Qt and XCB, for the windows"},
    {IDS_FIRST_CREDIT + 10, "    PulseAudio, for the sound"},
    {IDS_FIRST_CREDIT + 11, "    libsndfile, for reading wave files"},
    {IDS_FIRST_CREDIT + 12, "    FluidSynth, for the synthesizer"},
    {IDS_FIRST_CREDIT + 13, "    TimGM6mb, for its instruments"},
    {IDS_FIRST_CREDIT + 14, "    libcdio, for reading discs"},
    {IDS_FIRST_CREDIT + 15, "    the Liberation fonts"},
    {IDS_FIRST_CREDIT + 16, ""},
    {IDS_FIRST_CREDIT + 17, "Thank you for listening."},
};

} // namespace

void AddShellStrings()
{
    // The table has static storage, so its entries last until the program ends.
    AddResources(kStrings);
}
