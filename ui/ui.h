// What the debugger kernel needs of its user interface: the window-mode
// flag, the command window's output, history and playback, text windows,
// the kit's boxes, the busy cursor, the event pump, window geometry, the
// end of the application and the start of programs. The front end that
// main chooses serves them: line mode (-nw, the default) or the GUI. In
// line mode the boxes go to the terminal: errors and notes to standard
// error, questions read a line from standard input; the command window
// does not exist and its output is dropped.
#pragma once

#include <string>

// Set while the text windows are bound to the GUI; clear in line mode.
extern int vfWindowMode;

// The command window: output lines and the history of command mode 0
// (debugger) or 1 (emulator). Without a command window both are dropped.
void append_command_output(const char* line);
void add_command_history(int mode, const char* line);
// The playback commands '<' (continuous) and '<<' in window mode: the
// command window plays the file from the kernel's playback stack.
void start_window_playback(int mode, const char* file, bool continuous);

// The download progress dialog (window mode only).
void open_download_dialog();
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

// The wait cursor while a command line runs (busy), the arrow after.
void ui_show_busy(bool busy);
// Processes the pending events of the user interface (the kernel's event
// pump calls it before it hands a pending interrupt on).
void ui_pump_events();
// Stores the geometry of every open window in the settings (exit-time
// saving, before the settings file is written).
void ui_store_window_geometry();
// Ends the user interface as the debugger ends (its windows go).
void ui_end(int code);
// The shell escape: runs the command line and gives its status. Line mode
// waits for it; the GUI starts it and goes on.
int ui_shell_command(const char* line);

// A screen stream of the simulated I/O in window mode: its output (lines
// end in '\n'; a last line without one stays open for the next text) and
// one line of input for it, at most length - 1 characters; false when
// none was given.
void ui_sio_output(int stream, const char* text);
bool ui_sio_input(int stream, char* buffer, int length);

// The front end behind the calls above.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void append_command_output(const char* line) = 0;
  virtual void add_command_history(int mode, const char* line) = 0;
  virtual void start_window_playback(int mode, const char* file, bool continuous) = 0;
  virtual void open_download_dialog() = 0;
  virtual bool download_dialog_open() = 0;
  virtual void close_download_dialog() = 0;
  virtual void set_download_progress(const char* text) = 0;
  virtual void WriteWnText(int wn, const char* text, int refresh) = 0;
  virtual void ReadWnLine(int wn, const char* text) = 0;
  virtual int InitWindowMode() = 0;
  virtual void FreeWindowMode() = 0;
  virtual void post_error(const char* text) = 0;
  virtual void post_note(const char* text) = 0;
  [[noreturn]] virtual void post_fatal(const char* text) = 0;
  virtual bool ask_yes_no(const char* question) = 0;
  virtual void show_busy(bool busy) = 0;
  virtual void pump_events() = 0;
  virtual void store_window_geometry() = 0;
  virtual void end(int code) = 0;
  virtual int shell_command(const char* line) = 0;
  // Screen streams outside window mode are served by the simulator itself.
  virtual void sio_output(int stream, const char* text) {}
  virtual bool sio_input(int stream, char* buffer, int length) { return false; }
};

// Line mode's front end, and the one in use (line mode until set).
FrontEnd& line_front_end();
void set_front_end(FrontEnd& front_end);
