#pragma once

// Everything the program adds to the calculator's window beyond its own
// controls: the actions of the report boxes' context menu, their shortcuts
// and the windows they open. The program and the tests that use the window
// as a whole attach them through this one call.

namespace tav {

class Form1;

void attachWindowFeatures(Form1& form);

}  // namespace tav
