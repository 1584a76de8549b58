#include "fixed_format_parser.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace tav::test {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A separator must not be confusable with the parts of a number.
bool isUsableSeparator(std::string_view sep)
{
    if (sep.empty()) return false;
    for (char c : sep) {
        if (isDigit(c) || c == '+' || c == '-' || c == 'e' || c == 'E') return false;
    }
    return true;
}

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    [[nodiscard]] bool atEnd() const { return pos_ == text_.size(); }
    [[nodiscard]] char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    bool take(std::string_view token)
    {
        if (token.empty() || text_.substr(pos_).substr(0, token.size()) != token) return false;
        pos_ += token.size();
        return true;
    }

    bool takeOneOf(std::string_view chars)
    {
        if (atEnd() || chars.find(text_[pos_]) == std::string_view::npos) return false;
        ++pos_;
        return true;
    }

    // The longest run of digits from here, consumed.
    std::string_view digits()
    {
        const std::size_t start = pos_;
        while (!atEnd() && isDigit(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Decimal order of magnitude of the digits intDigits.fracDigits times
// 10^exponent, for telling an overflow from an underflow. Only called when the
// value is not zero.
long long orderOfMagnitude(std::string_view intDigits, std::string_view fracDigits, long long exponent)
{
    const std::size_t firstNonZero = intDigits.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos) {
        return static_cast<long long>(intDigits.size() - firstNonZero) - 1 + exponent;
    }
    const std::size_t leadingZeros = fracDigits.find_first_not_of('0');
    return -static_cast<long long>(leadingZeros) - 1 + exponent;
}

}  // namespace

FixedFormatParser::FixedFormatParser(std::string decimalSeparator, std::string groupSeparator)
    : decimal_(std::move(decimalSeparator)), group_(std::move(groupSeparator))
{
    if (!isUsableSeparator(decimal_)) throw std::invalid_argument("unusable decimal separator");
    if (!group_.empty() && (!isUsableSeparator(group_) || group_ == decimal_)) {
        throw std::invalid_argument("unusable group separator");
    }
}

FixedFormatParser FixedFormatParser::pointDecimal() { return FixedFormatParser(".", ","); }

FixedFormatParser FixedFormatParser::commaDecimal() { return FixedFormatParser(",", "."); }

std::optional<double> FixedFormatParser::parseRegionalNumber(std::string_view text) const
{
    Cursor in(text);

    const bool negative = in.peek() == '-';
    in.takeOneOf("+-");

    // Integer digits, plain or grouped in threes after a lead group of 1 to 3.
    std::string intDigits(in.digits());
    if (!group_.empty() && in.take(group_)) {
        if (intDigits.empty() || intDigits.size() > 3) return std::nullopt;
        do {
            const std::string_view group = in.digits();
            if (group.size() != 3) return std::nullopt;
            intDigits += group;
        } while (in.take(group_));
    }

    std::string_view fracDigits;
    if (in.take(decimal_)) fracDigits = in.digits();
    if (intDigits.empty() && fracDigits.empty()) return std::nullopt;

    std::string_view expDigits;
    bool expNegative = false;
    if (in.takeOneOf("eE")) {
        expNegative = in.peek() == '-';
        in.takeOneOf("+-");
        expDigits = in.digits();
        if (expDigits.empty()) return std::nullopt;
    }
    if (!in.atEnd()) return std::nullopt;

    // The same number in the one form std::from_chars reads: -123.45e-6.
    std::string canonical;
    if (negative) canonical += '-';
    canonical += intDigits.empty() ? std::string("0") : intDigits;
    if (!fracDigits.empty()) {
        canonical += '.';
        canonical += fracDigits;
    }
    if (!expDigits.empty()) {
        canonical += expNegative ? "e-" : "e";
        canonical += expDigits;
    }

    double value = 0;
    const char* first = canonical.data();
    const char* last = first + canonical.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc() && ptr == last) return value;
    if (ec != std::errc::result_out_of_range) return std::nullopt;

    // Out of range: too large is an infinity, too small a zero, each signed.
    long long exponent = 0;
    for (char c : expDigits) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > 1'000'000'000LL) break;  // far beyond any double already
    }
    if (expNegative) exponent = -exponent;
    const bool tooLarge = orderOfMagnitude(intDigits, fracDigits, exponent) > 0;
    const double magnitude = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

}  // namespace tav::test
