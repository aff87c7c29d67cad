// Line editing and history for the line-mode debugger at a terminal,
// through libedit: the arrow keys, Ctrl+R and the rest of its bindings
// (~/.editrc, section "tarnwin"), and a history kept in a file between runs.
#pragma once

#include <string>

namespace platform {

// Starts editing on standard input: reads the history file when there is
// one and keeps at most `max` lines of history.
void start_line_editing(const std::string& history_file, int max);
bool line_editing_active();
// One line typed at the prompt, newline removed; false at end of input. An
// interrupt (Ctrl+C) while a line is typed drops it and prompts afresh.
bool read_edited_line(const char* prompt, std::string& line);
// Writes the history file and ends editing.
void end_line_editing();

}  // namespace platform
