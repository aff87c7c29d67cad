// Helpers shared by the debugger's dialogs and desktop windows: the one
// road from a GUI action into the command language (run_command_line),
// help, radio and check groups, text and line conversions, text files,
// window geometry in the settings, cursors, fonts of controls, the scroll
// bar of text views and the writer of text-window lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/kit/kit.h"

namespace gui {

// The longest command line run_command_line hands on: the line reader's.
constexpr int kCommandLineMax = 511;

// Runs one command line under the busy flag with the menus greyed for the
// run and recomputed after it. While a line runs: a beep and 0. A text
// longer than kCommandLineMax: the error box "Command line too long" and
// 0. Otherwise the executor's result (nonzero when the line ran without
// error).
int run_command_line(kit::Window win, const std::string& text);

// The help topic of a resource number in the help viewer: the file
// help_file_name() at the anchor "ctx<number>"; a missing file gives the
// error box "Cannot open help file '%s'".
void show_help(int context);
// pvnstartup_etc_dir (a '/' added when it is not empty and does not end in
// one), the program's name and ".html".
std::string help_file_name();

// Starts a command line through $COMSPEC -c (else /bin/sh -c) without
// waiting: input from /dev/null, output the debugger's. Children that have
// ended are reaped at the next call and at every event pump. 0 when it
// started, -1 when not.
int exec_program(const std::string& line);
void reap_programs();

// Radio groups and check boxes of a window.
void check_radio_group(kit::Window win, int id, const std::vector<int>& group);
int checked_of_group(kit::Window win, const std::vector<int>& group);  // 0: none
void toggle_check_box(kit::Window win, int id);
// The setting becomes the text of the first checked id ("" when none).
void radio_group_to_setting(kit::Window win, const char* name, const std::vector<int>& ids,
                            const std::vector<std::string>& texts);
// The result whose text equals the setting's value, else `fallback`.
int setting_to_choice(const char* name, const std::vector<std::string>& texts, const std::vector<int>& results,
                      int fallback);

// Lines of an edit text: split at each newline (a text ending in one gives
// a last empty line); join puts a newline between lines.
std::vector<std::string> split_lines(const std::string& text);
std::string join_lines(const std::vector<std::string>& lines);

// A working copy of the kernel's macros for the macro dialog.
struct MacroEdit {
  std::string name;
  std::string body;
  std::vector<std::string> lines;
  bool changed = false;
  bool exists = true;
};
std::vector<MacroEdit> copy_macro_list();

// Every character below 32 becomes a blank.
std::string blank_controls(std::string text);
// The name is not empty and names a readable regular file.
bool is_readable_file(const std::string& name);
// The file's lines (each cut at 512 characters, the rest skipped); false
// when it does not open.
bool read_text_lines(const std::string& name, std::vector<std::string>& lines);

// Window geometry in the settings: KEY.top, .left, .bottom, .right.
void save_window_geometry(const char* key, const kit::Rect& rect);
// 0 when all four are numbers; -1 at the first that is not.
int load_window_geometry(const char* key, kit::Rect& rect);

// The wait cursor or the arrow on every open debugger window and on the
// task window.
void show_busy_cursor();
void show_normal_cursor();

// Fills the rectangle with the default brush (a window's E_UPDATE).
void fill_background(kit::Window win, const kit::Rect& rect);

// The window's font goes to its list boxes and other native controls.
void give_control_font(kit::Window win, int id);

// The control's text without leading white space (at most 1024
// characters); "" when nothing remains.
std::string control_text(kit::Window win, int id);

// Text views and the window's vertical scroll bar (the bar is a control id
// or kit::kVScroll).
int view_line_count(kit::Window win, int view);
void sync_view_scroll_bar(kit::Window win, int view, int bar);
void scroll_view(kit::Window win, int view, const kit::ScrollData& scroll);
void scroll_text_to_end(kit::Window win, int view);

// A text window's record (window 0 is the command window): its window and
// view while shown, its lines and the line being written.
struct TextWindow {
  kit::Window win = kit::kNoWindow;
  int view = 0;
  std::vector<std::string> lines;
  std::string buffer;
};
TextWindow& text_window(int wn);
void renew_line_list(TextWindow& tw);

// While capture is on, lines written to the command window are collected.
void begin_output_capture();
std::vector<std::string> end_output_capture();

// Appends text to the record's line; each finished line goes to the
// command window (to_command) or the record's lines. Every third line
// pumps events.
void write_text_line(TextWindow& tw, const std::string& text, bool to_command);

// Makes the list box show the lines with the fewest changes.
void sync_list_box(kit::Window win, int id, const std::vector<std::string>& lines);

// What the GUI does, for its tests: "run: LINE" for every command line
// handed to the kernel, "out: LINE" for every command-window line.
void set_trace(std::function<void(const std::string&)> trace);
void trace(const std::string& line);

}  // namespace gui
