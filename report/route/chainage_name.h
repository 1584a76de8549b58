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

[[nodiscard]] std::string chainageName(const Chainage& chainage);
void appendChainageName(std::string& out, const Chainage& chainage);

struct TypedChainage {
    Chainage chainage;
    bool occurrenceGiven = false;  // "(n)" was written, (1) included
};

// Reads "K50+622.000(2)", "K50+622", "50622.5", "50622.5 (2)", full-width
// forms and brackets included; the occurrence is a whole number from 1.
// Nothing for any other text.
[[nodiscard]] std::optional<TypedChainage> readChainageName(std::string_view text);

}  // namespace tav::route
