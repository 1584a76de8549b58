#pragma once

// The check of a completed press that the chainages agree with the
// coordinates: the previous HZ point lies on the incoming straight, so the
// chainage from it to the intersection point is the distance between the
// two points. A typo in a chainage or an empty coordinate box shows here,
// where the reports themselves look plausible.

#include <optional>
#include <string>
#include <string_view>

#include "curve_types.h"

namespace tav {

inline constexpr std::string_view kChainageWarningTitle = "桩号与坐标不符";

// Differences up to this many metres are the rounding of typed figures.
inline constexpr double kChainageTolerance = 0.01;

struct ChainageMismatch {
    double ipChainage = 0;    // 交点 桩号 as read
    double prevChainage = 0;  // 前HZ点 桩号 as read
    double chainageDifference = 0;  // ipChainage - prevChainage
    double distance = 0;            // from the previous HZ point to the intersection point
};

// The two figures when they differ by more than kChainageTolerance, else
// nothing.
[[nodiscard]] std::optional<ChainageMismatch> chainageMismatch(const CurveInput& input);

// The warning's text: the boxes, both figures and the difference, three
// decimals with the regional decimal separator.
[[nodiscard]] std::string chainageWarningText(const ChainageMismatch& mismatch, std::string_view decimalSeparator);

}  // namespace tav
