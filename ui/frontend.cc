// The kernel's calls into its user interface, handed to the front end that
// main chose (line mode unless it set another).
#include "ui/ui.h"

#include <cstdlib>

int vfWindowMode = 0;

namespace {
FrontEnd* front = nullptr;
FrontEnd& fe() { return front ? *front : line_front_end(); }
}  // namespace

void set_front_end(FrontEnd& front_end) { front = &front_end; }

void append_command_output(const char* line) { fe().append_command_output(line); }
void add_command_history(int mode, const char* line) { fe().add_command_history(mode, line); }
void start_window_playback(int mode, const char* file, bool continuous) {
  fe().start_window_playback(mode, file, continuous);
}

void open_download_dialog() { fe().open_download_dialog(); }
bool download_dialog_open() { return fe().download_dialog_open(); }
void close_download_dialog() { fe().close_download_dialog(); }
void set_download_progress(const char* text) { fe().set_download_progress(text); }

void WriteWnText(int wn, const char* text, int refresh) { fe().WriteWnText(wn, text, refresh); }
void ReadWnLine(int wn, const char* text) { fe().ReadWnLine(wn, text); }
int InitWindowMode() { return fe().InitWindowMode(); }
void FreeWindowMode() { fe().FreeWindowMode(); }
// The text windows beyond the command window belong to the text-window
// mode, which neither front end has yet.
void SuspendWns() {}
void ResumeWns(int) {}
void RefreshBkgWns() {}
void InvalidateWns(int) {}
void ActivateWn(int) {}

void ui_post_error(const char* text) { fe().post_error(text); }
void ui_post_note(const char* text) { fe().post_note(text); }
void ui_post_fatal(const char* text) {
  fe().post_fatal(text);
  std::abort();  // a front end's fatal box does not return
}
bool ui_ask_yes_no(const char* question) { return fe().ask_yes_no(question); }

void ui_show_busy(bool busy) { fe().show_busy(busy); }
void ui_pump_events() { fe().pump_events(); }
void ui_store_window_geometry() { fe().store_window_geometry(); }
void ui_end(int code) { fe().end(code); }
int ui_shell_command(const char* line) { return fe().shell_command(line); }
void ui_sio_output(int stream, const char* text) { fe().sio_output(stream, text ? text : ""); }
bool ui_sio_input(int stream, char* buffer, int length) { return fe().sio_input(stream, buffer, length); }
