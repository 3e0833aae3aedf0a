#include "platform/gdi/resources.h"

#include <cstdio>
#include <map>

namespace {

std::map<int, const char*> g_strings;
std::map<int, Xpm> g_images;

Xpm FindImage(int id)
{
    const auto found = g_images.find(id);
    return found == g_images.end() ? nullptr : found->second;
}

} // namespace

void AddResources(std::span<const StringResource> strings)
{
    for (const auto& [id, text] : strings)
        g_strings[id] = text;
}

void AddResources(std::span<const ImageResource> images)
{
    for (const auto& [id, xpm] : images)
        g_images[id] = xpm;
}

std::string LoadString(int id)
{
    const auto found = g_strings.find(id);
    return found == g_strings.end() ? "" : found->second;
}

CBitmap LoadImage(int id)
{
    return CBitmap::FromXpm(FindImage(id));
}

Point GetHotSpot(int cursorId)
{
    Point spot;
    if (const Xpm xpm = FindImage(cursorId))
        std::sscanf(*xpm, "%*d %*d %*d %*d %d %d", &spot.x, &spot.y);
    return spot;
}
