#pragma once

#include <cstddef>
#include <cstdint>

// What a player hands to QVRES. The strings and icons are the program's own resources.
struct AboutBoxParams {
    std::uint16_t size = sizeof(AboutBoxParams);
    // A process has one set of resources.
    std::uint16_t instance = 1;
    std::uint16_t owner = 0;
    std::uint16_t fixed1[2] = {2, 0};
    std::uint16_t firstCredit = 0;
    std::uint16_t creditCount = 0;
    std::uint16_t firstIcon = 0;
    std::uint16_t secondIcon = 0;
    std::uint16_t reserved1[2] = {};
    std::uint16_t fixed2[8] = {37};
    std::uint16_t reserved2[2] = {};
};

static_assert(sizeof(AboutBoxParams) == 42);
static_assert(offsetof(AboutBoxParams, firstCredit) == 10 && offsetof(AboutBoxParams, fixed2) == 22);

// Returns when the box has been closed.
extern "C" void QVCREATEABOUTBOXEX(const AboutBoxParams* params);
