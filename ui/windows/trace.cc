/*
 * Keeps a text view filled with the execution trace, from the start when another level is chosen
 * and by appending after a command that ran. Both paths capture the output of trace_lines through
 * trace_text and hand the lines to append_trace_text, which trims the view and scrolls to its end.
 * The static tr holds the one window and its shown level; creation sets it before the first fill,
 * and destruction resets it so that a new window can be opened.
 */
#include "ui/windows/trace.h"

#include <algorithm>

#include "kernel/error.h"
#include "kernel/executor.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "program/ctrace.h"
#include "sim/ee.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

constexpr int kView = 1;
constexpr int kTraceText = 10;

struct TraceWindow {
  kit::Window win = kit::kNoWindow;
  int shown = 0;  // the level shown, 0 before any
};

TraceWindow tr;

const char* title_of(int mode) {
  switch (mode) {
    case kCtraceHll: return "Trace HLL";
    case kCtraceAsm: return "Trace ASM";
    case kCtraceRaw: return "Trace RAW";
  }
  return "";
}

// The display's output, written into the trace's text window while
// output is redirected there; an error ends it and shows nothing more.
std::vector<std::string> trace_text(int mode) {
  TextWindow& tw = text_window(kTraceText);
  renew_line_list(tw);
  tw.buffer.clear();
  // The redirection is global, so the previous values are kept and put back after the catch, on
  // success and on a UserError alike.
  int was_output = vfWindowOutput, was_wn = vwnOutput;
  vfWindowOutput = 1;
  vwnOutput = kTraceText;
  try {
    trace_lines(mode);
  } catch (const UserError&) {
  }
  vfWindowOutput = was_output;
  vwnOutput = was_wn;
  std::vector<std::string> lines = std::move(tw.lines);
  // Text still in the buffer is a last line without its newline; it would be lost if only the
  // finished lines were returned.
  if (!tw.buffer.empty()) lines.push_back(tw.buffer);
  renew_line_list(tw);
  tw.buffer.clear();
  return lines;
}

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: {
      tr.win = win;
      // Level 0 makes the show_trace call below see a requested level as new and fill the view.
      tr.shown = 0;
      register_window(win, W_TRACE, kView, true);
      kit::Font font{"fixed", kit::kPlain, std::max(1, GetResInt("desktop_fontsize"))};
      kit::win_set_font(win, font);
      kit::ctl_set_font(win, kView, font);
      kit::tx_set_scroll_callback(win, kView,
                                  [](kit::Window w, int id, bool, bool) { sync_view_scroll_bar(w, id, kit::kVScroll); });
      show_trace(win);
      break;
    }
    case kit::E_DESTROY:
      register_window(win, W_TRACE, kView, false);
      tr = {};
      break;
    case kit::E_FOCUS:
      if (ev.focus.active) update_menus(win);
      break;
    case kit::E_SIZE: {
      kit::ctl_move(win, kView, {0, 0, ev.size.height, ev.size.width});
      kit::tx_set_margin(win, kView, 0);
      sync_view_scroll_bar(win, kView, kit::kVScroll);
      break;
    }
    case kit::E_UPDATE: fill_background(win, ev.rect); break;
    case kit::E_CLOSE:
      if (GetBusy()) kit::beep();
      else kit::win_destroy(win);
      break;
    case kit::E_CHAR:
      if (ev.chr.key == kit::K_F1 || ev.chr.key == kit::K_HELP) show_help(W_TRACE);
      break;
    case kit::E_HELP: show_help(W_TRACE); break;
    case kit::E_VSCROLL: scroll_view(win, kView, ev.scroll); break;
    case kit::E_COMMAND: do_MB_COMMAND(win, ev.cmd.tag, ev.cmd.shift, ev.cmd.control); break;
    case kit::E_TIMER: animate_tick(win, ev.timer_id); break;
    default: break;
  }
}

}  // namespace

long trace_window_create(void*) {
  // A second request returns the open window instead of creating another.
  if (tr.win) return static_cast<long>(tr.win);
  kit::Window win = kit::win_create_res(W_TRACE, kit::task_window(), handler);
  kit::Rect r;
  if (win && kit::win_alive(win) && load_window_geometry("window_trace", r) == 0) kit::win_move(win, r);
  return static_cast<long>(win);
}

void show_trace(kit::Window win) {
  int requested = requested_trace_view();
  if (win != tr.win || requested == tr.shown) return;
  // Checked before tr.shown changes, so a refused level still counts as not shown and a later call
  // can show it.
  if (GetBusy()) {
    kit::beep();
    return;
  }
  SetBusy();
  update_menus(win);
  tr.shown = requested;
  kit::tx_suspend(win, kView);
  kit::tx_clear(win, kView);
  kit::win_set_title(win, title_of(requested));
  // The rewind makes the new level start at the beginning of the trace. trace_window_after_command
  // leaves it out and so gets just the entries added since.
  ee_trace_rewind();
  append_trace_text(win, kView, trace_text(requested));
  ClearBusy();
  update_menus(win);
}

void trace_window_after_command(bool ran) {
  if (!ran || !tr.win || !tr.shown) return;
  // append_trace_text ends with the matching tx_resume, so the view is redrawn once, after
  // trimming and scrolling.
  kit::tx_suspend(tr.win, kView);
  append_trace_text(tr.win, kView, trace_text(tr.shown));
}

void trace_lines(int mode) {
  const char* heading = nullptr;
  long count = ee_trace_window_range(mode, GetResInt("init_ctrace_max"), &heading);
  if (heading) CmdPrintf("%s", heading);
  SetCtraceMode(count, mode);
  ShowCtrace(0);
}

void append_trace_text(kit::Window win, int view, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) kit::tx_append(win, view, line);
  int max = std::max(1, GetResInt("init_trace_out_max"));
  // With a maximum of 500 and 520 lines in the view, the oldest 20 are removed. The maximum is at
  // least 1, whatever the setting holds.
  if (int extra = kit::tx_count(win, view) - max; extra > 0) kit::tx_remove_first(win, view, extra);
  scroll_text_to_end(win, view);
  kit::tx_resume(win, view);
}

}  // namespace gui
