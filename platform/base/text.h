#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Case is that of ASCII; the other bytes of UTF-8 text are compared as they are.
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Without blanks, tabs and line ends at either end.
std::string_view Trim(std::string_view text);
// The non-empty pieces between any of the separators.
std::vector<std::string> Split(std::string_view text, std::string_view separators);
std::string ReplaceFirst(std::string text, std::string_view placeholder, std::string_view value);

// The whole text as a decimal number.
std::optional<int> ParseInt(std::string_view text);
// Decimal, with a "0" in front below 10.
std::string TwoDigits(int number);
