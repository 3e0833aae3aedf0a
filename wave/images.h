/*
 * Declares the wave player's own icon number and the function that registers its pictures.
 */
#pragma once

#include "shell/images.h"

constexpr int kWavePlayerIcon = 120;

void AddWaveImages();
