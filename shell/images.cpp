/*
 * Registers the shared cursor and state icons under the numbers by which the controls ask for
 * them, so it has to run before a display is created.
 */
#include "shell/images.h"

#include "platform/gdi/resources.h"
#include "protocol/player_control.h"
#include "shell/art/hand.xpm"
#include "shell/art/paused.xpm"
#include "shell/art/playing.xpm"
#include "shell/art/stopped.xpm"

void AddShellImages()
{
    static constexpr ImageResource kImages[] = {
        {kHandCursor, hand_xpm},
        {static_cast<int>(DisplayIcon::Play), playing_xpm},
        {static_cast<int>(DisplayIcon::Stop), stopped_xpm},
        {static_cast<int>(DisplayIcon::Pause), paused_xpm},
    };
    AddResources(kImages);
}
