/*
 * Keeps the colour schemes in the shared registry, where they are read and switched under its
 * lock. LoadSchemes fills them in from the built-in table and the profile; after that CHANGECOLOR
 * alters only the current number in shared memory and posts PM_COLORCHANGED. The number reaches
 * the profile through SaveScheme, which the last process to leave calls.
 */
#include "coordination/colors.h"

#include "coordination/coordinator.h"
#include "coordination/qvremote.h"
#include "protocol/player_messages.h"

#include <algorithm>

namespace {

constexpr const char* kSection = "Color";
constexpr const char* kSchemeKey = "Scheme";
constexpr int kNoCustomColors = -1;

constexpr StoredScheme kBuiltInSchemes[kSchemeCount] = {
    {Rgb(192, 192, 192), Rgb(255, 255, 255), Rgb(128, 128, 128)},
    {Rgb(128, 128, 128), Rgb(255, 255, 255), Rgb(0, 0, 0)},
    {Rgb(0, 128, 0), Rgb(0, 255, 0), Rgb(0, 64, 0)},
    {Rgb(128, 128, 0), Rgb(255, 255, 0), Rgb(0, 64, 0)},
    {Rgb(0, 128, 128), Rgb(0, 255, 255), Rgb(0, 64, 64)},
    {Rgb(128, 0, 128), Rgb(255, 0, 255), Rgb(64, 0, 64)},
    {Rgb(128, 0, 0), Rgb(255, 0, 0), Rgb(64, 0, 64)},
    {Rgb(255, 0, 0), Rgb(255, 255, 0), Rgb(128, 0, 0)},
    {Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(0, 0, 64)},
};

// Scheme numbers start at 1, and one out of range falls back to 1: with nine schemes, 0 and 10
// both give 1.
std::int16_t ValidScheme(int scheme)
{
    return static_cast<std::int16_t>(scheme >= 1 && scheme <= kSchemeCount ? scheme : 1);
}

COLORREF ReadColor(const CProfile& profile, const std::string& name)
{
    const auto component = [&](char letter) { return profile.GetInt(kSection, name + letter, 0); };
    return Rgb(component('R'), component('G'), component('B'));
}

} // namespace

void LoadSchemes(const CProfile& profile, CPlayerRegistry& registry)
{
    registry.currentScheme = ValidScheme(profile.GetInt(kSection, kSchemeKey, 1));
    std::ranges::copy(kBuiltInSchemes, registry.schemes);
    // FaceR alone decides whether there are custom colours. They replace scheme 1 only, so this
    // must follow the copy; a component missing from the profile reads as 0.
    if (profile.GetInt(kSection, "FaceR", kNoCustomColors) != kNoCustomColors)
        registry.schemes[0] = {ReadColor(profile, "Face"), ReadColor(profile, "Highlight"),
                               ReadColor(profile, "Shadow")};
}

void SaveScheme(CProfile& profile, int scheme)
{
    profile.WriteInt(kSection, kSchemeKey, scheme);
}

void GETCOLORSCHEME(COLORREF* face, COLORREF* highlight, COLORREF* shadow)
{
    const LockedRegistry registry;
    // Numbers start at 1 but the table at 0, so scheme 3 is schemes[2].
    const StoredScheme& scheme = registry->schemes[ValidScheme(registry->currentScheme) - 1];
    *face = scheme.face;
    *highlight = scheme.highlight;
    *shadow = scheme.shadow;
}

void CHANGECOLOR(int scheme)
{
    const LockedRegistry registry;
    // Choosing the current scheme again posts nothing, which spares the players a needless notice.
    if (registry->currentScheme == ValidScheme(scheme))
        return;
    registry->currentScheme = ValidScheme(scheme);
    registry.PostToController(PM_COLORCHANGED);
    registry.PostToPlayers(PM_COLORCHANGED);
}
