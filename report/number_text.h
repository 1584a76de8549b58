#pragma once

// How the reports write numbers.

#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// Report number text: rounded to thousandths (halfway away from zero), then
// written in its shortest plain form with a leading space for 0 and positive
// values or "-" for negative ones, no trailing zeros, no "0" before the point
// below 1, always a point: 0.545397 -> " .545", 1100 -> " 1100", -0.25 -> "-.25".
std::string reportNumberText(double value);

// Three-decimal text: rounded to thousandths (halfway away from zero), exactly
// three decimals with the regional decimal separator, at least one digit
// before it, "-" for negative values, no leading space: 3217.403, 0.500.
std::string threeDecimalText(double value, std::string_view decimalSeparator);

// Plain number text: the shortest decimal form with up to 15 significant
// digits, regional decimal separator, "0" before it below 1, no trailing
// zeros and no trailing separator: 7.3727, 7, 0.5.
std::string plainNumberText(double value, std::string_view decimalSeparator);

// Chainage text k+mmm: whole kilometres (floor), "+", the metres rounded and
// zero-padded to three digits: 3020 -> "3+020", -20 -> "-1+980".
std::string chainageText(double chainage);

// A chainage in K form to the millimetre (kilometre_form.h): 3217.403 ->
// K3+217.403, -20.5 -> K0-020.500. Rounded once, to the millimetre, halfway
// away from zero on the digits the reports write, so 3999.9996 is K4+000.000.
[[nodiscard]] std::string kilometreText(double chainage);
void appendKilometreText(std::string& out, double chainage);

// The longest text any of the writers below puts out for one number, not
// counting its decimal separator.
inline constexpr std::size_t kMaxNumberTextLength = 768;

// Writing forms of the same texts, for building long reports without
// temporary strings: each writes at `out` (which has room for
// kMaxNumberTextLength bytes plus the separator) and returns the end.
char* writeReportNumberText(char* out, double value);
char* writeThreeDecimalText(char* out, double value, std::string_view decimalSeparator);
char* writePlainNumberText(char* out, double value, std::string_view decimalSeparator);
char* writeChainageText(char* out, double chainage);

// Appending forms of the same texts.
void appendReportNumberText(std::string& out, double value);
void appendThreeDecimalText(std::string& out, double value, std::string_view decimalSeparator);
void appendPlainNumberText(std::string& out, double value, std::string_view decimalSeparator);
void appendChainageText(std::string& out, double chainage);

}  // namespace tav
