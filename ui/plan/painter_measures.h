#pragma once

// What the drawings' painters (plan, profile, cross-section) take alike
// from the toolkit: a face measured on the device it is drawn on, and a
// point of a frame as the painter takes it, a label written in its box.

#include <QPointF>

#include "plan_frame.h"
#include "screen_geometry.h"

class QFont;
class QPainter;
class QString;
class QPaintDevice;

namespace tav {

// `font` as the frame layout measures labels with it: widths and line
// height on `device`, so that labels laid out fit where they are drawn.
[[nodiscard]] plan::LabelFont measuredFont(const QFont& font, const QPaintDevice* device);

[[nodiscard]] inline QPointF qt(plan::ScreenPoint p) { return {p.x, p.y}; }

// `text` centred in `box`, turned along the box's axis.
void drawTextInBox(QPainter& painter, const plan::OrientedBox& box, const QString& text);

}  // namespace tav
