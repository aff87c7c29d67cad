// The user-interface services in window mode: output for window 0 goes to
// the command window, boxes are the kit's, the busy flag shows the wait
// cursor, the event pump is the kit's, and shell commands start unwaited.
#include "ui/guiui.h"

#include "kernel/error.h"
#include "ui/cmdwin.h"
#include "ui/dialogs/download.h"
#include "ui/helpers.h"
#include "ui/kit/kit.h"
#include "ui/registry.h"
#include "ui/textwin.h"
#include "ui/ui.h"
#include "ui/windows/sio.h"

namespace gui {

namespace {

class GuiFrontEnd : public FrontEnd {
 public:
  void append_command_output(const char* line) override { gui::append_command_output(line ? line : ""); }
  void add_command_history(int mode, const char* line) override { gui::add_command_history(mode, line ? line : ""); }
  void start_window_playback(int mode, const char* file, bool continuous) override {
    gui::start_window_playback(mode, file ? file : "", continuous);
  }

  void open_download_dialog() override { gui::open_download_dialog(); }
  bool download_dialog_open() override { return gui::download_dialog_open(); }
  void close_download_dialog() override { gui::close_download_dialog(); }
  void set_download_progress(const char* text) override { gui::set_download_progress(text ? text : ""); }

  void WriteWnText(int wn, const char* text, int) override { write_text_line(text_window(wn), text, wn == 0); }
  // A prompt stays in the line being written; an empty text ends it.
  void ReadWnLine(int wn, const char* text) override {
    TextWindow& tw = text_window(wn);
    if (text && *text)
      write_text_line(tw, text, wn == 0);
    else if (!tw.buffer.empty())
      write_text_line(tw, "\n", wn == 0);
  }
  // The text-window layout over the character-window layer that draws
  // nothing.
  int InitWindowMode() override { return gui::InitWindowMode(); }
  void FreeWindowMode() override {}

  void post_error(const char* text) override { kit::post_error(text); }
  void post_note(const char* text) override { kit::post_note(text); }
  void post_fatal(const char* text) override { kit::post_fatal(text); }
  bool ask_yes_no(const char* question) override { return kit::post_ask("Yes", "No", question) == 1; }

  void show_busy(bool busy) override { busy ? show_busy_cursor() : show_normal_cursor(); }
  void pump_events() override {
    reap_programs();
    kit::pump_events();
  }
  void store_window_geometry() override {
    for (int slot = 0; slot < kSlots; ++slot) {
      std::string key;
      kit::Window win;
      bool open;
      window_slot_info(slot, &key, &win, &open);
      if (open) save_window_geometry(key.c_str(), kit::win_outer_rect(win));
    }
  }
  // Every window goes (each gets its E_DESTROY); the process ends after.
  void end(int code) override {
    trace("exit: " + std::to_string(code));
    for (kit::Window w : kit::windows())
      if (w != kit::task_window()) kit::win_destroy(w);
  }
  int shell_command(const char* line) override { return exec_program(line ? line : ""); }
  void sio_output(int stream, const char* text) override { sio_window_output(stream, text); }
  bool sio_input(int stream, char* buffer, int length) override { return sio_window_input(stream, buffer, length); }
};

}  // namespace

FrontEnd& gui_front_end() {
  static GuiFrontEnd gui;
  return gui;
}

}  // namespace gui
