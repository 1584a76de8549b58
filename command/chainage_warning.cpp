#include "chainage_warning.h"

#include <cmath>

#include "number_text.h"

namespace tav {

std::optional<ChainageMismatch> chainageMismatch(const CurveInput& input)
{
    const double dx = input.ipX - input.prevX;
    const double dy = input.ipY - input.prevY;
    ChainageMismatch mismatch;
    mismatch.ipChainage = input.ipChainage;
    mismatch.prevChainage = input.prevChainage;
    mismatch.chainageDifference = input.ipChainage - input.prevChainage;
    // hypot: coordinates of a completed press can be as large as a double
    // holds, where the sum of squares would overflow.
    mismatch.distance = std::hypot(dx, dy);
    // Written so that a difference that is not a number is told too.
    if (std::fabs(mismatch.chainageDifference - mismatch.distance) <= kChainageTolerance) return std::nullopt;
    return mismatch;
}

std::string chainageWarningText(const ChainageMismatch& mismatch, std::string_view decimalSeparator)
{
    // A figure beyond a double (two coordinates near its largest value) is
    // named as such; the three-decimal text is for finite numbers.
    const auto metres = [decimalSeparator](double value) {
        return std::isfinite(value) ? threeDecimalText(value, decimalSeparator) : std::string("（超出计算范围）");
    };
    std::string text;
    text.append("交点 桩号 − 前HZ点 桩号 = ")
        .append(metres(mismatch.ipChainage))
        .append(" − ")
        .append(metres(mismatch.prevChainage))
        .append(" = ")
        .append(metres(mismatch.chainageDifference))
        .append(" m\n");
    text.append("前HZ点 到 交点 的距离（由两点的 X坐标、Y坐标 算出）= ")
        .append(metres(mismatch.distance))
        .append(" m\n");
    text.append("相差 ").append(metres(mismatch.chainageDifference - mismatch.distance)).append(" m\n\n");
    text.append("前HZ点 在进入直线上，两者应当相等。请检查 交点 桩号、前HZ点 桩号 和两点的坐标；"
                "报告已按所填的数算出。");
    return text;
}

}  // namespace tav
