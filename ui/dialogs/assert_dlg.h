// Assertions (D_ASSERT, 127): edits the current program's assertions on a
// working copy and on OK turns the differences into assertion commands.
// The argument is the window the menu command came from.
#pragma once

#include <string>
#include <vector>

namespace gui {

struct AssertEntry {
  int original = -1;  // the assertion it came from; -1 new
  std::vector<std::string> lines;
  int state = 1;  // 1 active, 2 suspended
};

// What OK sends before the global switch: the state changes of entries
// from an original (their original numbers), the deletions from the
// highest number down, then "a TEXT" for each new entry. A deletion moves
// the last assertion into its place, so the numbers must still be the
// original ones when each line runs.
std::vector<std::string> assert_ok_lines(const std::vector<AssertEntry>& work, const std::vector<int>& original_states,
                                         const std::vector<bool>& deleted);

// A list line: "*" for an active entry (else a blank) and its number.
std::string assert_list_line(const AssertEntry& entry, int number);

long assert_dialog_create(void* argument);

}  // namespace gui
