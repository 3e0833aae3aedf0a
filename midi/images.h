/*
 * Declares the MIDI player's icon id and the call that registers its pictures.
 */
#pragma once

#include "shell/images.h"

constexpr int kMidiPlayerIcon = 102;

void AddMidiImages();
