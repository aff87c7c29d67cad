// Register Window Setup (D_REGWIN_SETUP, 514): which registers the register
// window shows and in which order, kept in rwe_0, rwe_1, ... (register
// numbers of the simulator's table, kFlagTextEntry for "Decoded Status",
// -1 after the last). OK stores the selected list and has an open register
// window rebuild its layout. The list editing and the settings are pure
// functions below; the dialog shows their results.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gui {

constexpr const char* kDecodedStatus = "Decoded Status";

// The register table's names without their '$', in table order.
std::vector<std::string> register_table_names();

// The rwe_ entries up to the first that is undefined, not a number, or
// neither a register number below `count` nor kFlagTextEntry.
std::vector<int> regwin_read_selection(int count);

// The lines of a list and its selected lines (indices, in order).
struct ListLines {
  std::vector<std::string> lines;
  std::vector<int> selected;
};

// The two lists at opening: "Decoded Status" unless selected, then every
// register not selected, in table order; the selection in its order.
std::pair<ListLines, ListLines> regwin_lists(const std::vector<int>& selection,
                                             const std::vector<std::string>& names);

// Takes `from`'s selected lines (every line when `all`) out and inserts
// them in their order into `to` after its first selected line, at its end
// when none is selected; both selections are then empty.
void move_lines_between(ListLines& from, ListLines& to, bool all);
// Each selected line moves one place up (down); one at the edge, or next
// to a selected line that could not move, stays. The moved lines stay
// selected after Up; after Down the line below the last moved one is the
// selection when there is one.
void move_lines_up(ListLines& list);
void move_lines_down(ListLines& list);

// The settings OK writes for the selected lines: each line that names a
// register (or is "Decoded Status") under the next rwe_ key, then -1.
std::vector<std::pair<std::string, std::string>> regwin_settings(const std::vector<std::string>& lines,
                                                                 const std::vector<std::string>& names);

long regwin_setup_dialog_create(void* argument);

}  // namespace gui
