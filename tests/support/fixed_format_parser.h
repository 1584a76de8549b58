#pragma once

// A regional number format fixed by its two separators, for running the strict
// number rule without the system's locale: "1,234.5" with a point decimal and
// comma grouping, "1.234,5" with a comma decimal and point grouping.

#include <optional>
#include <string>
#include <string_view>

#include "number_rules.h"

namespace tav::test {

class FixedFormatParser final : public RegionalNumberParser {
public:
    // Both separators are non-empty texts (a separator may be several bytes,
    // such as a no-break space) and differ from each other, from the digits,
    // the signs and the exponent letters. An empty group separator means the
    // format has no digit grouping. Throws std::invalid_argument otherwise.
    FixedFormatParser(std::string decimalSeparator, std::string groupSeparator);

    // "1,234.5": point decimal, comma grouping.
    static FixedFormatParser pointDecimal();
    // "1.234,5": comma decimal, point grouping.
    static FixedFormatParser commaDecimal();

    [[nodiscard]] const std::string& decimalSeparator() const noexcept { return decimal_; }
    [[nodiscard]] const std::string& groupSeparator() const noexcept { return group_; }

    // Accepts exactly: an optional sign; the integer digits, either plain or in
    // groups (one to three leading digits, then group separator and exactly
    // three digits, repeated); optionally the decimal separator followed by
    // digits; optionally E or e, an optional sign and at least one digit. At
    // least one digit before or after the decimal separator. Nothing else is
    // accepted: no blanks, no words such as "inf" or "nan", no hexadecimal
    // forms, not the empty text. A number too large for a double comes back as
    // an infinity of its sign (the caller decides that this is an overflow); one
    // too small comes back as a zero of its sign.
    [[nodiscard]] std::optional<double> parseRegionalNumber(std::string_view text) const override;

private:
    std::string decimal_;
    std::string group_;
};

}  // namespace tav::test
