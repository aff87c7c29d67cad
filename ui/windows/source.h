// W_SOURCE, the source window (503): the program at the viewing position
// in one of three views, "Source" (the lines of one file), "Intermixed"
// (disassembly with the source lines of the code) and "Assembly". It marks
// the execution position and the breakpoints in the desktop colours, keeps
// a cursor line that is the program's viewing position, selects text with
// the mouse and has a bar of twelve buttons above the text. Every action
// is a command line run through run_command_line, or a dialog opened
// through invoke. There is one source window at a time.
#pragma once

#include <cstdint>
#include <string>

#include "ui/kit/kit.h"

namespace gui {

enum SourceView : int { kViewSource = 0, kViewIntermixed = 1, kViewAssembly = 2 };

// invoke(503): the window (the argument, the opener, is not used).
long source_window_create(void* argument);
kit::Window source_window();

// Menu items 1247, 1248, 1249 ask for the Source, Intermixed or Assembly
// view; switch_source_view makes the asked view the shown one.
void request_source_view(int item);
int requested_view();
int shown_view();
void switch_source_view();

// Shows a program position (line -1: none). A forced show never switches
// the view automatically.
void show_source_position(long line, std::uint32_t addr, bool forced);
// After every command line: the execution mark and breakpoint marks are
// drawn again, and a position that changed (a stop, a new current line)
// is shown.
void source_after_command();

// The window is open and has a cursor line (Source) or cursor address.
bool source_cursor_valid();
void get_source_cursor(long* line, std::uint32_t* addr);
long get_source_file();

// The menu's operations at the cursor: F9, F7 and the breakpoint dialog.
void toggle_breakpoint_at_cursor(long file, long line, std::uint32_t addr);
void run_to_cursor(kit::Window from);
void breakpoint_dialog_at_cursor(kit::Window from);
// invoke's entries for the commands 1253, 1195, 1005 and 1011 (edit
// source: nothing to do).
long source_toggle_command(void* argument);
long source_run_to_cursor_command(void* argument);
long source_breakpoint_dialog_command(void* argument);
long source_edit_command(void* argument);

// The selected text (at most 257 characters), empty without a selection.
std::string source_selection();

// For the GUI's tests: the client point of a row (a line in the Source
// view, a row of the list in the others) and column (0-based over the
// line), the middle of a button of the bar, and the cursor as "LINE
// ADDRESS" ("---" for no line, the address as SzFAddr prints it).
kit::Point source_cell_point(long row, int col);
kit::Point source_button_point(int id);
std::string source_cursor_text();
int source_row_count();  // rows of the disassembly list

// A source line as the window shows it: tabs to the next multiple of 8
// columns, carriage return, form feed and newline as blanks, BEL dropped,
// at most 256 characters.
std::string expand_source_line(const std::string& line);

// What a selection may hold to be put into a command line: no ';', '{',
// '}' or '"'.
bool selection_is_expression(const std::string& text);

// The request record of the breakpoint dialogs, and the command line that
// its fields make after OK.
struct BreakDialogRecord {
  kit::Window win = kit::kNoWindow;
  bool existing = false;  // a breakpoint was at the address
  long existing_index = -1;
  std::string first, second;  // the dialog's two texts (data breakpoints)
  std::uint32_t addr = 0;     // code breakpoints
  int count = 1, reset = 1;
  std::string list;  // command list, empty when none
  bool data = false;
  int access = 0;  // 0 read, 2 write, 4 both
  bool is_new = true;
  int one = 1;
  bool ok = false;
};
// new_index is the index a new breakpoint gets; the count's "bc" is
// added only when the index is below break_max.
std::string breakpoint_dialog_command(const BreakDialogRecord& r, long new_index, int break_max);

}  // namespace gui
