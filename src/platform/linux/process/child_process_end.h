// The end of WebKit's child processes (web, network) at the program's exit.
//
// WebKit's processes write what the page stored last (cookies, local
// storage) as they end, after the view is gone, so the program waits for
// them, for a grace at most. One that has not ended by then (hung, or
// stopped by a debugger or a frozen container) would outlive the program
// under init, stopped for good: it is killed, SIGKILL ending a stopped
// process too, and reaped, so that nothing of the program is left
// running.
//
// The waits are the main loop's: each child is watched through a pidfd,
// which becomes readable when the child ends, and a timeout source keeps
// the time limit; nothing sleeps or polls.
#pragma once

namespace tarnwick::gtk {

// Runs the main context until every child process of this one has ended,
// ending those left after the grace.
void EndChildProcesses();

}  // namespace tarnwick::gtk
