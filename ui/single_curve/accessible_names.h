#pragma once

// Names for screen readers that tell the window's controls apart where their
// visible captions repeat or say less than the control does: the two
// chainage and coordinate pairs, the two report boxes of one frame, the
// buttons whose captions are spaced out. The captions on the screen stay as
// they are.

class QWidget;

namespace tav {

// Gives each named control of `form` its name for assistive technology.
void nameControlsForScreenReaders(QWidget& form);

}  // namespace tav
