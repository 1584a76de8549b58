#pragma once

// Angles and chainages written as design documents print them: degree,
// minute and second signs (32°38′49.7″, 32°38'49.7", 32度38分49.7秒), packed
// degree.minute-second digits (32.38497), and chainages in kilometre form
// (K3+628.633). Shared by the single-curve window and the route. Full-width
// forms of a Chinese input method are read as their ASCII characters.

#include <optional>
#include <string>
#include <string_view>

#include "number_rules.h"

namespace tav {

// An angle in degrees, minutes and seconds as written. The sign applies to
// the whole angle; minutes and seconds are never negative.
struct DmsAngle {
    bool negative = false;
    double degrees = 0;  // whole degrees as written
    double minutes = 0;  // whole minutes as written
    double seconds = 0;  // seconds with their decimals as written
};

// The angle in decimal degrees, signed.
[[nodiscard]] double decimalDegrees(const DmsAngle& angle) noexcept;

// The packed degree.minute-second value of the angle: 32°38′49.7″ is
// 32.38497. Read from the packed digits of the parts, so it is the same
// double as the packed text typed in (32.38497), digit for digit.
[[nodiscard]] double packedDmsValue(const DmsAngle& angle) noexcept;

// Reads an angle written with degree, minute and second signs: ° or 度, then
// optionally ′ ' or 分, then optionally ″ " '' or 秒 (any mix of primes and
// quotes, full-width forms, blanks between the parts). At least the degree
// sign must be present; a trailing part without its sign (32°38′49.7) is
// taken as the next unit. Decimals of the last part written are exact
// minutes and seconds: 32.647° is 32°38′49.2″, 32°38.5′ is 32°38′30″.
// Minutes and seconds are below 60. With a regional decimal comma, a comma
// is the decimal sign too (32°38′49,7″). Nothing for any other text, packed
// digits included.
[[nodiscard]] std::optional<DmsAngle> readSignedDmsText(std::string_view text,
                                                        DecimalMark regionalMark = DecimalMark::Point);

// The packed degree.minute-second digits of an angle that readSignedDmsText
// reads, built from the written digits without arithmetic on doubles:
// "32°38′49.7″" gives "32.38497", "-15°03′08″" gives "-15.0308", "15°" gives
// "15". The text reads as the packed number a surveyor would have typed.
[[nodiscard]] std::optional<std::string> packedDmsText(std::string_view text,
                                                       DecimalMark regionalMark = DecimalMark::Point);

// Reads packed degree.minute-second digits ("15.0308", "-15.03081",
// "32.38497") from their decimal digits: minutes are the first two decimals,
// seconds the rest (15.03081 is 15°03′08.1″). Nothing for any other text.
[[nodiscard]] std::optional<DmsAngle> readPackedDmsText(std::string_view text);

// True when the text carries one of the signs of the degree-minute-second
// notation (°, ′, ″, ', ", 度, 分, 秒, in either width).
[[nodiscard]] bool hasDmsSign(std::string_view text);

// True when the text begins with one of those signs.
[[nodiscard]] bool startsWithDmsSign(std::string_view text);

// Reads a chainage in kilometre form: "K3+628.633", "k3+628.633",
// "K 3 + 628.633", "3+628.633", full-width forms, as 3628.633 metres. The
// metres part is below 1000 and written with its digits before the point
// (K3+628, K3+628.6). A chainage before K0 is written as drawings write it,
// the metres before the kilometre after a minus: K0-050 is -50, K1-075.932 is
// -1075.932. A minus before the K or on a kilometre with no metres past it
// is the sign of the whole: -K0+050, K-0+050 and -0+050 are -50, K-1+000 is
// -1000. A minus on a kilometre with metres past it (K-1+950, the old way of
// writing -50, read as -1950 as often) is read as neither; see
// oldNegativeChainageAdvice. Nothing for any other text, plain metres included.
[[nodiscard]] std::optional<double> readKilometreChainage(std::string_view text);

// The same chainage as the plain metres text a surveyor types for it, made
// from the written digits: "K3+628.633" gives "3628.633", "K0+020" gives
// "20", "K0-020" gives "-20". The decimal sign is kept as written; with a
// regional decimal comma, "K3+628,633" gives "3628,633". It reads, by every
// number rule, as the plain form reads.
[[nodiscard]] std::optional<std::string> plainChainageText(std::string_view text,
                                                           DecimalMark regionalMark = DecimalMark::Point);

// For a chainage written the old way before K0 (K-1+950), what to write for
// each of its two readings, in Chinese: "旧的负桩号写法，有两种读法：K0+000
// 之前 50 m 写作 K0-050，之前 1950 m 写作 K1-950". Nothing for any other text.
[[nodiscard]] std::optional<std::string> oldNegativeChainageAdvice(std::string_view text);

// The unit of the last digit of a figure as a table prints it, in the
// figure's own unit: 0.01 for "123.46", 0.001 for "K1+234.567", 1 for
// "K1+234"; 0 where the text has no digit or writes an exponent. A figure
// that differs from the computed one by no more than about this much
// differs by its printing's rounding.
[[nodiscard]] double printedUnit(std::string_view text);

// The same for an angle, in degrees: 1″ for "28°24′38″", "右 28°24'38\"" and
// packed "28.2438", 0.1″ for "28°24′38.5″" and "28.24385", 1′ for "28°24′"
// and "28.24". 0 where the text has no digit.
[[nodiscard]] double printedAngleUnit(std::string_view text);

// True when a chainage text is written in kilometre form, well or badly: it
// begins with K or k, or a '+' stands after its first digit ("K3+1628",
// "3+62+8"). Such a text is not a plain number.
[[nodiscard]] bool looksLikeKilometreForm(std::string_view text);

}  // namespace tav
