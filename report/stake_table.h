#pragma once

#include <array>
#include <string>
#include <string_view>

#include "curve_types.h"
#include "number_rules.h"

namespace tav {

// What the stake table needs from the user's regional settings.
struct RegionalTexts {
    const RegionalNumberParser& parser;  // for the previous HZ point's X and Y texts
    std::string_view decimalSeparator;   // of the three-decimal and plain number texts
    std::string_view shortDate;          // today, in the system's short date form
};

// The whole stake table: title, header, previous HZ line, the four runs
// (azimuths already in packed DMS) separated by the ZH, HY, YH and HZ lines,
// the calculator line and the date line; every line ends with CR LF.
std::string stakeTable(const CurveInput& input, const MainPoints& points,
                       const std::array<StakeSegment, 4>& runs, const RegionalTexts& regional);

}  // namespace tav
