#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "calculator_window.h"
#include "curve_result.h"
#include "failure.h"

namespace tav {

inline constexpr std::string_view kStakeIntervalTitle = "提示";
inline constexpr std::string_view kStakeIntervalText = "请输入桩距！";

struct CalculateOutcome {
    enum class End {
        Completed,            // both reports appended
        StakeIntervalMissing, // the zero-interval message was shown; nothing written
        Failed,               // stopped by `failure`; earlier appends stay
    };
    End end = End::Completed;
    // Meaningful only when Failed: the kind, where it arose (the box to
    // correct first) and that box's text as the user typed it.
    FailureKind failure = FailureKind::Overflow;
    FailureSite site;
    std::string failureBoxText;
    // The numbers behind both reports; set only when Completed.
    std::shared_ptr<const CurveResult> result;
};

// The calculate command: reads the boxes, checks the stake interval, appends
// the main point report to txtkpt, computes the four runs of stakes and
// appends the stake table to txtrlt. A run-time failure ends it at the step
// where it arises and is returned, for the window to report.
CalculateOutcome runCalculateCommand(CalculatorWindow& window);

// The clear command: empties txtkpt, then txtrlt.
void runClearCommand(CalculatorWindow& window);

}  // namespace tav
