#pragma once

#include "platform/base/text.h"

#include <stdexcept>
#include <string>
#include <vector>

// The words after a command's name.
using Arguments = std::vector<std::string>;

// Why a command could not be carried out.
using CommandError = std::runtime_error;

constexpr const char* kDone = "ok";

inline int ToNumber(const std::string& word)
{
    const auto number = ParseInt(word);
    return number ? *number : throw CommandError("not a number: " + word);
}

inline void ExpectCount(const Arguments& arguments, std::size_t least, std::size_t most)
{
    if (arguments.size() < least || arguments.size() > most)
        throw CommandError("wrong number of arguments");
}
