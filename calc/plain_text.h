#pragma once

// Plain typed or read texts: the blanks and tabs around a cell, a box or an
// argument, and a plain number with nothing else in it.

#include <optional>
#include <string_view>

namespace tav {

[[nodiscard]] constexpr bool isBlankOrTab(char c) noexcept { return c == ' ' || c == '\t'; }

[[nodiscard]] constexpr std::string_view trimBlanks(std::string_view text) noexcept
{
    while (!text.empty() && isBlankOrTab(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlankOrTab(text.back())) text.remove_suffix(1);
    return text;
}

// A finite number in plain decimal or exponent form ("12.5", "-3e2",
// "+7"), with nothing around it but blanks. Nothing for any other text,
// "inf", "nan" and numbers beyond a double included.
[[nodiscard]] std::optional<double> readPlainNumber(std::string_view text);

}  // namespace tav
