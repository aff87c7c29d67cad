/*
 * Edits which registers the register window shows and in what order, using an available list and a
 * selected list. The controls themselves hold the working state: each button reads the lists into
 * ListLines, applies a pure function, writes the result back and refreshes the buttons. Entries
 * are positions in the register table, with kFlagTextEntry for the status line, so the names are
 * gathered once at opening and used again to turn lines back into numbers. OK stores the settings
 * first and then tells an open register window to rebuild.
 */
#include "ui/dialogs/regwin_setup.h"

#include <algorithm>

#include "kernel/settings.h"
#include "sim/regfile.h"
#include "ui/dialogs/common.h"
#include "ui/helpers.h"
#include "ui/registry.h"
#include "ui/windows/register.h"

namespace gui {

namespace {

enum : int {
  kOk = 1, kCancel = 2, kHelp = 3, kUp = 4, kDown = 5, kAvailable = 7, kAdd = 8, kRemove = 9, kAddAll = 10,
  kRemoveAll = 11, kSelected = 13,
};
constexpr int kResource = 514;

// Names in table order; a name's index is the number written to the settings, so this vector must
// not be sorted or filtered.
struct State {
  std::vector<std::string> names;
};

State& state_of(kit::Window dlg) { return *static_cast<State*>(kit::win_data(dlg)); }

ListLines read_list(kit::Window dlg, int id) { return {kit::list_items(dlg, id), kit::list_selected(dlg, id)}; }

// Replaces the whole content, so the selection has to be set after the lines are in. Suspending
// the list groups the changes into one update.
void show_list(kit::Window dlg, int id, const ListLines& list) {
  kit::list_suspend(dlg, id);
  kit::list_clear(dlg, id);
  kit::list_add_all(dlg, id, list.lines);
  for (int i : list.selected) kit::list_select(dlg, id, i, true);
  kit::list_resume(dlg, id);
}

// Called after each change of lines or selection. OK is off while the selected list is empty, so
// an empty layout cannot be stored.
void enable(kit::Window dlg) {
  bool available = kit::list_count(dlg, kAvailable) > 0, selected = kit::list_count(dlg, kSelected) > 0;
  bool available_picked = !kit::list_selected(dlg, kAvailable).empty();
  bool selected_picked = !kit::list_selected(dlg, kSelected).empty();
  kit::ctl_enable(dlg, kAdd, available_picked);
  kit::ctl_enable(dlg, kAddAll, available);
  for (int id : {kRemove, kUp, kDown}) kit::ctl_enable(dlg, id, selected_picked);
  for (int id : {kRemoveAll, kOk}) kit::ctl_enable(dlg, id, selected);
}

void fill(kit::Window dlg) {
  State& s = state_of(dlg);
  s.names = register_table_names();
  auto [available, selected] = regwin_lists(regwin_read_selection(int(s.names.size())), s.names);
  show_list(dlg, kAvailable, available);
  show_list(dlg, kSelected, selected);
  enable(dlg);
}

// Works in both directions, as only the two ids change places. Both lists are read before the
// move, because the target's selection decides where the lines go.
void move_between(kit::Window dlg, int from_id, int to_id, bool all) {
  ListLines from = read_list(dlg, from_id), to = read_list(dlg, to_id);
  move_lines_between(from, to, all);
  show_list(dlg, from_id, from);
  show_list(dlg, to_id, to);
  enable(dlg);
}

void reorder(kit::Window dlg, void (*move)(ListLines&)) {
  ListLines list = read_list(dlg, kSelected);
  move(list);
  show_list(dlg, kSelected, list);
  enable(dlg);
}

void store(kit::Window dlg) {
  for (const auto& [key, value] : regwin_settings(kit::list_items(dlg, kSelected), state_of(dlg).names))
    DefineRes(key.c_str(), value.c_str());
  // Sent after the settings are written, so that a window rebuilding its layout finds the new
  // entries.
  if (kit::Window reg = window_of_resource(W_REGISTER)) kit::send_user_event(reg, kUserLayoutChanged);
}

void control(kit::Window dlg, const kit::ControlData& ctl) {
  switch (ctl.id) {
    case kOk:
      store(dlg);
      kit::win_destroy(dlg);
      break;
    case kCancel: kit::win_destroy(dlg); break;
    case kHelp: show_help(kResource); break;
    case kUp: reorder(dlg, move_lines_up); break;
    case kDown: reorder(dlg, move_lines_down); break;
    case kAdd: move_between(dlg, kAvailable, kSelected, false); break;
    case kRemove: move_between(dlg, kSelected, kAvailable, false); break;
    case kAddAll: move_between(dlg, kAvailable, kSelected, true); break;
    case kRemoveAll: move_between(dlg, kSelected, kAvailable, true); break;
    case kAvailable:
    case kSelected: enable(dlg); break;
    default: post_unrecognized_control(dlg); break;
  }
}

// Swaps each selected line with its neighbour at `step` (-1 up, 1 down),
// the lines taken from the side they move to; gives the moved lines' new
// places.
std::vector<int> move_by(ListLines& list, int step) {
  int n = int(list.lines.size());
  // selected follows the lines as they move; stuck marks selected lines that could not, so that
  // those behind them stay too instead of swapping past them.
  std::vector<bool> selected(size_t(n), false), stuck(size_t(n), false);
  for (int i : list.selected)
    if (i >= 0 && i < n) selected[size_t(i)] = true;
  std::vector<int> moved;
  for (int k = 0; k < n; ++k) {
    int i = step < 0 ? k : n - 1 - k, j = i + step;
    if (!selected[size_t(i)]) continue;
    if (j < 0 || j >= n || (selected[size_t(j)] && stuck[size_t(j)])) {
      stuck[size_t(i)] = true;
      continue;
    }
    std::swap(list.lines[size_t(i)], list.lines[size_t(j)]);
    selected[size_t(i)] = false;
    selected[size_t(j)] = true;
    moved.push_back(j);
  }
  list.selected.clear();
  for (int i = 0; i < n; ++i)
    if (selected[size_t(i)]) list.selected.push_back(i);
  return moved;
}

}  // namespace

// The first call passes 1 to start the walk and later calls pass 0 to go on. A register without a
// name still adds an empty string, since leaving it out would shift the numbers of those after it.
std::vector<std::string> register_table_names() {
  std::vector<std::string> names;
  int index = 0;
  for (const Se* r = RegNextSym(1, &index); r; r = RegNextSym(0, &index))
    names.emplace_back(r->name && r->name[0] == '$' ? r->name + 1 : r->name ? r->name : "");
  return names;
}

std::vector<int> regwin_read_selection(int count) {
  std::vector<int> selection;
  for (int entry : register_selection()) {
    // A bad entry ends the reading rather than being skipped. What is returned is therefore
    // kFlagTextEntry or a valid index, which regwin_lists relies on.
    if (entry != kFlagTextEntry && (entry < 0 || entry >= count)) break;
    selection.push_back(entry);
  }
  return selection;
}

// Indexes names with the selection's entries unchecked, so they must come from a reading bounded
// by the same table size.
std::pair<ListLines, ListLines> regwin_lists(const std::vector<int>& selection,
                                             const std::vector<std::string>& names) {
  auto chosen = [&](int entry) { return std::find(selection.begin(), selection.end(), entry) != selection.end(); };
  ListLines available, selected;
  if (!chosen(kFlagTextEntry)) available.lines.emplace_back(kDecodedStatus);
  for (int i = 0; i < int(names.size()); ++i)
    if (!chosen(i)) available.lines.push_back(names[size_t(i)]);
  for (int entry : selection) selected.lines.push_back(entry == kFlagTextEntry ? kDecodedStatus : names[size_t(entry)]);
  return {available, selected};
}

void move_lines_between(ListLines& from, ListLines& to, bool all) {
  // Starts all true when every line moves; otherwise the loop below marks the selected ones,
  // ignoring indices out of range.
  std::vector<bool> take(from.lines.size(), all);
  for (int i : from.selected)
    if (i >= 0 && i < int(take.size())) take[size_t(i)] = true;
  std::vector<std::string> moving, staying;
  for (size_t i = 0; i < from.lines.size(); ++i) (take[i] ? moving : staying).push_back(from.lines[i]);
  // Inserting X and Y into A B C with A selected gives at = 1 and the result A X Y B C. The min
  // keeps a stale selection from pointing past the end.
  size_t at = to.selected.empty() ? to.lines.size() : std::min(to.lines.size(), size_t(to.selected.front()) + 1);
  to.lines.insert(to.lines.begin() + long(at), moving.begin(), moving.end());
  from.lines = std::move(staying);
  from.selected.clear();
  to.selected.clear();
}

void move_lines_up(ListLines& list) { move_by(list, -1); }

void move_lines_down(ListLines& list) {
  std::vector<int> moved = move_by(list, 1);
  if (moved.empty()) return;
  // Moved bottom-up: the first moved is the lowest.
  int below = moved.front() + 1;
  // If the lowest moved line is now the last, there is no line below it and the moved lines stay
  // selected.
  if (below < int(list.lines.size())) list.selected = {below};
}

std::vector<std::pair<std::string, std::string>> regwin_settings(const std::vector<std::string>& lines,
                                                                 const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::string>> settings;
  // Numbers keys by the entries already written, so a skipped line leaves no gap: "Decoded
  // Status", an unknown name and the register at index 3 give rwe_0, then rwe_1 = 3, then rwe_2 =
  // -1.
  auto key = [&] { return "rwe_" + std::to_string(settings.size()); };
  for (const std::string& line : lines) {
    int entry = -1;
    if (line == kDecodedStatus) {
      entry = kFlagTextEntry;
    } else {
      // Takes the first match, so of registers sharing a name the lowest index is stored.
      auto it = std::find(names.begin(), names.end(), line);
      if (it == names.end()) continue;
      entry = int(it - names.begin());
    }
    settings.emplace_back(key(), std::to_string(entry));
  }
  // The closing -1 cuts off entries left by an earlier, longer selection, which are not removed.
  // With no lines at all, rwe_0 itself is -1.
  settings.emplace_back(key(), "-1");
  return settings;
}

long regwin_setup_dialog_create(void*) {
  State state;
  kit::dlg_create_res(kit::Modality::Modal, kResource, dialog_handler(fill, control), &state);
  return 0;
}

}  // namespace gui
