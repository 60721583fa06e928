// The Linux program's process set-up and its end: what stands in for
// Windows' OLE initialisation and for the program folder as the current
// directory, and accessibility. The end of WebKit's child processes at exit
// is child_process_end.h's.
#pragma once

#include <string>

namespace tarnwick::gtk {

// The folder that holds the program file ("" when it cannot be read).
std::string ProgramFolder();

// Makes the folder that holds the program file the current directory.
void ChangeToProgramFolder();

// A game draws its own interface on a canvas, which accessibility tools
// cannot read; GTK and WebKit would still connect to the accessibility bus
// (or, without a session bus, start one that outlives the program) and
// mirror the page for it. So accessibility is off, unless the environment
// already says.
void KeepAccessibilityOff();

}  // namespace tarnwick::gtk
