#pragma once

// The longest stake table a press can write: a stake interval of 1 and four
// runs of close to 32767 stakes each (a radius of 100 km with spirals of
// 32.76 km), about 131,000 lines, as the calculate command builds it.

#include <memory>
#include <string>

#include "curve_result.h"

namespace tav::bench {

// The stake table with CR LF line ends.
std::string largestStakeTable();

// The numbers of the same press, as the window hands them to the plan.
std::shared_ptr<const CurveResult> largestCurveResult();

}  // namespace tav::bench
