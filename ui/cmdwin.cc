/*
 * Runs command lines one at a time from the input field, fed by typing, by selected history lines
 * or by a playback file. A sequence is a loop through the event queue: schedule() arms a tick,
 * step() runs the line in the field, and advance() loads the next one and decides whether to go on
 * by itself or wait for Execute. All state hangs on cw, which exists from the window's create
 * event to its destroy event. A command may close the window, so code that goes on after running
 * one must test cw again.
 */
#include "ui/cmdwin.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "kernel/error.h"
#include "kernel/executor.h"
#include "kernel/playback.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "program/process.h"
#include "sim/ee.h"
#include "ui/app.h"
#include "ui/helpers.h"
#include "ui/linemode.h"
#include "ui/registry.h"

namespace gui {

namespace {

constexpr int kTickMs = 100;

// What each command mode keeps for itself: index 0 is the Pervane mode, index 1 the emulator mode.
// The limit is the number of output lines its view holds.
struct Mode {
  std::vector<std::string> history;
  bool continuous = true, autostart = false;
  std::string file;
  int limit = 64;
};

struct CommandWindow {
  kit::Window win = kit::kNoWindow;
  // The state update_menus last saw (-1: none yet).
  int loaded = -1, busy = -1, cursor = -1, playing_seen = -1;
  int mode = 0;
  // Can be true while running is false: a playback in single step waits for Execute between lines.
  bool playing = false;   // a playback file plays
  bool continuous = true;
  bool running = false;   // a sequence runs tick by tick
  bool first_line = false;
  int startup_timer = 0;  // the first tick's, until it comes
  bool to_emulator = false;  // an emulator line and its answer are written
  int timer = 0;          // the pending one-shot tick, 0 none
  std::vector<std::string> selected;  // the history lines chosen to run
  // The saved value is current as it was when a playback began, so the interrupted history lines
  // can go on after the file ends.
  int current = -1, saved = -1;       // the selected line shown, -1 none
  Mode modes[2];
};

CommandWindow* cw = nullptr;

// Anything below 16, an unset or zero value included, becomes 64: 15 gives 64, 16 stays 16.
int get_limit(const char* key) {
  int n = GetResInt(key);
  return n < 16 ? 64 : n;
}

void set_input(const std::string& text) {
  kit::ctl_set_text(cw->win, kCmdInput, text);
  kit::edit_caret_to(cw->win, kCmdInput, true);
}

int shown_view() { return cw->mode == 1 ? kCmdEmuOutput : kCmdOutput; }

// Clears the selection before selecting the last entry, so only the newest line is highlighted.
void fill_history() {
  const std::vector<std::string>& h = cw->modes[cw->mode].history;
  sync_list_box(cw->win, kCmdHistory, h);
  if (!h.empty()) {
    kit::list_select(cw->win, kCmdHistory, -1, false);
    kit::list_select(cw->win, kCmdHistory, static_cast<int>(h.size()) - 1, true);
  }
}

// Places every control from the client size. At 600 by 400 with a line height of 14, the bottom
// row starts at y 370, the view ends at x 422, the scroll bar takes 422 to 438, the history 442 to
// 596, and the two buttons 448 to 520 and 524 to 596.
void layout(int width, int height) {
  kit::Window w = cw->win;
  // The minimum keeps the rectangles from turning inside out when the window is made very small.
  width = std::max(width, 200);
  height = std::max(height, 200);
  kit::FontMetrics m = kit::font_metrics(w);
  int line = m.ascent + m.descent + m.leading;
  int row = line + 12, gap = 4, bar = 16, button = 72;
  int history = width / 4;
  int bottom = height - row - gap;
  kit::Rect view{gap, gap, bottom - gap, width - history - bar - 3 * gap};
  kit::ctl_move(w, kCmdOutput, view);
  kit::ctl_move(w, kCmdEmuOutput, view);
  // Both views share one place, so the one not in use is moved 2000 points down and right at its
  // full size.
  if (cw->mode == 0)
    kit::ctl_move(w, kCmdEmuOutput, {view.top + 2000, view.left + 2000, view.bottom + 2000, view.right + 2000});
  else
    kit::ctl_move(w, kCmdOutput, {view.top + 2000, view.left + 2000, view.bottom + 2000, view.right + 2000});
  kit::ctl_move(w, kCmdScroll, {gap, view.right, bottom - gap, view.right + bar});
  kit::ctl_move(w, kCmdHistory, {gap, view.right + bar + gap, bottom - gap, width - gap});
  kit::ctl_move(w, kCmdInput, {bottom, gap, bottom + row, width - 2 * button - 3 * gap});
  kit::ctl_move(w, kCmdExecute, {bottom, width - 2 * button - 2 * gap, bottom + row, width - button - 2 * gap});
  kit::ctl_move(w, kCmdHalt, {bottom, width - button - gap, bottom + row, width - gap});
  sync_view_scroll_bar(w, shown_view(), kCmdScroll);
}

// Continuous running waits one tick between lines. In single step a timer event is posted instead,
// so the line still runs from the event loop and not inside the control's own handler.
void schedule() {
  if (cw->continuous && kTickMs > 0) {
    cw->timer = kit::timer_create(cw->win, kTickMs);
  } else {
    kit::Event ev;
    ev.kind = kit::E_TIMER;
    kit::post_event(cw->win, ev);
  }
}

void start_sequence() {
  cw->running = true;
  schedule();
}

// Also goes back to continuous running, so a single step left over from a playback does not affect
// the next sequence.
void end_sequence() {
  cw->running = false;
  cw->continuous = true;
  cw->selected.clear();
  cw->current = -1;
  set_input("");
}

// The next line into the input field: of the playback, else of the
// selected history lines.
void advance() {
  for (;;) {
    if (cw->playing) {
      // start_window_playback has already put the file's first line in the field; taking another
      // here would skip it.
      if (cw->first_line) {
        // A playback started by the line just run: its first line shows.
        cw->first_line = false;
        cw->running = cw->continuous;
        return;
      }
      char line[512];
      bool continuous = cw->continuous;
      // The mode that comes back with the line is stored only when there was a line.
      if (TakePlaybackLine(line, sizeof line, &continuous)) {
        cw->continuous = continuous;
        set_input(line);
        cw->running = cw->continuous;
        return;
      }
      cw->playing = false;
      // Goes round again to pick up the history lines. If A, B and C were selected and B started
      // the playback, saved is 1, so the next line shown is C at index 2.
      cw->current = cw->saved;
      cw->continuous = true;
      continue;
    }
    if (cw->current >= 0 && cw->current + 1 < static_cast<int>(cw->selected.size())) {
      ++cw->current;
      set_input(cw->selected[static_cast<size_t>(cw->current)]);
      cw->running = cw->continuous;
      return;
    }
    end_sequence();
    return;
  }
}

// Runs the line in the input field and prepares the next. While the kernel is busy it returns at
// once and leaves the timer as it is.
void step() {
  if (GetBusy()) return;
  if (cw->timer) {
    kit::timer_destroy(cw->timer);
    cw->timer = 0;
  }
  kit::Window win = cw->win;
  // Cleared before the line runs, so that advance() finds it set only if this very line started a
  // playback.
  cw->first_line = false;
  // Cuts the text to the 255 characters the field is limited to, as a playback line can hold up to
  // 511.
  std::string text = kit::ctl_text(win, kCmdInput).substr(0, 255);
  if (cw->mode == 1) {
    add_command_history(1, text);
    // Sends both the line and the answer to the emulator's view; append_command_output picks the
    // view by this flag. An empty line is sent here too, while the Pervane mode skips it.
    cw->to_emulator = true;
    append_command_output(text);
    append_command_output(ee_emulator_output());
    cw->to_emulator = false;
  } else if (!text.empty()) {
    run_command_line(win, text);
  }
  if (!cw) return;  // the line ended the debugger's windows
  advance();
  if (cw->running)
    schedule();
  else
    update_menus(win);
}

// Holds the kernel busy during the startup work, so step() runs nothing meanwhile, but only when
// at least one of the three settings asks for it. The work may close the window, hence the test of
// cw after it.
void startup_automation() {
  bool any = GetResBool("load_application_autostart") || GetResBool("macro_autoload") ||
             GetResBool("pvnpback_autostart");
  if (any) {
    SetBusy();
    update_menus(cw->win);
  }
  RunStartupAutomation();
  if (any) {
    ClearBusy();
    if (cw) update_menus(cw->win);
  }
}

void on_control(const kit::ControlData& c) {
  kit::Window win = cw->win;
  switch (c.id) {
    case kCmdOutput: case kCmdEmuOutput: break;
    case kCmdHistory: {
      if (c.action != kit::CtlAction::Select) break;
      cw->selected.clear();
      // Keeps the texts and not the positions, because each line added to the history refills the
      // list.
      for (int i : kit::list_selected(win, kCmdHistory)) cw->selected.push_back(kit::list_text(win, kCmdHistory, i));
      cw->current = cw->selected.empty() ? -1 : 0;
      set_input(cw->selected.empty() ? "" : cw->selected.front());
      if (c.double_click && !cw->selected.empty()) {
        // Only the highlight goes; the selected lines stay in cw and run from the first one on.
        kit::list_select(win, kCmdHistory, -1, false);
        start_sequence();
      }
      break;
    }
    case kCmdScroll:
      if (c.action == kit::CtlAction::Scroll) {
        scroll_view(win, shown_view(), c.scroll);
        sync_view_scroll_bar(win, shown_view(), kCmdScroll);
      }
      break;
    case kCmdInput:
      // Typing a new line drops the chosen history lines, so Execute runs just what was typed.
      // During a playback or in single step the edited line belongs to a sequence, which must
      // stay.
      if (c.action == kit::CtlAction::Text && !cw->playing && cw->continuous) {
        kit::list_select(win, kCmdHistory, -1, false);
        cw->selected.clear();
        cw->current = -1;
      }
      break;
    case kCmdExecute:
      kit::list_select(win, kCmdHistory, -1, false);
      start_sequence();
      break;
    case kCmdHalt: halt(); break;
    default: kit::post_error("Unrecognized control in \"W_NCOMMAND\""); break;
  }
}

void on_create(kit::Window win) {
  cw = new CommandWindow;
  cw->win = win;
  register_window(win, W_NCOMMAND, kCmdOutput, true);
  update_step_mode_marks();
  // Only a wish at this point: without transparency support the mode is put back to 0 before
  // SetCmdMode applies it.
  cw->mode = GetResBool("emustartup_enter_xparen_mode") ? 1 : 0;
  cw->modes[0].continuous = GetResBool("pvnpback_continuous");
  cw->modes[0].autostart = GetResBool("pvnpback_autostart");
  cw->modes[0].file = GetRes("pvnpback_file");
  cw->modes[1].autostart = GetResBool("emupback_autostart");
  cw->modes[1].file = GetRes("emupback_file");
  cw->modes[0].limit = get_limit("init_command_max");
  cw->modes[1].limit = get_limit("init_emul_max");
  kit::Font font{"fixed", kit::kPlain, GetResInt("desktop_fontsize") > 0 ? GetResInt("desktop_fontsize") : 10};
  kit::win_set_font(win, font);
  for (int view : {kCmdOutput, kCmdEmuOutput}) {
    kit::ctl_set_font(win, view, font);
    // The scroll bar serves both views, so only the shown one may move it. The callback takes no
    // captured state and tests cw itself.
    kit::tx_set_scroll_callback(win, view, [](kit::Window w, int id, bool, bool) {
      if (cw && id == shown_view()) sync_view_scroll_bar(w, id, kCmdScroll);
    });
  }
  give_control_font(win, kCmdHistory);
  kit::edit_set_limit(win, kCmdInput, 255);
  if (!ee_has_transparency()) cw->mode = 0;
  SetCmdMode(cw->mode);
  update_menus(win);
  // Startup work waits for the first tick, so the create event is finished before any startup
  // command runs.
  cw->startup_timer = kit::timer_create(win, kTickMs);
}

void handler(kit::Window win, const kit::Event& ev) {
  // Every case below except creation uses cw, so events before it exists or after it is deleted
  // are dropped.
  if (!cw && ev.kind != kit::E_CREATE) return;
  switch (ev.kind) {
    case kit::E_CREATE: on_create(win); break;
    case kit::E_TIMER:
      if (animate_tick(win, ev.timer_id)) break;
      if (cw->startup_timer && ev.timer_id == cw->startup_timer) {
        kit::timer_destroy(cw->startup_timer);
        cw->startup_timer = 0;
        unsigned mask = kit::win_event_mask(win);
        // Timer events stay masked during the startup work, so no tick steps a sequence in the
        // middle of it. The old mask comes back only if the window is still there.
        kit::win_set_event_mask(win, mask & ~kit::event_bit(kit::E_TIMER));
        startup_automation();
        if (cw) kit::win_set_event_mask(win, mask);
      } else if (ev.timer_id == cw->timer || (ev.timer_id == 0 && cw->running)) {
        step();
      }
      break;
    case kit::E_CHAR:
      // Enter goes the same way as the Execute button, whose case looks only at the control's id.
      if (ev.chr.key == kit::K_ENTER) {
        kit::ControlData execute;
        execute.id = kCmdExecute;
        on_control(execute);
      } else if (ev.chr.key == kit::K_F1 || ev.chr.key == kit::K_HELP) {
        show_help(W_NCOMMAND);
      }
      break;
    case kit::E_HELP: show_help(W_NCOMMAND); break;
    case kit::E_CONTROL: on_control(ev.ctl); break;
    case kit::E_SIZE: layout(ev.size.width, ev.size.height); break;
    case kit::E_UPDATE: fill_background(win, ev.rect); break;
    case kit::E_FOCUS:
      if (ev.focus.active) {
        update_menus(win);
        // Selects the text only when idle, so typing replaces the old line but a line about to run
        // is left alone.
        if (!GetBusy() && !cw->running) kit::edit_select_all(win, kCmdInput);
      }
      break;
    // Closing this window ends the whole debugger, after the usual confirmation.
    case kit::E_CLOSE:
      if (confirm_exit()) ExitDebugger(0);
      break;
    case kit::E_DESTROY:
      register_window(win, W_NCOMMAND, 0, false);
      delete cw;
      cw = nullptr;
      break;
    case kit::E_COMMAND: do_MB_COMMAND(win, ev.cmd.tag, ev.cmd.shift, ev.cmd.control); break;
    default: break;
  }
}

}  // namespace

// A second call gives the existing window. The stored geometry is applied only if the new window
// is alive and the load returns 0.
long command_window_create(void*) {
  if (cw) return static_cast<long>(cw->win);
  kit::Window win = kit::win_create_res(W_NCOMMAND, kit::task_window(), handler);
  kit::Rect r;
  if (win && kit::win_alive(win) && load_window_geometry("window_command", r) == 0) kit::win_move(win, r);
  return static_cast<long>(win);
}

kit::Window command_window() { return cw ? cw->win : kit::kNoWindow; }

// The line is traced even when there is no window; the result 0 then says it was not shown.
int append_command_output(const std::string& line) {
  trace("out: " + line);
  if (!cw) return 0;
  int view = cw->to_emulator ? kCmdEmuOutput : kCmdOutput;
  int limit = cw->modes[view == kCmdEmuOutput ? 1 : 0].limit;
  // One line goes for each one added, so a view with a limit of 64 drops its oldest line when the
  // 65th arrives.
  if (kit::tx_count(cw->win, view) >= limit) kit::tx_remove_first(cw->win, view);
  kit::tx_append(cw->win, view, line);
  kit::tx_scroll_to_end(cw->win, view);
  return 1;
}

// Strips one trailing newline, then drops the oldest entries beyond the maximum, which is at least
// 1 so that the new line itself survives. The list is refilled only if the mode is the one shown.
void add_command_history(int mode, const std::string& line) {
  if (!cw) FatalError("Command window is closed");
  std::string text = line;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  Mode& m = cw->modes[mode == 1 ? 1 : 0];
  m.history.push_back(text);
  size_t max = static_cast<size_t>(std::max(GetResInt("init_history_max"), 1));
  while (m.history.size() > max) m.history.erase(m.history.begin());
  if (mode == cw->mode) fill_history();
}

void start_window_playback(int mode, const char* file, bool continuous) {
  if (!cw) FatalError("Command window is closed");
  // The kernel's stack holds the file; its errors are the kernel's.
  StartPlayback(file, continuous);
  // A playback started from within another keeps the first saved position, so the history lines go
  // on from the right place.
  if (!cw->playing) cw->saved = cw->current;
  cw->playing = true;
  cw->continuous = continuous;
  show_window(cw->win, W_NCOMMAND);
  kit::ctl_enable(cw->win, kCmdInput, true);
  kit::ctl_enable(cw->win, kCmdExecute, true);
  cw->modes[mode == 1 ? 1 : 0].file = file;
  char line[512];
  bool file_continuous = continuous;
  set_input(TakePlaybackLine(line, sizeof line, &file_continuous) ? line : "");
  cw->first_line = true;
  // If the running line started this playback, step() schedules the next tick itself, and starting
  // here as well would arm a second one. A playback that is not continuous waits for Execute.
  if (!cw->running && cw->continuous) start_sequence();
}

void SetCmdMode(int mode) {
  if (mode != 0 && mode != 1) FatalError("SetCmdMode(): illegal prameter value");
  if (!cw) return;
  kit::win_set_title(cw->win, mode == 0 ? "Command : Pervane" : "Command : Emulator");
  // Must be set before layout() and fill_history(), which choose the view and the history by it.
  cw->mode = mode;
  kit::Rect client = kit::win_client_rect(cw->win);
  layout(client.width(), client.height());
  kit::ctl_show(cw->win, kCmdOutput, mode == 0);
  kit::ctl_show(cw->win, kCmdEmuOutput, mode == 1);
  kit::win_invalidate(cw->win);
  // The chosen lines came from the other mode's history, so they are dropped with the switch.
  cw->selected.clear();
  cw->current = -1;
  fill_history();
  set_input("");
  kit::edit_select_all(cw->win, kCmdInput);
}

// Stops in two stages. The first call during a continuous playback only turns it to single step; a
// further call, or a call with no playback, ends the playback and forgets the selected lines. If a
// line is being run in the first stage, running stays set until advance() clears it.
void stop_command_sequence() {
  if (!cw) return;
  if (cw->playing && cw->continuous) {
    cw->continuous = false;
    SetPlaybackSingleStep();
    // The line waiting for its tick waits for Execute instead.
    if (cw->timer && !GetBusy()) {
      kit::timer_destroy(cw->timer);
      cw->timer = 0;
      cw->running = false;
    }
  } else {
    cw->playing = false;
    EndPlayback();
    cw->continuous = true;
    cw->selected.clear();
    cw->current = -1;
    if (cw->timer) kit::timer_destroy(cw->timer);
    cw->timer = 0;
    cw->running = false;
  }
  update_menus(cw->win);
}

bool command_sequence_running() { return cw && cw->running; }
bool command_playing_file() { return cw && cw->playing; }

// Compares with the state seen last and remembers the new one. The initial -1 equals neither false
// nor true, so the first call with a window reports a change; without a window the answer is
// always true.
bool command_menu_state_changed(bool loaded, bool busy, bool cursor, bool playing) {
  if (!cw) return true;
  if (cw->loaded == loaded && cw->busy == busy && cw->cursor == cursor && cw->playing_seen == playing) return false;
  cw->loaded = loaded;
  cw->busy = busy;
  cw->cursor = cursor;
  cw->playing_seen = playing;
  return true;
}

}  // namespace gui
