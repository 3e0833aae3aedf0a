/*
 * Registers the CD player's pictures as resources. One icon serves under three ids, and the
 * picture for a missing disc goes under its DisplayIcon value.
 */
#include "cd/images.h"

#include "cd/art/expanded.xpm"
#include "cd/art/icon.xpm"
#include "cd/art/logo.xpm"
#include "cd/art/no_disc.xpm"
#include "platform/gdi/resources.h"
#include "protocol/player_control.h"

void AddCdImages()
{
    static constexpr ImageResource kImages[] = {
        {kLogoBitmap, logo_xpm},   {kExpandedBitmap, expanded_xpm},
        {kWindowIcon, icon_xpm},   {kRegistrationIcon, icon_xpm},
        {kCdPlayerIcon, icon_xpm}, {static_cast<int>(DisplayIcon::NoDisc), no_disc_xpm},
    };
    AddResources(kImages);
}
