/*
 * Shows the stack trace and the monitored data as two list windows that share all their code, each
 * described by one static record. The kernel prints its text into a text window, and the collected
 * lines become the rows of the list. This happens when a window is created and again after a
 * command, so the rows follow the program's state. A double click goes the other way and turns a
 * row into a debugger command. The handle in the record tells whether the window is open and is
 * kept by the create and destroy events.
 */
#include "ui/windows/listwin.h"

#include <algorithm>
#include <string>

#include "kernel/error.h"
#include "kernel/executor.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "program/frames.h"
#include "program/monitors.h"
#include "program/process.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

constexpr int kList = 1;
constexpr int kStackText = 9, kDataText = 7;  // the composite's stack and data parts
constexpr int kMonitorData = 142;

// A zero handle means the window is closed. The records are static, so event handlers can keep a
// reference to them.
struct ListWindow {
  int resource;
  int text_window;
  const char* key;
  const char* name;
  kit::Window win = kit::kNoWindow;
};

ListWindow stack_window{W_STACK, kStackText, "window_stack", "W_STACK"};
ListWindow data_window{W_DATA, kDataText, "window_data", "W_DATA"};

// The list's top-left corner, taken from the first definition made.
bool corner_taken = false;
kit::Point corner;

// The window's text, written by the kernel into its text window while
// output is redirected there; an error ends the text where it happened
// and shows nothing.
std::vector<std::string> window_text(ListWindow& lw) {
  TextWindow& tw = text_window(lw.text_window);
  renew_line_list(tw);
  tw.buffer.clear();
  // The output redirection is global, so the old values are saved and put back below, after a
  // normal end and after a user error alike.
  int was_output = vfWindowOutput, was_wn = vwnOutput, was_suppress = vfBoxSuppress;
  // The busy state is cleared at the end only if it was set here; a caller that was already busy
  // stays so.
  bool busy = GetBusy();
  if (!busy) SetBusy();
  vfWindowOutput = 1;
  vwnOutput = lw.text_window;
  vfBoxSuppress = 1;
  try {
    if (lw.resource == W_STACK) {
      // Without a loaded program nothing is printed and the list is empty.
      if (ProgramLoaded()) StackTrace(false, 0, false);
    } else {
      ShowMonitors();
    }
  } catch (const UserError&) {
  }
  vfWindowOutput = was_output;
  vwnOutput = was_wn;
  vfBoxSuppress = was_suppress;
  if (!busy) ClearBusy();
  std::vector<std::string> lines = tw.lines;
  // A last line that was never ended is still in the buffer and becomes a row of its own: two
  // finished lines and a rest give three rows.
  if (!tw.buffer.empty()) lines.push_back(tw.buffer);
  tw.buffer.clear();
  return lines;
}

void fill(ListWindow& lw) {
  // A closed window is skipped before any kernel output is produced.
  if (lw.win) sync_list_box(lw.win, kList, window_text(lw));
}

ListWindow& of(kit::Window win) { return win == stack_window.win ? stack_window : data_window; }

void on_control(ListWindow& lw, const kit::ControlData& ctl) {
  if (ctl.id != kList) {
    kit::post_error(std::string("Unrecognized control in \"") + lw.name + "\"");
    return;
  }
  if (!ctl.double_click) return;
  kit::Window win = lw.win;
  if (lw.resource == W_STACK) {
    // The row number serves as the stack level, counted from 0: a double click on the third row
    // runs "2 bU".
    int level = kit::list_first_selected(win, kList);
    if (level < 0) {
      kit::post_error("A stack item must be selected first");
      return;
    }
    run_command_line(win, std::to_string(level) + " bU");
  } else {
    invoke(kMonitorData, window_argument(win));
    // The command may have closed the window, so it is touched again only if it still exists.
    if (kit::win_alive(win)) kit::list_select(win, kList, -1, false);
  }
}

void on_create(ListWindow& lw, kit::Window win) {
  // Must come before fill(), which does nothing while the handle is unset.
  lw.win = win;
  register_window(win, lw.resource, lw.text_window, true);
  if (!corner_taken) {
    kit::Rect r = kit::ctl_rect(win, kList);
    corner = {r.left, r.top};
    corner_taken = true;
  }
  // Keeps the size at 1 or more if the setting is zero or negative.
  kit::win_set_font(win, {"fixed", kit::kPlain, std::max(1, GetResInt("desktop_fontsize"))});
  give_control_font(win, kList);
  update_menus(win);
  fill(lw);
}

void handler(kit::Window win, const kit::Event& ev, ListWindow& lw) {
  switch (ev.kind) {
    case kit::E_CREATE: on_create(lw, win); break;
    case kit::E_DESTROY:
      register_window(win, lw.resource, lw.text_window, false);
      renew_line_list(text_window(lw.text_window));
      // From here on refills skip this window, and the next create call opens a new one.
      lw.win = kit::kNoWindow;
      break;
    case kit::E_FOCUS:
      if (ev.focus.active) update_menus(win);
      break;
    // The list keeps its top-left corner and stretches to the window's new right and bottom edges.
    case kit::E_SIZE: kit::ctl_move(win, kList, {corner.y, corner.x, ev.size.height, ev.size.width}); break;
    case kit::E_UPDATE: fill_background(win, ev.rect); break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CHAR:
      if (ev.chr.key == kit::K_F1 || ev.chr.key == kit::K_HELP) show_help(lw.resource);
      break;
    case kit::E_HELP: show_help(lw.resource); break;
    case kit::E_COMMAND: do_MB_COMMAND(win, ev.cmd.tag, ev.cmd.shift, ev.cmd.control); break;
    case kit::E_CONTROL: on_control(of(win), ev.ctl); break;
    case kit::E_TIMER: animate_tick(win, ev.timer_id); break;
    default: break;
  }
}

long create(ListWindow& lw) {
  // Each record has at most one window; asking again gives the handle of the open one.
  if (lw.win) return static_cast<long>(lw.win);
  kit::Window win = kit::win_create_res(lw.resource, kit::task_window(),
                                        [&lw](kit::Window w, const kit::Event& ev) { handler(w, ev, lw); });
  kit::Rect r;
  // The saved place is used only if one could be loaded; otherwise the window stays where the
  // resource put it.
  if (win && kit::win_alive(win) && load_window_geometry(lw.key, r) == 0) kit::win_move(win, r);
  return static_cast<long>(win);
}

}  // namespace

long stack_window_create(void*) { return create(stack_window); }
long data_window_create(void*) { return create(data_window); }

void list_windows_after_command() {
  fill(stack_window);
  fill(data_window);
}

}  // namespace gui
