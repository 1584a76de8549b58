#pragma once

// The yardstick for the window's start: a plain QWidget holding the same
// controls as Form1 (frames, labels, boxes, options, buttons, report boxes,
// two timers) with the same texts and geometry, and nothing else: no colours,
// no faces, no style sheet, no event filters, no calculator behind it.

class QWidget;

namespace tav::bench {

QWidget* makeBareWindow();

}  // namespace tav::bench
