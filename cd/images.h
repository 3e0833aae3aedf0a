/*
 * Gives the player's icon id and registers its pictures.
 */
#pragma once

#include "shell/images.h"

constexpr int kCdPlayerIcon = 223;

void AddCdImages();
