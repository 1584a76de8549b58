#pragma once

#include <string>
#include <string_view>

#include "curve_types.h"

namespace tav {

// The eight lines of the main point report, each ending with CR LF.
std::string mainPointReport(std::string_view projectName, const CurveElements& elements,
                            const MainPoints& points);

}  // namespace tav
