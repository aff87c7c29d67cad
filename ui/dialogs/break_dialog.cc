// Breakpoints (128): lists the user breakpoints and edits a working copy
// of the table; OK deletes what was deleted or changed (from the last
// index down) and sets what was changed or made, one command line each.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "program/breakpoints.h"
#include "program/location.h"
#include "sim/ee.h"
#include "sim/target_addr.h"
#include "ui/dialogs/breaks.h"
#include "ui/dialogs/find.h"
#include "ui/helpers.h"
#include "ui/registry.h"
#include "ui/windows/source.h"

namespace gui {

namespace {

enum : int { kOk = 1, kCancel = 2, kHelp = 3, kDelete = 4, kEdit = 5, kNewCode = 6, kNewData = 7, kList = 8 };

// One slot of the working copy. A table_index of -1 means no breakpoint stood here when the dialog
// opened. changed marks a slot to be set on OK; if it also has a table_index, the old breakpoint
// is deleted first.
struct Entry {
  BreakDialogRecord r;  // the breakpoint as its dialog edits it
  bool internal = false;
  std::uint32_t length = 0;
  long table_index = -1;
  bool changed = false, deleted = false;
  int position = -1;  // its line in the list box, -1 not listed
};

// current is an index into entries, not a list row, because the list is sorted and leaves entries
// out; -1 means none.
struct Dialog {
  kit::Window owner = kit::kNoWindow;
  std::vector<Entry> entries;
  int listed = 0;
  long current = -1;
};

// Lets break_dialog_clash look at the unsaved copy; null while no dialog is open.
Dialog* open_dialog = nullptr;  // the open Breakpoints dialog's copy

Dialog& dialog_of(kit::Window win) { return *static_cast<Dialog*>(kit::win_data(win)); }

// changed wins over deleted, so a reused slot is listed again. New entries have no table_index and
// show through changed alone.
bool shown(const Entry& e) { return !e.internal && (e.changed || (e.table_index >= 0 && !e.deleted)); }

std::string entry_line(const Entry& e) {
  std::string line;
  if (e.r.data) {
    // Bits 1 and 2 of access choose the text: 0 gives R, 2 gives W, 4 and 6 give R&W.
    int code = (e.r.access >> 1) & 3;
    line = std::string("DATA ") + (code == 0 ? "R  " : code == 1 ? "W  " : "R&W") + "  " + e.r.first + " ";
    if (e.length > 0) line += std::string(" length: ") + SzFAddrNum(e.length);
  } else {
    line = "CODE " + LocText(e.r.addr, kLocFile | kLocProc | kLocLine | kLocAddr);
  }
  // Pads short lines so that their counts start in the same column; longer ones are not cut.
  if (line.size() < 25) line.resize(25, ' ');
  char count[32];
  std::snprintf(count, sizeof count, " count:%2d:%2d", e.r.count, e.r.reset);
  line += count;
  if (e.r.count <= 0) line += " (temp)";
  if (!e.r.list.empty()) line += " <" + e.r.list + ">";
  return line;
}

void set_buttons(kit::Window win, const Dialog& d) {
  bool selected = d.listed > 0 && kit::list_first_selected(win, kList) >= 0;
  kit::ctl_enable(win, kDelete, selected);
  kit::ctl_enable(win, kEdit, selected);
  bool room = d.listed < int(d.entries.size());
  kit::ctl_enable(win, kNewCode, room);
  kit::ctl_enable(win, kNewData, room && ee_data_breaks_supported());
}

// Each line is sorted together with its entry's index, so the row can be written back as position.
// Positions are first reset to -1, or a hidden entry could still answer to an old row. The
// selection is left to the caller.
void refill(kit::Window win, Dialog& d) {
  std::vector<std::pair<std::string, size_t>> lines;
  for (size_t i = 0; i < d.entries.size(); ++i) {
    d.entries[i].position = -1;
    if (shown(d.entries[i])) lines.push_back({entry_line(d.entries[i]), i});
  }
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  d.listed = int(lines.size());
  kit::list_suspend(win, kList);
  kit::list_clear(win, kList);
  for (size_t k = 0; k < lines.size(); ++k) {
    kit::list_add(win, kList, -1, lines[k].first);
    d.entries[lines[k].second].position = int(k);
  }
  kit::list_resume(win, kList);
}

void select_position(kit::Window win, Dialog& d, int position) {
  d.current = -1;
  if (d.listed == 0) return;
  // Clamping keeps a selection after the last row is deleted: with rows 0 to 2, deleting row 2
  // asks for 2 and gets 1.
  position = std::clamp(position, 0, d.listed - 1);
  kit::list_select(win, kList, position, true);
  for (size_t i = 0; i < d.entries.size(); ++i)
    if (d.entries[i].position == position) d.current = long(i);
}

void load(Dialog& d) {
  int max = GetBreakMax(), count = BreakCount();
  // Sized to the breakpoint limit, or to the count if that is larger; slots past the count stay
  // free for new breakpoints. Entry i starts as table index i.
  d.entries.assign(size_t(std::max(max, count)), Entry{});
  for (int i = 0; i < count; ++i) {
    const BreakRecord* b = BreakFIndex(i);
    Entry& e = d.entries[size_t(i)];
    e.table_index = i;
    e.internal = b->internal();
    e.length = b->length;
    e.r.existing_index = i;
    e.r.is_new = false;
    e.r.addr = b->addr;
    e.r.count = b->count;
    e.r.reset = b->reset;
    e.r.list = b->list;
    e.r.data = b->data();
    e.r.access = b->access & 6;
    if (e.r.data) {
      e.r.first = !b->expr.empty() ? b->expr : SzFAddrHex(b->addr);
      // The second field names the last byte of the range, so length 4 at X gives "X+3". Lengths 0
      // and 1 leave it empty.
      if (b->length >= 2) e.r.second = e.r.first + "+" + std::to_string(long(b->length) - 1);
    }
  }
}

// Opens the edit dialog of the request; true on its OK.
bool edit_request(kit::Window win, BreakDialogRecord& r) {
  r.win = win;
  r.ok = false;
  invoke(r.data ? 146 : 130, &r);
  return r.ok;
}

// Stores an accepted record and marks the slot for setting. The row is known only after refill, as
// the new text may sort elsewhere, so the selection comes last.
void take(kit::Window win, Dialog& d, long index, const BreakDialogRecord& r) {
  Entry& e = d.entries[size_t(index)];
  e.r = r;
  e.r.existing_index = index;
  if (r.second.empty()) e.length = 0;
  e.changed = true;
  e.deleted = false;
  refill(win, d);
  select_position(win, d, e.position);
}

void edit(kit::Window win, Dialog& d) {
  if (d.current < 0) return;
  // Works on a copy, so an edit that is not accepted leaves the entry as it was.
  BreakDialogRecord r = d.entries[size_t(d.current)].r;
  r.is_new = false;
  if (edit_request(win, r)) take(win, d, d.current, r);
}

// Starts from the current entry if it is of the same kind. Otherwise the record is blank, and a
// code breakpoint takes the address at the source cursor when there is one.
void make_new(kit::Window win, Dialog& d, bool data) {
  BreakDialogRecord r;
  if (d.current >= 0 && d.entries[size_t(d.current)].r.data == data) r = d.entries[size_t(d.current)].r;
  else {
    r.data = data;
    r.addr = 0;
  }
  if (!data) {
    long line;
    std::uint32_t addr;
    if (d.current < 0 || d.entries[size_t(d.current)].r.data != data) {
      if (source_cursor_valid()) {
        get_source_cursor(&line, &addr);
        r.addr = addr;
      }
    }
  }
  r.is_new = true;
  r.existing_index = -1;
  if (!edit_request(win, r)) return;
  for (size_t i = 0; i < d.entries.size(); ++i) {
    const Entry& e = d.entries[i];
    // Takes the first free or deleted slot. A deleted slot keeps its table_index, so apply still
    // deletes the old breakpoint before it sets the new one.
    if (!e.changed && (e.deleted || e.table_index < 0)) {
      take(win, d, long(i), r);
      return;
    }
  }
}

void remove_selected(kit::Window win, Dialog& d) {
  std::vector<int> selected = kit::list_selected(win, kList);
  if (selected.empty()) return;
  // Rows stay valid through the loop because refill runs after it. A removed entry that was never
  // in the table simply becomes a free slot, and OK sends nothing for it.
  for (int position : selected) {
    auto it = std::find_if(d.entries.begin(), d.entries.end(), [&](const Entry& e) { return e.position == position; });
    if (it == d.entries.end()) {
      kit::post_error("Error in Breakpoint dialog data structures");
      kit::win_destroy(win);
      return;
    }
    it->deleted = true;
    it->changed = false;
  }
  refill(win, d);
  select_position(win, d, selected.front());
}

void apply(kit::Window win, Dialog& d) {
  for (int id = kOk; id <= kList; ++id) kit::ctl_enable(win, id, false);
  std::vector<std::string> lines;
  // Collected from the top down, so that a deletion doesn't renumber those still to come: 1 and 3
  // give "3 d", then "1 d". All run before any breakpoint is set, which frees their places under
  // the limit.
  for (size_t i = d.entries.size(); i-- > 0;) {
    const Entry& e = d.entries[i];
    if (e.table_index >= 0 && (e.deleted || e.changed)) lines.push_back(std::to_string(e.table_index) + " d");
  }
  kit::Window owner = d.owner;
  for (const std::string& line : lines) run_command_line(owner, line);
  for (const Entry& e : d.entries) {
    if (!e.changed) continue;
    BreakDialogRecord r = e.r;
    // The old breakpoint is gone by now, so the record is sent as a new one. BreakCount is read
    // afresh for each command, since the one before may have added a breakpoint.
    r.existing = false;
    run_command_line(owner, breakpoint_dialog_command(r, BreakCount(), GetBreakMax()));
  }
  kit::win_destroy(win);
}

// Turns the selected row into an entry index; without a selection current becomes -1, which makes
// Edit do nothing.
void list_event(kit::Window win, Dialog& d) {
  int position = kit::list_first_selected(win, kList);
  d.current = -1;
  if (position >= 0) {
    auto it = std::find_if(d.entries.begin(), d.entries.end(), [&](const Entry& e) { return e.position == position; });
    if (it == d.entries.end()) {
      kit::post_error("Error in Breakpoint dialog data structures");
      kit::win_destroy(win);
      return;
    }
    d.current = long(it - d.entries.begin());
  }
}

void handler(kit::Window win, const kit::Event& ev) {
  Dialog& d = dialog_of(win);
  switch (ev.kind) {
    case kit::E_CREATE:
      give_control_font(win, kList);
      open_dialog = &d;
      // The order matters: refill lists what load copied, and set_buttons needs the row count from
      // refill.
      load(d);
      refill(win, d);
      set_buttons(win, d);
      break;
    case kit::E_DESTROY: open_dialog = nullptr; break;
    case kit::E_CLOSE: kit::win_destroy(win); break;
    case kit::E_CONTROL:
      switch (ev.ctl.id) {
        case kOk: apply(win, d); return;
        case kCancel: kit::win_destroy(win); return;
        case kHelp: show_help(128); break;
        case kDelete: remove_selected(win, d); break;
        case kEdit: edit(win, d); break;
        case kNewCode: make_new(win, d, false); break;
        case kNewData: make_new(win, d, true); break;
        case kList: list_event(win, d); break;
        default: kit::post_error("Unrecognized control in \"D_BREAK\"");
      }
      // OK and Cancel have returned already, but a failed row lookup also destroys the window, so
      // it must be checked before its buttons are touched.
      if (kit::win_alive(win)) set_buttons(win, d);
      break;
    default: break;
  }
}

}  // namespace

// Tests the working copy, not the table: unsaved code breakpoints count, and deleted or internal
// ones don't. except is the index of an entry to pass over, so that one being edited doesn't clash
// with itself; -1 passes over none.
bool break_dialog_clash(std::uint32_t addr, long except) {
  if (!open_dialog) return false;
  for (size_t i = 0; i < open_dialog->entries.size(); ++i) {
    const Entry& e = open_dialog->entries[i];
    if (long(i) != except && !e.r.data && e.r.addr == addr && shown(e)) return true;
  }
  return false;
}

long break_dialog_create(void* argument) {
  // Lives on the stack for the whole modal run; open_dialog points to it until E_DESTROY.
  Dialog d;
  d.owner = window_of_argument(argument);
  kit::dlg_create_res(kit::Modality::Modal, 128, handler, &d);
  return 0;
}

}  // namespace gui
