/*
 * Registers the wave player's XPM pictures under their resource numbers, with one icon serving
 * three of them and the recording picture filed under the value of its display icon.
 */
#include "wave/images.h"

#include "platform/gdi/resources.h"
#include "protocol/player_control.h"
#include "wave/art/expanded.xpm"
#include "wave/art/icon.xpm"
#include "wave/art/logo.xpm"
#include "wave/art/recording.xpm"

void AddWaveImages()
{
    static constexpr ImageResource kImages[] = {
        {kLogoBitmap, logo_xpm},     {kExpandedBitmap, expanded_xpm},
        {kWindowIcon, icon_xpm},     {kRegistrationIcon, icon_xpm},
        {kWavePlayerIcon, icon_xpm}, {static_cast<int>(DisplayIcon::Record), recording_xpm},
    };
    AddResources(kImages);
}
