/*
 * Makes bitmaps from the library's built-in pictures. An id becomes a table index by its distance
 * from the first one, so the ids must stay consecutive and in table order.
 */
#include "painting/images.h"

#include "painting/art/bottom_band.xpm"
#include "painting/art/glyphs.xpm"
#include "painting/art/large_labels.xpm"
#include "painting/art/normal_top_band.xpm"
#include "painting/art/pressed_top_band.xpm"
#include "painting/art/small_labels.xpm"

CBitmap LoadControlBitmap(ControlBitmap id)
{
    // In the order of their ids.
    static constexpr Xpm kPictures[] = {small_labels_xpm,     large_labels_xpm,    bottom_band_xpm,
                                        pressed_top_band_xpm, normal_top_band_xpm, glyphs_xpm};
    // Glyphs, 106, less 101 gives index 5, the last picture.
    return CBitmap::FromXpm(kPictures[static_cast<int>(id) - static_cast<int>(ControlBitmap::SmallLabels)]);
}
