// The line-mode front end (-nw): the start-up automation that the command
// window runs in the GUI, then the command loop on standard input (with a
// prompt when it is a terminal) and the playback files it starts. End of
// input ends the debugger as 'q' does.
#pragma once

// Loads the application, the macro file and the start-up playback as the
// settings ask, in that order.
void RunStartupAutomation();
// Reads and runs command lines until 'q' or the end of input.
void RunCommandLoop();
