// Bringing the debugger up and down: the command-line switches and the
// settings they become, the defaults and limits of the settings, the
// debugger's initialisation, the lazy set-up of the target, the automatic
// load of the application, the program-load command, the event pump, the
// interrupt handler and the exit sequence.
#pragma once

// The interrupt handler between runs: abandons the running command.
[[noreturn]] void OnInterrupt(int signal);

// Busy-waits that many seconds of the run-time clock ("Yp").
void Delay(int seconds);
