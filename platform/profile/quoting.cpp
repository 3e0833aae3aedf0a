#include "platform/profile/quoting.h"

#include "platform/base/text.h"

namespace ini {
namespace {

constexpr std::string_view kEscaped = "\n\r\"\\";
constexpr std::string_view kEscapeLetters = "nr\"\\";

bool NeedsQuotes(std::string_view text, std::string_view reserved)
{
    return Trim(text) != text || text.starts_with('"') || text.find_first_of("\r\n") != text.npos ||
           text.find_first_of(reserved) != text.npos;
}

} // namespace

std::string Quote(std::string_view text, std::string_view reserved)
{
    if (!NeedsQuotes(text, reserved))
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (const auto escape = kEscaped.find(c); escape != kEscaped.npos)
            quoted += {'\\', kEscapeLetters[escape]};
        else
            quoted += c;
    }
    return quoted + '"';
}

std::size_t QuotedLength(std::string_view text)
{
    if (!text.starts_with('"'))
        return 0;
    for (std::size_t i = 1; i < text.size(); i += text[i] == '\\' ? 2 : 1) {
        if (text[i] == '"')
            return i + 1;
    }
    return 0;
}

std::string Unquote(std::string_view text)
{
    text = Trim(text);
    if (QuotedLength(text) != text.size())
        return std::string(text);
    std::string plain;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const auto escape = text[i] == '\\' ? kEscapeLetters.find(text[i + 1]) : text.npos;
        if (escape == text.npos) {
            plain += text[i];
        } else {
            plain += kEscaped[escape];
            ++i;
        }
    }
    return plain;
}

} // namespace ini
