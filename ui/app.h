// The debugger as a GUI application: the entry that starts the kit with
// the task window "Pervane MCS251", whose creation starts the kernel, shows
// the About box and opens the command window; the exit confirmation.
#pragma once

namespace gui {

// Starts the GUI; returns the exit status when the application ends.
// Without a display: "Cannot open a window: no display; use the -nw (no
// window) option for line mode" on standard error and status 2.
int gui_main(int argc, char** argv);
// True when a display can be reached (DISPLAY, WAYLAND_DISPLAY or a
// QT_QPA_PLATFORM that needs none).
bool display_available();

// Asks, while a command line runs, whether to exit; then the exit-time
// saving. True means the exit goes on.
bool confirm_exit();

}  // namespace gui
