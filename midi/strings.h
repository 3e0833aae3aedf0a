/*
 * Declares the text ids of the mapper command and the call that registers the MIDI player's texts.
 */
#pragma once

#include "fileplayer/strings.h"

constexpr int IDS_MAPPER_ITEM = 200;
constexpr int IDS_MAPPER_FAILED = 280;

void AddMidiStrings();
