// What the debugger kernel needs of its user interface: the window-mode
// flag, the command window's output and history, playback, text windows
// and the kit's boxes. In line mode (-nw) the boxes go to the terminal:
// errors and notes to standard error, questions read a line from standard
// input; the command window does not exist and its output is dropped.
#pragma once

#include <string>

// Set while the text windows are bound to the GUI; clear in line mode.
extern int vfWindowMode;

// The command window: output lines and the history of command mode 0
// (debugger) or 1 (emulator). Without a command window both are dropped.
void append_command_output(const char* line);
void add_command_history(int mode, const char* line);

// The download progress dialog.
bool download_dialog_open();
void close_download_dialog();
void set_download_progress(const char* text);

// Window-mode text windows (window 0 is the command window).
void WriteWnText(int wn, const char* text, int refresh);
void ReadWnLine(int wn, const char* text);
int InitWindowMode();
void FreeWindowMode();
void SuspendWns();
void ResumeWns(int flag);
void RefreshBkgWns();
void InvalidateWns(int flag);
void ActivateWn(int wn);

// The kit's boxes. A fatal box ends the program after it is shown.
void ui_post_error(const char* text);
void ui_post_note(const char* text);
[[noreturn]] void ui_post_fatal(const char* text);
// A yes/no question; true for yes. In line mode the question is printed
// and a line is read: only one starting with 'y' or 'Y' is a yes.
bool ui_ask_yes_no(const char* question);
