/*
 * Registers the MIDI player's pictures. One icon goes in under three ids, so a new icon.xpm shows
 * under all of them.
 */
#include "midi/images.h"

#include "midi/art/expanded.xpm"
#include "midi/art/icon.xpm"
#include "midi/art/logo.xpm"
#include "platform/gdi/resources.h"

void AddMidiImages()
{
    static constexpr ImageResource kImages[] = {
        {kLogoBitmap, logo_xpm},       {kExpandedBitmap, expanded_xpm}, {kWindowIcon, icon_xpm},
        {kRegistrationIcon, icon_xpm}, {kMidiPlayerIcon, icon_xpm},
    };
    AddResources(kImages);
}
