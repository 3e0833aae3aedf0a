#pragma once

#include "companions/qvctl/command.h"

// The commands that go straight to one player, which their first argument names.
std::string PostToPlayer(const Arguments& arguments);
std::string GetPlayerStatus(const Arguments& arguments);
