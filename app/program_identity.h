#pragma once

// The names the program is known by to the toolkit: its application and
// organisation names and domain, under which its settings are kept
// (~/.config/tavrelov/tavrelov.conf on Linux), in place of the toolkit's
// "Unknown Organization". Settings kept there before are brought over once.

namespace tav {

// Call once, after the application object is made and before any setting
// is read.
void setProgramIdentity();

}  // namespace tav
