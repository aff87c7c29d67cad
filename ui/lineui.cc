// The user-interface services in line mode (-nw): there is no command
// window and no text window, so their output is dropped; the kit's boxes
// go to the terminal.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/playback.h"
#include "platform/process.h"
#include "ui/ui.h"

namespace {

void ToStderr(const char* text) {
  std::fflush(stdout);
  std::fputs(text, stderr);
  size_t n = std::strlen(text);
  if (n == 0 || text[n - 1] != '\n') std::fputc('\n', stderr);
}

class LineFrontEnd : public FrontEnd {
 public:
  void append_command_output(const char*) override {}
  void add_command_history(int, const char*) override {}
  void start_window_playback(int, const char* file, bool continuous) override { StartPlayback(file, continuous); }

  void open_download_dialog() override {}
  bool download_dialog_open() override { return false; }
  void close_download_dialog() override {}
  void set_download_progress(const char*) override {}

  void WriteWnText(int, const char* text, int) override { std::fputs(text, stdout); }
  void ReadWnLine(int, const char*) override {}
  // No window layout is built in line mode.
  int InitWindowMode() override { return -1; }
  void FreeWindowMode() override {}

  void post_error(const char* text) override { ToStderr(text); }
  void post_note(const char* text) override { ToStderr(text); }
  void post_fatal(const char* text) override {
    ToStderr(text);
    std::exit(1);
  }

  bool ask_yes_no(const char* question) override {
    std::fputs(question, stdout);
    std::fflush(stdout);
    char answer[256];
    if (!std::fgets(answer, sizeof answer, stdin)) {
      std::fputc('\n', stdout);
      return false;
    }
    // The rest of an overlong answer is not a command.
    if (!std::strchr(answer, '\n')) {
      int c;
      while ((c = std::fgetc(stdin)) != EOF && c != '\n') {
      }
    }
    return answer[0] == 'y' || answer[0] == 'Y';
  }

  void show_busy(bool) override {}
  void pump_events() override {}
  void store_window_geometry() override {}
  void end(int) override {}
  int shell_command(const char* line) override { return platform::run_shell(line ? line : ""); }
};

}  // namespace

FrontEnd& line_front_end() {
  static LineFrontEnd line;
  return line;
}
