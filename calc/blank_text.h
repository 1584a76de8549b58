#pragma once

// Blanks and tabs around a typed or read text: a cell, a box or an argument
// is read without them.

#include <string_view>

namespace tav {

[[nodiscard]] constexpr bool isBlankOrTab(char c) noexcept { return c == ' ' || c == '\t'; }

[[nodiscard]] constexpr std::string_view trimBlanks(std::string_view text) noexcept
{
    while (!text.empty() && isBlankOrTab(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlankOrTab(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace tav
