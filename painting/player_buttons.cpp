#include "painting/button_bitmaps.h"
#include "painting/size_slots.h"

#include <array>

namespace {

// Each process keeps its own bitmaps, and builds them again when any player has changed the slot.
const ButtonBitmaps& GetBitmaps(int id, const ButtonLook& look)
{
    static std::array<std::optional<ButtonBitmaps>, kSizeSlots> caches;
    std::optional<ButtonBitmaps>& cache = caches[id];
    if (!cache || cache->Look() != look)
        cache.emplace(look);
    return *cache;
}

} // namespace

bool PAINTPLAYERBUTTON(CDC& dc, Glyph glyph, ButtonMode mode, int id)
{
    const std::optional<ButtonLook> look = GetButtonLook(id);
    if (!look || mode < ButtonMode::Normal || mode > ButtonMode::Focused)
        return false;
    GetBitmaps(id, *look).Paint(dc, glyph, mode);
    return true;
}
