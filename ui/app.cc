/*
 * Runs the debugger as a Qt application. gui_main checks for a display, keeps the arguments in
 * file-level variables and hands the kit a configuration with task_handler, which then receives
 * the task window's events. The kernel starts on that window's create event, not in gui_main.
 * Until then a fatal message from the kit ends the program with the no-display text and status 2;
 * afterwards it is printed and the status is 1.
 */
#include "ui/app.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "kernel/error.h"
#include "kernel/executor.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "sim/ee.h"
#include "ui/guiui.h"
#include "ui/helpers.h"
#include "ui/kit/kit.h"
#include "ui/registry.h"
#include "ui/res/res.h"

namespace gui {

namespace {

constexpr const char* kNoDisplay = "Cannot open a window: no display; use the -nw (no window) option for line mode";

// Qt keeps the count it was given, and takes its own arguments out.
int app_argc = 0;
// Shared with start_up, which runs from an event and so cannot be passed the arguments.
char** app_argv = nullptr;

// Ignores its parameter, which is there only to fit the kit's fatal path. _exit runs no exit
// handlers or static destructors.
[[noreturn]] void no_display(const char*) {
  std::fprintf(stderr, "%s\n", kNoDisplay);
  std::fflush(stderr);
  _exit(2);
}

[[noreturn]] void fatal_exit(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  _exit(1);
}

void start_up(kit::Window task) {
  // Qt is up: its fatal messages are fatal errors from now on.
  kit::set_fatal_path(fatal_exit);
  // Empty arguments are dropped; the rest keep their order.
  int n = 0;
  // Compacts in place and keeps the program name even when it is empty: {"prog", "", "-x"} becomes
  // {"prog", "-x"} with a count of 2.
  for (int i = 0; i < app_argc; ++i)
    if (app_argv[i] && (i == 0 || app_argv[i][0])) app_argv[n++] = app_argv[i];
  app_argv[n] = nullptr;
  app_argc = n;
  InitDebugger(app_argc, app_argv);
  PlaySnd("snd_pvn_start");
  invoke(D_VL_ABOUT, window_argument(task));
  invoke(W_NCOMMAND, nullptr);
}

void task_handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: start_up(win); break;
    case kit::E_UPDATE: fill_background(win, ev.rect); break;
    case kit::E_CLOSE:
      if (confirm_exit()) ExitDebugger(0);
      break;
    case kit::E_COMMAND: do_MB_COMMAND(win, ev.cmd.tag, ev.cmd.shift, ev.cmd.control); break;
    case kit::E_HELP: show_help(help_context_of(win)); break;
    case kit::E_TIMER: animate_tick(win, ev.timer_id); break;
    // A query only asks for leave to quit; the event without query ends the debugger with no
    // further question.
    case kit::E_QUIT:
      if (!ev.query)
        ExitDebugger(0);
      else if (confirm_exit())
        kit::app_allow_quit();
      break;
    default: break;
  }
}

}  // namespace

// An empty variable counts as unset. A platform such as "offscreen" needs no display and returns
// at once, while "xcb" and "wayland-egl" still depend on the two display variables.
bool display_available() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0 && std::strncmp(platform, "wayland", 7) != 0)
    return true;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// An idle kernel skips the question. Declining it returns before SaveOnExit, so nothing is saved,
// and a zero from SaveOnExit also cancels the exit.
bool confirm_exit() {
  if (GetBusy() &&
      kit::post_ask("Cancel", "Exit",
                    "Busy executing a Pervane command (target probably still running). Do you really want to exit?") != 2)
    return false;
  return SaveOnExit(GetResBool("desktop_options_save")) != 0;
}

int gui_main(int argc, char** argv) {
  if (!display_available()) no_display(nullptr);
  // The program's full path is the first argument.
  static char self[PATH_MAX];
  // readlink adds no terminator, so one byte is kept back for it. On failure argv[0] stays as
  // given.
  ssize_t len = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (len > 0) {
    self[len] = '\0';
    argv[0] = self;
  }
  app_argc = argc;
  app_argv = argv;
  set_front_end(gui_front_end());
  kit::add_resources(res::debugger_table());
  const char* program = nullptr;
  const char* title = nullptr;
  ee_product_names(&program, &title, nullptr, nullptr);
  kit::AppConfig config;
  config.app_name = program;
  config.title = title;
  config.menu_bar = kMenuBar;
  config.accel_table = kAccelTable;
  config.help_command = kHelpCommand;
  kit::set_fatal_path(no_display);
  return kit::app_create(app_argc, app_argv, config, task_handler);
}

}  // namespace gui
