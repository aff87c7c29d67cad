/*
 * Edits a copy of the current process's assertions and, on OK, runs the differences as command
 * lines. fill copies the table into a State reached through the window's data; control changes
 * that copy and flags replaced or removed originals. Cancel therefore has nothing to undo. On OK,
 * assert_ok_lines orders the lines and ExecUserLine runs them one by one, before the global switch
 * is compared.
 */
#include "ui/dialogs/assert_dlg.h"

#include <cstdio>

#include "kernel/executor.h"
#include "program/assert.h"
#include "program/process.h"
#include "ui/dialogs/common.h"
#include "ui/dialogs/edit.h"
#include "ui/helpers.h"
#include "ui/registry.h"

namespace gui {

namespace {

enum : int {
  kOk = 1, kCancel = 2, kNew = 3, kEdit = 4, kDelete = 5, kHelp = 6, kList = 7, kGlobal = 8, kLegend = 9,
  kLines = 10,
};
constexpr int kResource = 127;

// work is indexed by list row, but original_states and deleted by the number an assertion had when
// the dialog opened. Rows may therefore move freely while AssertEntry::original still finds the
// right element in both.
struct State {
  kit::Window opener = kit::kNoWindow;
  std::vector<AssertEntry> work;
  std::vector<int> original_states;
  std::vector<bool> deleted;
  size_t capacity = 0;
  bool wanted_global = false;
};

State& state_of(kit::Window dlg) { return *static_cast<State*>(kit::win_data(dlg)); }

void enable_buttons(kit::Window dlg) {
  const State& s = state_of(dlg);
  kit::ctl_enable(dlg, kEdit, !s.work.empty());
  kit::ctl_enable(dlg, kDelete, !s.work.empty());
  kit::ctl_enable(dlg, kNew, s.work.size() < s.capacity);
}

// An n outside the copy just empties the text list, which is how refill shows an empty table.
void select(kit::Window dlg, int n) {
  const State& s = state_of(dlg);
  kit::list_clear(dlg, kLines);
  if (n < 0 || n >= static_cast<int>(s.work.size())) return;
  kit::list_select(dlg, kList, n, true);
  kit::list_add_all(dlg, kLines, s.work[n].lines);
}

void refill(kit::Window dlg, int selected) {
  const State& s = state_of(dlg);
  kit::list_clear(dlg, kList);
  for (size_t i = 0; i < s.work.size(); ++i) kit::list_add(dlg, kList, -1, assert_list_line(s.work[i], int(i)));
  select(dlg, s.work.empty() ? -1 : selected);
  enable_buttons(dlg);
}

void fill(kit::Window dlg) {
  State& s = state_of(dlg);
  const AssertTable& t = CurProcess()->assertions;
  s.capacity = t.capacity;
  for (size_t i = 0; i < t.list.size(); ++i) {
    s.work.push_back({int(i), split_lines(t.list[i].text), t.list[i].state});
    s.original_states.push_back(t.list[i].state);
  }
  s.deleted.assign(t.list.size(), false);
  s.wanted_global = AssertionsActive();
  kit::ctl_check(dlg, kGlobal, s.wanted_global);
  refill(dlg, 0);
}

int selected(kit::Window dlg) {
  int n = kit::list_first_selected(dlg, kList);
  return n < static_cast<int>(state_of(dlg).work.size()) ? n : -1;
}

// Hands the text to the edit dialog (108) and waits for it. A null lines leaves the body unset,
// for a new assertion. When the edit is not accepted, out stays as it was.
bool edit_lines(kit::Window dlg, const char* title, int number, const std::vector<std::string>* lines,
                std::vector<std::string>& out) {
  EditRequest r;
  r.owner = dlg;
  r.title = title;
  r.label = "Assertion id:";
  r.name = std::to_string(number);
  if (lines) r.body = join_lines(*lines);
  invoke(108, &r);
  if (r.accepted) out = split_lines(*r.body);
  return r.accepted;
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  State& s = state_of(dlg);
  // Falls back to row 0 before n is read, so Edit and Delete have a row whenever the copy is not
  // empty. With an empty copy n is -1 and both do nothing.
  if (kit::list_first_selected(dlg, kList) < 0 && !s.work.empty()) select(dlg, 0);
  int n = selected(dlg);
  switch (ctl.id) {
    case kOk: {
      for (const std::string& line : assert_ok_lines(s.work, s.original_states, s.deleted)) ExecUserLine(line.c_str());
      // Compared after the lines above have run, and "A" flips the switch, so it must be sent only
      // when the state differs from the wanted one.
      if (AssertionsActive() != s.wanted_global) ExecUserLine("A");
      kit::win_destroy(dlg);
      break;
    }
    case kCancel: kit::win_destroy(dlg); break;
    case kHelp: show_help(kResource); break;
    case kList:
      if (ctl.action != kit::CtlAction::Select || ctl.selection < 0) break;
      if (ctl.double_click) {
        AssertEntry& e = s.work[ctl.selection];
        e.state = e.state == kAssertActive ? kAssertSuspended : kAssertActive;
        // The mark is part of the row's text, so the row is replaced in place; the select below
        // then restores the selection.
        kit::list_remove(dlg, kList, ctl.selection);
        kit::list_add(dlg, kList, ctl.selection, assert_list_line(e, ctl.selection));
      }
      select(dlg, ctl.selection);
      break;
    case kGlobal:
      toggle_check_box(dlg, kGlobal);
      s.wanted_global = kit::ctl_checked(dlg, kGlobal);
      break;
    case kNew: {
      AssertEntry e;
      if (!edit_lines(dlg, "New Assertion", int(s.work.size()), nullptr, e.lines)) break;
      s.work.push_back(std::move(e));
      refill(dlg, int(s.work.size()) - 1);
      break;
    }
    case kEdit: {
      if (n < 0) break;
      std::vector<std::string> lines;
      if (!edit_lines(dlg, "Edit Assertion", n, &s.work[n].lines, lines)) break;
      AssertEntry& e = s.work[n];
      // An edited assertion is sent as a deletion of its original plus a new one. Setting original
      // to -1 also keeps a later Edit or Delete of this row from flagging the original again.
      if (e.original >= 0) s.deleted[e.original] = true;
      e.original = -1;
      e.lines = std::move(lines);
      refill(dlg, n);
      break;
    }
    case kDelete:
      if (n < 0) break;
      if (s.work[n].original >= 0) s.deleted[s.work[n].original] = true;
      // The last entry fills the hole, as the delete command does in the real table: removing row
      // 1 of 0, 1, 2, 3 leaves 0, 3, 2.
      s.work[n] = std::move(s.work.back());
      s.work.pop_back();
      refill(dlg, 0);
      break;
    case kLines: break;
    default: post_unrecognized_control(dlg); break;
  }
}

}  // namespace

// With 1 and 3 deleted out of four, "3 a d" runs first and "1 a d" then moves 2 into place 1. The
// other way round, deleting 1 would move 3 there and leave no number 3. New texts go last, since
// an appended one would become the assertion that a deletion moves.
std::vector<std::string> assert_ok_lines(const std::vector<AssertEntry>& work, const std::vector<int>& original_states,
                                         const std::vector<bool>& deleted) {
  std::vector<std::string> lines;
  for (const AssertEntry& e : work)
    if (e.original >= 0 && e.state != original_states[e.original])
      lines.push_back(std::to_string(e.original) + " a " + (e.state == kAssertActive ? "a" : "s"));
  for (size_t i = deleted.size(); i-- > 0;)
    if (deleted[i]) lines.push_back(std::to_string(i) + " a d");
  // A command is one line, so the joined text has its control characters blanked: "echo a" and
  // "echo\tb" become "a echo a echo b".
  for (const AssertEntry& e : work)
    if (e.original < 0) lines.push_back("a " + blank_controls(join_lines(e.lines)));
  return lines;
}

std::string assert_list_line(const AssertEntry& entry, int number) {
  char line[16];
  std::snprintf(line, sizeof line, "%c%2d", entry.state == kAssertActive ? '*' : ' ', number);
  return line;
}

long assert_dialog_create(void* argument) {
  // The state may live on the stack because the modal dialog is over before this function returns.
  State state;
  state.opener = argument_window(argument);
  kit::dlg_create_res(kit::Modality::Modal, kResource, dialog_handler(fill, control), &state);
  return 0;
}

}  // namespace gui
