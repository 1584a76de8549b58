#pragma once

// The single-curve window's measures in twips, as its layout was designed.

namespace tav::form1_measures {

// The window's client area.
inline constexpr int kClientWidth = 11160;
inline constexpr int kClientHeight = 9135;

// The strip below the results frame, where the credit line moves and the
// clock stands at the right end.
inline constexpr int kStripTop = 8880;
inline constexpr float kCreditStartLeft = 240.0f;
inline constexpr int kClockRightMargin = 120;
inline constexpr int kClockLeftPadding = 60;

// Between a label and the box it names.
inline constexpr int kLabelGap = 30;

}  // namespace tav::form1_measures
