#include "platform/lineedit.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <editline/readline.h>

#include "platform/signals.h"

namespace platform {

namespace {

bool active = false;
bool interrupted = false;
std::string history_path;

// libedit's input: one byte at a time, waiting in poll so that an interrupt
// noted by the debugger's handler (which restarts reads) ends the wait. An
// interrupt ends the line as end of input would; read_edited_line tells
// the two apart.
int GetChar(std::FILE* in) {
  int fd = fileno(in);
  for (;;) {
    if (take_interrupt()) {
      interrupted = true;
      return EOF;
    }
    struct pollfd p = {fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    unsigned char c;
    ssize_t n = ::read(fd, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return EOF;
  }
}

}  // namespace

void start_line_editing(const std::string& history_file, int max) {
  rl_readline_name = "tarnwin";
  rl_getc_function = GetChar;
  using_history();
  stifle_history(max);
  history_path = history_file;
  read_history(history_path.c_str());
  active = true;
}

bool line_editing_active() { return active; }

bool read_edited_line(const char* prompt, std::string& line) {
  for (;;) {
    interrupted = false;
    std::fflush(stdout);
    char* text = readline(prompt);
    if (interrupted) {
      std::free(text);
      std::fputc('\n', stdout);
      continue;
    }
    if (!text) return false;
    line = text;
    std::free(text);
    if (!line.empty()) add_history(line.c_str());
    return true;
  }
}

void end_line_editing() {
  if (!active) return;
  active = false;
  write_history(history_path.c_str());
}

}  // namespace platform
