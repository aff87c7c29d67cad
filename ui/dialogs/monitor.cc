// Monitor Data (142): edits the list of data monitors; OK replaces the
// kernel's monitors with the list, each one under its own error catch.
#include <algorithm>
#include <string>
#include <vector>

#include "kernel/error.h"
#include "program/monitors.h"
#include "ui/dialogs/find.h"
#include "ui/dialogs/monitor.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kNew = 3, kEdit = 4, kDelete = 5, kDeleteAll = 6, kHelp = 7, kList = 9 };

// How many monitors the kernel had when the dialog opened. Set on E_CREATE and read by apply,
// which deletes that many before adding the list's lines.
int monitors_at_opening = 0;

void set_buttons(kit::Window win) {
  bool selected = kit::list_first_selected(win, kList) >= 0;
  kit::ctl_enable(win, kEdit, selected);
  kit::ctl_enable(win, kDelete, selected);
}

void select(kit::Window win, int index) {
  int n = kit::list_count(win, kList);
  if (n == 0) return;
  kit::list_select(win, kList, std::clamp(index, 0, n - 1), true);
}

// Cuts the starting text to 128 characters and runs dialog 143 on a request that lives on this
// stack frame. An empty return stands for a cancelled dialog, and callers then change nothing.
std::string ask_expression(kit::Window win, const std::string& text) {
  ExprRequest request{win, text.substr(0, 128)};
  invoke(143, &request);
  return request.result ? request.text : "";
}

void add_new(kit::Window win) {
  std::string text = ask_expression(win, "");
  if (text.empty()) return;
  // Read before the list is cleared and refilled, so that the same position can be selected again;
  // with nothing selected, -1 becomes 0.
  int at = std::max(kit::list_first_selected(win, kList), 0);
  std::vector<std::string> lines = kit::list_items(win, kList);
  lines.insert(std::upper_bound(lines.begin(), lines.end(), text), text);
  kit::list_clear(win, kList);
  kit::list_add_all(win, kList, lines);
  select(win, at);
}

void edit(kit::Window win) {
  int at = kit::list_first_selected(win, kList);
  if (at < 0) return;
  std::string text = ask_expression(win, kit::list_text(win, kList, at));
  if (text.empty()) return;
  // Reached only with a new text in hand, so cancelling the expression dialog keeps the old line.
  // The replacement takes the same index.
  kit::list_remove(win, kList, at);
  kit::list_add(win, kList, at, text);
  select(win, at);
}

void remove(kit::Window win) {
  int at = kit::list_first_selected(win, kList);
  if (at < 0) return;
  kit::list_remove(win, kList, at);
  select(win, at);
}

void apply(kit::Window win) {
  std::vector<std::string> lines = kit::list_items(win, kList);
  // Index 0 is deleted each time, counting on the remaining monitors to move down: three monitors
  // take three deletions of 0. The try is inside the loop, so one failure does not end it.
  for (int i = 0; i < monitors_at_opening; ++i) try {
      DeleteMonitor(0);
    } catch (const UserError&) {
    }
  bool added = false;
  // A line the kernel refuses is dropped and the next one is still tried; added records whether at
  // least one got in.
  for (const std::string& line : lines) try {
      AddMonitor(line.substr(0, 256));
      added = true;
    } catch (const UserError&) {
    }
  // The owner is taken from the window data before the window is destroyed.
  kit::Window owner = window_of_argument(kit::win_data(win));
  kit::win_destroy(win);
  if (added) show_window(owner, W_DATA);
}

void handler(kit::Window win, const kit::Event& ev) {
  switch (ev.kind) {
    case kit::E_CREATE: {
      std::vector<std::string> texts = MonitorTexts();
      monitors_at_opening = int(texts.size());
      give_control_font(win, kList);
      kit::list_suspend(win, kList);
      kit::list_add_all(win, kList, texts);
      kit::list_resume(win, kList);
      set_buttons(win);
      break;
    }
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        // OK and Cancel return instead of breaking, because set_buttons below would otherwise work
        // on a destroyed window.
        case kOk: apply(win); return;
        case kCancel: kit::win_destroy(win); return;
        case kNew: add_new(win); break;
        case kEdit: edit(win); break;
        case kDelete: remove(win); break;
        // Empties only the list on screen; the kernel's monitors stay until OK runs apply.
        case kDeleteAll: kit::list_clear(win, kList); break;
        case kHelp: show_help(142); break;
        case kList: break;
        default: kit::post_error("Unrecognized control in \"D_MONITOR_SETUP\"");
      }
      set_buttons(win);
      break;
    default: break;
  }
}

}  // namespace

long monitor_setup_create(void* argument) {
  kit::dlg_create_res(kit::Modality::Modal, 142, handler, argument);
  return 0;
}

}  // namespace gui
