/*
 * Runs a dialog with two name lists that behave as one choice. On creation the caller's fill
 * supplies the names, which are sorted and shown. Selecting a name in one list clears the other
 * and shows the name's address, and OK or a double click copies the name into the pick request.
 * The NameLists in the window data must outlive the dialog, since every one of these steps goes
 * through it.
 */
#include "ui/dialogs/name_lists.h"

#include <algorithm>

#include "ui/helpers.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kHelp = 3, kGlobal = 4, kLocal = 5 };

NameLists& lists_of(kit::Window win) { return *static_cast<NameLists*>(kit::win_data(win)); }

void ok(kit::Window win) {
  // Since list_event keeps a selection in one list at a time, the order matters little; the first
  // hit ends the search. With nothing selected the window closes and accepted is not set.
  for (int id : {kLocal, kGlobal}) {
    int at = kit::list_first_selected(win, id);
    if (at < 0) continue;
    lists_of(win).request->name = kit::list_text(win, id, at);
    lists_of(win).request->accepted = true;
    break;
  }
  kit::win_destroy(win);
}

void list_event(kit::Window win, const kit::ControlData& ctl) {
  NameLists& l = lists_of(win);
  // Clears the opposite list first, even when this event carries no selection.
  kit::list_select(win, ctl.id == kGlobal ? kLocal : kGlobal, -1, false);
  if (ctl.selection < 0) return;
  std::string name = kit::list_text(win, ctl.id, ctl.selection);
  kit::ctl_set_text(win, l.address_control, l.address(ctl.id == kGlobal ? 0 : 1, name));
  if (ctl.double_click) ok(win);
}

}  // namespace

void name_lists_handler(kit::Window win, const kit::Event& ev,
                        const std::function<void(std::vector<std::string>&, std::vector<std::string>&)>& fill) {
  switch (ev.kind) {
    case kit::E_CREATE: {
      std::vector<std::string> global, local;
      fill(global, local);
      for (auto [id, names] : {std::pair{kGlobal, &global}, {kLocal, &local}}) {
        std::stable_sort(names->begin(), names->end());
        give_control_font(win, id);
        kit::list_add_all(win, id, *names);
      }
      break;
    }
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      // The address control's number varies by dialog, so it cannot be a case label; its events
      // are dropped here before they reach the unknown-control error.
      if (ev.ctl.id == lists_of(win).address_control) break;
      switch (ev.ctl.id) {
        case kOk: ok(win); break;
        case kCancel: kit::win_destroy(win); break;
        case kHelp: show_help(lists_of(win).help); break;
        case kGlobal: case kLocal: list_event(win, ev.ctl); break;
        default: kit::post_error(std::string("Unrecognized control in \"") + lists_of(win).name + "\"");
      }
      break;
    default: break;
  }
}

}  // namespace gui
