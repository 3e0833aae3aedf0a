#pragma once

#include "painting/button_look.h"

#include <optional>

constexpr int kSizeSlots = 4;

// Nothing when the id names no slot in use.
std::optional<ButtonLook> GetButtonLook(int id);
