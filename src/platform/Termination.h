#pragma once

// The signals that end the program from outside (SIGTERM at a logout or shutdown, SIGHUP
// when the terminal goes, SIGINT): caught, so that the frame loop can close the window
// the ordinary way and whoever holds unsaved work can keep it first.
namespace platform
{
// Installs the handlers (again, over any installed since): at the window's start, and by
// the editor. Safe to call more than once. A second signal ends the program at once. Runs with neither
// (fuzzing, tools) keep the signals' usual effect.
void CatchTermination();
// A terminating signal arrived since the start (or the last reset).
bool TerminationRequested();
// True once for each run of arrivals: the event pump then closes the window the
// ordinary way.
bool TakeNewTermination();
// Tests: forget that one arrived.
void ResetTermination();
} // namespace platform
