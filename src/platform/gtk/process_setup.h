// The Linux program's process set-up and its end: what stands in for
// Windows' OLE initialisation and for the program folder as the current
// directory, the session bus GTK would otherwise start, and the wait for
// WebKit's child processes at exit.
#pragma once

namespace tarnwick::gtk {

// Makes the folder that holds the program file the current directory.
void ChangeToProgramFolder();

// Without a session bus no accessibility service can be reached; GTK would
// otherwise start a bus of its own for it, which outlives the program. So
// accessibility is turned off then (unless the environment already says).
void KeepAccessibilityOffWithoutSessionBus();

// WebKit's processes write what the page stored last (cookies, local
// storage) as they end, after the view is gone. Runs the main context until
// no child process is left, or for a few seconds at most.
void WaitForChildProcesses();

}  // namespace tarnwick::gtk
