#pragma once

#include "coordination/player_registry.h"
#include "platform/profile/profile.h"

// Fills in the nine schemes and the number of the current one.
void LoadSchemes(const CProfile& profile, CPlayerRegistry& registry);
void SaveScheme(CProfile& profile, int scheme);
