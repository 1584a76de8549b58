/*
 * Turns a displayed chainage into text with its occurrence in brackets, and reads typed text back
 * into the same pair. Writing goes from a station through the station map to a displayed chainage,
 * then to characters appended to the caller's string; the string-returning forms wrap the
 * appending ones. Reading takes the bracketed occurrence off the end first, then tries the K form
 * and after it plain metres.
 */
#include "chainage_name.h"

#include <charconv>
#include <cmath>

#include "design_text.h"
#include "number_rules.h"
#include "number_text.h"
#include "plain_text.h"

namespace tav::route {

namespace {

// Takes the whole text as one decimal number or gives nothing. The plus is dropped by hand because
// from_chars accepts only a minus sign.
std::optional<double> plainMetres(std::string_view text)
{
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const std::size_t first = !text.empty() && text.front() == '-' ? 1 : 0;
    // Asking for a digit or point here keeps out "inf" and "nan", which from_chars would parse.
    if (text.size() <= first || !(text[first] == '.' || (text[first] >= '0' && text[first] <= '9'))) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

void appendChainageName(std::string& out, const Chainage& chainage, bool showOccurrence)
{
    appendKilometreText(out, chainage.value);
    if (showOccurrence || chainage.occurrence > 1) {
        out.push_back('(');
        out.append(std::to_string(chainage.occurrence));
        out.push_back(')');
    }
}

std::string chainageName(const Chainage& chainage, bool showOccurrence)
{
    std::string name;
    appendChainageName(name, chainage, showOccurrence);
    return name;
}

void appendChainageNameOnRoute(std::string& out, const StationMap& map, double station)
{
    const Chainage chainage = displayedChainage(map, station);
    appendChainageName(out, chainage, occursMoreThanOnce(map, chainage));
}

std::string chainageNameOnRoute(const StationMap& map, double station)
{
    std::string name;
    appendChainageNameOnRoute(name, map, station);
    return name;
}

std::optional<TypedChainage> readChainageName(std::string_view text)
{
    // Full-width digits, signs and brackets as ASCII.
    const std::string ascii = asciiNumberForms(text);
    std::string_view rest = trimBlanks(ascii);
    TypedChainage typed;
    if (!rest.empty() && rest.back() == ')') {
        const std::size_t open = rest.rfind('(');
        if (open == std::string_view::npos) return std::nullopt;
        // In "50622.5 (2)" the bracket opens at index 8 of 11 characters, so one character from
        // index 9 is taken.
        const std::string_view digits = trimBlanks(rest.substr(open + 1, rest.size() - open - 2));
        int occurrence = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), occurrence);
        // Empty brackets, trailing characters, zero and a number too large for int reject the
        // whole text instead of falling back to occurrence 1.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || occurrence < 1) {
            return std::nullopt;
        }
        typed.chainage.occurrence = occurrence;
        typed.occurrenceGiven = true;
        rest = trimBlanks(rest.substr(0, open));
    }
    if (rest.empty()) return std::nullopt;
    std::optional<double> value = readKilometreChainage(rest);
    if (!value) value = plainMetres(rest);
    if (!value) return std::nullopt;
    typed.chainage.value = *value;
    return typed;
}

}  // namespace tav::route
