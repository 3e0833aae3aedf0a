/*
 * Declares the call that adds the wave strings to the resources.
 */
#pragma once

#include "fileplayer/strings.h"

void AddWaveStrings();
