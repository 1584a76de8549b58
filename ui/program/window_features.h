#pragma once

// ui/program: the top of the window floor, where the windows are put
// together as the program opens them. It may include every room of ui/;
// only the program (app/) and the tests of the whole window include it.
//
// Everything the program adds to the calculator's window beyond its own
// controls: the actions of the report boxes' context menu, their shortcuts
// and the windows they open. The program and the tests that use the window
// as a whole attach them through this one call.

namespace tav {

class Form1;

void attachWindowFeatures(Form1& form);

}  // namespace tav
