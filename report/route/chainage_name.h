#pragma once

// A displayed chainage as the route's tables, files and boxes write it: the
// K form to the millimetre (K3+217.403), followed by the occurrence in
// brackets where a 长链 makes the chainage occur again (K50+622.000(2)). And
// the same text read back from what a user types: K form or plain metres,
// with or without the occurrence.

#include <optional>
#include <string>
#include <string_view>

#include "stationing.h"

namespace tav::route {

// With `showOccurrence` the (n) is written for the first occurrence too.
[[nodiscard]] std::string chainageName(const Chainage& chainage, bool showOccurrence = false);
void appendChainageName(std::string& out, const Chainage& chainage, bool showOccurrence = false);

// The displayed chainage of a continuous station as an answer gives it, to
// be typed back to the same place: where a 长链 makes that chainage occur
// more than once, each occurrence with its (n), the first's (1) included
// (K10+490.000(1), K10+490.000(2)), as 正算 and 反算 write it. The tables
// that list the road in order (逐桩, 直曲表) write only the repeat's (2).
[[nodiscard]] std::string chainageNameOnRoute(const StationMap& map, double station);
void appendChainageNameOnRoute(std::string& out, const StationMap& map, double station);

struct TypedChainage {
    Chainage chainage;
    bool occurrenceGiven = false;  // "(n)" was written, (1) included
};

// Reads "K50+622.000(2)", "K50+622", "50622.5", "50622.5 (2)", full-width
// forms and brackets included; the occurrence is a whole number from 1.
// Nothing for any other text.
[[nodiscard]] std::optional<TypedChainage> readChainageName(std::string_view text);

}  // namespace tav::route
