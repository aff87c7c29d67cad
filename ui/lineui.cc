// The user-interface services in line mode (-nw): there is no command
// window and no text window, so their output is dropped; the kit's boxes
// go to the terminal.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/ui.h"

int vfWindowMode = 0;

void append_command_output(const char*) {}
void add_command_history(int, const char*) {}

bool download_dialog_open() { return false; }
void close_download_dialog() {}
void set_download_progress(const char*) {}

void WriteWnText(int, const char* text, int) { std::fputs(text, stdout); }
void ReadWnLine(int, const char*) {}
// No window layout can be built until the GUI exists.
int InitWindowMode() { return -1; }
void FreeWindowMode() {}
void SuspendWns() {}
void ResumeWns(int) {}
void RefreshBkgWns() {}
void InvalidateWns(int) {}
void ActivateWn(int) {}

static void ToStderr(const char* text) {
  std::fflush(stdout);
  std::fputs(text, stderr);
  size_t n = std::strlen(text);
  if (n == 0 || text[n - 1] != '\n') std::fputc('\n', stderr);
}

void ui_post_error(const char* text) { ToStderr(text); }
void ui_post_note(const char* text) { ToStderr(text); }

void ui_post_fatal(const char* text) {
  ToStderr(text);
  std::exit(1);
}

bool ui_ask_yes_no(const char* question) {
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
