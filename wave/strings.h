#pragma once

#include "shell/file/strings.h"

void AddWaveStrings();
