#pragma once

// Angles and chainages written as design documents print them: degree,
// minute and second signs (32°38′49.7″, 32°38'49.7", 32度38分49.7秒), packed
// degree.minute-second digits (32.38497), and chainages in kilometre form
// (K3+628.633). Shared by the single-curve window and the route. Full-width
// forms of a Chinese input method are read as their ASCII characters.

#include <optional>
#include <string_view>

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
// 32.38497. Built from the written digits, so it reads back to the same digits.
[[nodiscard]] double packedDmsValue(const DmsAngle& angle) noexcept;

// Reads an angle written with degree, minute and second signs: ° or 度, then
// optionally ′ ' or 分, then optionally ″ " '' or 秒 (any mix of primes and
// quotes, full-width forms, blanks between the parts). At least the degree
// sign must be present; a trailing part without its sign (32°38′49.7) is
// taken as the next unit. Nothing for any other text, packed digits included.
[[nodiscard]] std::optional<DmsAngle> readSignedDmsText(std::string_view text);

// Reads packed degree.minute-second digits ("15.0308", "-15.03081",
// "32.38497") from their decimal digits: minutes are the first two decimals,
// seconds the rest (15.03081 is 15°03′08.1″). Nothing for any other text.
[[nodiscard]] std::optional<DmsAngle> readPackedDmsText(std::string_view text);

// True when the text carries one of the signs of the degree-minute-second
// notation (°, ′, ″, ', ", 度, 分, 秒, in either width).
[[nodiscard]] bool hasDmsSign(std::string_view text);

// Reads a chainage in kilometre form: "K3+628.633", "k3+628.633",
// "K 3 + 628.633", "3+628.633", full-width forms, as 3628.633 metres. The
// metres part is below 1000 and written with its digits before the point
// (K3+628, K3+628.6). A negative chainage is written K-1+980 (= -20). Nothing
// for any other text, plain metres included.
[[nodiscard]] std::optional<double> readKilometreChainage(std::string_view text);

}  // namespace tav
