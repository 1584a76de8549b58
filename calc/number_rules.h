#pragma once

// The four rules by which the text of an input box becomes a number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "input_box.h"

namespace tav {

// The text of a number box as the number rules read it: the full-width forms
// of a Chinese input method (U+FF01..U+FF5E: digits, signs, point, comma,
// exponent letters) become their ASCII characters, the ideographic full stop
// (U+3002) a decimal point and the ideographic space (U+3000) a blank.
// Everything else, malformed UTF-8 included, is kept byte for byte.
std::string asciiNumberForms(std::string_view text);

// The decimal separator of the user's regional settings, as the
// numeric-prefix rule needs it: the comma, or anything else.
enum class DecimalMark { Point, Comma };

// Numeric-prefix rule: blanks, tabs and line feeds anywhere are ignored; the
// longest leading run that forms a number (sign, digits with at most one
// decimal separator, optional exponent) is read. The point is always a
// decimal separator; with a regional decimal comma, a comma met before any
// point is one too. A text that does not begin with a number reads as 0
// ("12.5m" is 12.5, "1 0" is 10, "" is 0).
// Returns nothing when the reading would stop at a ',' or a '.' that a digit
// follows ("1,100", "1100,5" with a decimal point, "1.2.3"): cut there, the
// number is not the one the user typed. A number too large for a double reads
// as an infinity, and the checked arithmetic of the calculation stops with an
// overflow where that value is first used.
std::optional<double> numericPrefixValue(std::string_view text, DecimalMark regionalMark);

// The numeric-prefix rule's reading with where it stopped: the value as
// numericPrefixValue gives it, whether the number read had any digit (a text
// without one reads as 0), and the text after the number, blanks removed
// ("" when the whole text is the number).
struct NumericPrefix {
    std::optional<double> value;
    bool hasDigits = false;
    std::string rest;
};
NumericPrefix readNumericPrefix(std::string_view text, DecimalMark regionalMark);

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

// The strict rule's reading of a text without its failures: the whole text,
// apart from blanks around it, is one number as the regional settings write
// numbers, or else one number in the plain point form (sign, digits with one
// decimal point, exponent; no grouping), so that "495595.535" is a number in
// every region. Words such as "inf" or "nan" and hexadecimal forms are never
// numbers here, whatever the platform parser would make of them. Nothing for
// a rejected text; an infinity for a number beyond the range of a double.
std::optional<double> parseStrictNumber(std::string_view text, const RegionalNumberParser& parser);

// Strict rule as the calculation uses it on the text of `box`: a rejected
// text is a type mismatch and a number beyond the range of a double an
// overflow, both at that box.
double strictNumber(std::string_view text, const RegionalNumberParser& parser, InputBox box);

// Integer rounding to a 16-bit integer, halfway cases to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); outside -32768..32767 an overflow failure.
std::int16_t roundToInt16(double value);

// Integer truncation toward zero (2.9 -> 2, -2.9 -> -2), same range check.
std::int16_t truncateToInt16(double value);

}  // namespace tav
