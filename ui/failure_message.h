#pragma once

// How the window names a run-time failure of the calculate command to the
// user: the number and the name of the kind, in the window's language.

#include <string_view>

#include "failure.h"

namespace tav {

// Title of the box that reports a failure.
inline constexpr std::string_view kFailureTitle = "Tavrelov2.0";

// The text of the box that reports a failure of `kind` (UTF-8).
[[nodiscard]] std::string_view failureMessage(FailureKind kind) noexcept;

}  // namespace tav
