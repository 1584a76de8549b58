#pragma once

// The four rules by which the text of an input box becomes a number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tav {

// Numeric-prefix rule: blanks, tabs and line feeds anywhere are ignored; the
// longest leading run that forms a number (sign, digits with at most one
// point, optional exponent) is read with a point as decimal separator,
// whatever the user's regional settings. A text that does not begin with a
// number reads as 0. It never fails: a number too large for a double reads
// as an infinity, and the checked arithmetic of the calculation stops with an
// overflow where that value is first used.
double numericPrefixValue(std::string_view text);

// Parses one whole number in the user's regional format (grouping and decimal
// separator of the system locale). The window supplies it; tests supply fixed
// formats. Returns nothing for any text that is not one regional number.
class RegionalNumberParser {
public:
    virtual ~RegionalNumberParser() = default;
    [[nodiscard]] virtual std::optional<double> parseRegionalNumber(std::string_view text) const = 0;

protected:
    RegionalNumberParser() = default;
    RegionalNumberParser(const RegionalNumberParser&) = default;
    RegionalNumberParser& operator=(const RegionalNumberParser&) = default;
};

// The strict rule's reading of a text without its failures: nothing for a
// rejected text, and an infinity for a number beyond the range of a double.
std::optional<double> parseStrictNumber(std::string_view text, const RegionalNumberParser& parser);

// Strict rule: the whole text, apart from blanks around it, is one number as
// the regional settings write numbers. Words such as "inf" or "nan" and
// hexadecimal forms are never numbers here, whatever the platform parser
// would make of them. Returns nothing for a rejected text; a number beyond the
// range of a double is an overflow failure.
std::optional<double> tryStrictNumber(std::string_view text, const RegionalNumberParser& parser);

// Strict rule as the calculation uses it: a rejected text is a type mismatch.
double strictNumber(std::string_view text, const RegionalNumberParser& parser);

// Integer rounding to a 16-bit integer, halfway cases to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); outside -32768..32767 an overflow failure.
std::int16_t roundToInt16(double value);

// Integer truncation toward zero (2.9 -> 2, -2.9 -> -2), same range check.
std::int16_t truncateToInt16(double value);

}  // namespace tav
