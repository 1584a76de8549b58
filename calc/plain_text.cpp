/*
 * Reads a trimmed text as one finite double, or gives nothing.
 */
#include "plain_text.h"

#include <charconv>
#include <cmath>

namespace tav {

std::optional<double> readPlainNumber(std::string_view text)
{
    text = trimBlanks(text);
    // from_chars accepts a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12.5m" stops at the m, so it is rejected.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace tav
