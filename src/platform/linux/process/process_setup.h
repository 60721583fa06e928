// The Linux program's process set-up and its end: what stands in for
// Windows' OLE initialisation and for the program folder as the current
// directory, accessibility, and the wait for
// WebKit's child processes at exit.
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

// WebKit's processes write what the page stored last (cookies, local
// storage) as they end, after the view is gone. Runs the main context until
// no child process is left, or for a few seconds at most.
void WaitForChildProcesses();

}  // namespace tarnwick::gtk
