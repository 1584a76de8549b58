#pragma once

// The single-curve window's look: its green with dark writing under a light
// or a dark theme, the system's colours kept in its boxes and buttons, the
// frames with their captions on the top edge, and its two faces.

class QFont;
class QPalette;
class QStyle;
class QWidget;

namespace tav {

// The green of the window with dark writing on it, the same under a light or
// a dark theme; every other colour is the application's.
[[nodiscard]] QPalette greenPalette(const QWidget& form);

// The text boxes and buttons keep the system's colours under the window's
// green: each colour of their palette is set back to the application's, so
// none is taken from the window.
void keepSystemColours(QWidget& widget);

// The frames' look, one for all frames of all windows, made with the first
// and ended with the application.
[[nodiscard]] QStyle* frameStyle();

// The window's face: the system's user-interface face where it writes Chinese
// in a plain Hei style, else the common one of this kind; its figures are
// narrow enough for the longest coordinates to show whole in their boxes.
[[nodiscard]] QFont windowFont();

// The buttons ask for the designed calligraphic face; where it is missing a
// Kai face of the same spirit stands in before the default.
[[nodiscard]] QFont buttonFont();

}  // namespace tav
