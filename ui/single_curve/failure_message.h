#pragma once

// How the window names a run-time failure of the calculate command to the
// user: the number and the name of the kind, then, in the window's language,
// what could not be read or computed and which box to correct. Toolkit-free,
// so every wording is tested without a display.

#include <string>
#include <string_view>

#include "failure.h"

namespace tav {

// Title of the box that reports a failure.
inline constexpr std::string_view kFailureTitle = "Tavrelov2.0";

// The first lines of the failure's box: number and name of the kind (UTF-8).
[[nodiscard]] std::string_view failureKindText(FailureKind kind) noexcept;

// An input box as the window labels it, with its group: "交点 Y坐标".
[[nodiscard]] std::string_view inputBoxCaption(InputBox box) noexcept;

// The whole text of the failure's box: the kind, a blank line, and what to
// correct. `boxText` is the text of the site's box as the user typed it.
[[nodiscard]] std::string failureMessage(FailureKind kind, const FailureSite& site, std::string_view boxText);

}  // namespace tav
