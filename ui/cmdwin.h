// The command window (W_NCOMMAND, 513): the input field where command lines
// are typed, the output view, the history, and the sequence that runs
// playback files and chosen history lines one after another on a 100 ms
// timer. Its first tick runs the start-up automation. Closing it ends the
// debugger.
#pragma once

#include <string>

#include "ui/kit/kit.h"

namespace gui {

// Controls of window 513.
enum : int {
  kCmdOutput = 1, kCmdEmuOutput = 2, kCmdHistory = 3, kCmdScroll = 4, kCmdInput = 5, kCmdExecute = 6,
  kCmdHalt = 7,
};

// invoke(513, …): creates the window at its stored geometry.
long command_window_create(void* argument);
kit::Window command_window();

// One output line at the end of the current view; the oldest goes first
// when the view holds its limit. 0 without a command window.
int append_command_output(const std::string& line);
// Adds a line to the history of mode 0 (debugger) or 1 (emulator).
void add_command_history(int mode, const std::string& line);
// '<' and '<<': plays the file in the window (the kernel's playback stack
// holds it, so files nest as in line mode).
void start_window_playback(int mode, const char* file, bool continuous);
// 0 debugger ("Command : Pervane"), 1 emulator ("Command : Emulator").
void SetCmdMode(int mode);
// Halt: a continuous playback goes single step; anything else ends.
void stop_command_sequence();

// For the menus: a sequence runs, a file plays, and the cached state.
bool command_sequence_running();
bool command_playing_file();
// The cached Loaded, busy and Cursor of the last update_menus; false when
// they are the same as before (nothing to do).
bool command_menu_state_changed(bool loaded, bool busy, bool cursor, bool playing);

}  // namespace gui
