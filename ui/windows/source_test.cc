// The source window's pure parts: the breakpoint dialogs' commands, the
// expansion of a source line, the selection guard and the row list's trim.
#include "ui/windows/source.h"

#include <gtest/gtest.h>

#include "sim/disasm.h"
#include "ui/windows/srcrows.h"

namespace {

TEST(SourceWindow, BreakpointDialogCommands) {
  struct Case {
    const char* name;
    gui::BreakDialogRecord r;
    long new_index;
    const char* command;
  };
  // The access codes come out as letters in the expected commands: 0 is r, 2 is w and 4 is b. An
  // empty second text gives the object form "bd", a filled one the range form "bD".
  auto data = [](const char* first, const char* second, const char* list, int access) {
    gui::BreakDialogRecord r;
    r.data = true;
    r.first = first, r.second = second, r.list = list, r.access = access;
    return r;
  };
  // A negative existing index stands for a new breakpoint, so the flag and the index always agree
  // in the records built here.
  auto code = [](std::uint32_t addr, int count, int reset, const char* list, long existing = -1) {
    gui::BreakDialogRecord r;
    r.addr = addr, r.count = count, r.reset = reset, r.list = list;
    r.existing = existing >= 0, r.existing_index = existing;
    return r;
  };
  // For code, count and reset of 1 leave a bare "bi", and a count of -1 turns it into "bI". Other
  // counts add "bc" behind the breakpoint's index: 4 where one exists, although new_index is 1,
  // otherwise new_index itself.
  const Case cases[] = {
      {"data range with a list", data("&a", "&b", "x", 2), 0, "&a bD w &b { x }"},
      {"data range", data("&a", "&b", "", 0), 0, "&a bD r &b"},
      {"data object with a list", data("&a", "", "p; C", 4), 0, "&a bd b { p; C }"},
      {"data object", data("total", "", "", 2), 0, "total bd w"},
      {"counted code, new index", code(0xFF0010, 3, 3, ""), 1, "&code:0x10 bi; 1 bc 3 3"},
      {"counted code, existing index", code(0xFF0010, 2, 5, "", 4), 1, "&code:0x10 bi; 4 bc 2 5"},
      {"temporary code with a list", code(0xFF0012, -1, 1, "p"), 0, "&code:0x12 bI { p }"},
      {"plain code", code(0xFF0012, 1, 1, ""), 0, "&code:0x12 bi"},
      {"index not below the maximum", code(0xFF0010, 3, 3, ""), 20, "&code:0x10 bi"},
  };
  // The maximum is 20 throughout, so the last case, with new_index 20, sits on the limit and loses
  // its "bc".
  for (const Case& c : cases) EXPECT_EQ(gui::breakpoint_dialog_command(c.r, c.new_index, 20), c.command) << c.name;
}

TEST(SourceWindow, SourceLinesAreExpanded) {
  // A tab fills up to the next stop: after "ab" it gives six blanks, and after eight characters,
  // already on a stop, a full eight. In "be\all" the \a is the BEL character, not a backslash and
  // a letter.
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"\tx", "        x"},
      {"ab\tc", "ab      c"},
      {"12345678\tz", "12345678        z"},
      {"a\rb\fc\n", "a b c "},
      {"be\all", "bell"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(gui::expand_source_line(c.in), c.out) << c.in;
  EXPECT_EQ(gui::expand_source_line(std::string(300, 'a')).size(), 256u);
  // Forty tabs would expand to 320 columns, which shows that the limit applies to the expanded
  // text and not to the input's length.
  EXPECT_EQ(gui::expand_source_line(std::string(40, '\t')).size(), 256u);
}

TEST(SourceWindow, SelectionGuard) {
  for (const char* ok : {"total", "a[i] + *p", "s.x", "f(1, 2)"}) EXPECT_TRUE(gui::selection_is_expression(ok)) << ok;
  for (const char* bad : {"total; !true", "x { p }", "}", "\"text\""})
    EXPECT_FALSE(gui::selection_is_expression(bad)) << bad;
}

// Without a program the code reads as one-byte instructions (NOP).
TEST(SourceRows, TrimmedTo201FromTheHead) {
  gui::RowList list;
  EXPECT_EQ(list.fill(0xFF0000, 150, false, false), 0);
  EXPECT_EQ(list.count(), 150);
  EXPECT_EQ(list.end, 0xFF0000u + 150);
  // 150 rows and 100 more make 250, so 49 leave the head and 201 stay. Row 0 is then 0xFF0031 and
  // row 200 is 0xFF0000 + 249.
  EXPECT_EQ(list.fill(list.end, 100, true, false), 49);
  EXPECT_EQ(list.count(), gui::kMaxRows);
  EXPECT_EQ(list.first, 0xFF0000u + 49);
  EXPECT_EQ(list.row_address(0), 0xFF0000u + 49);
  EXPECT_EQ(list.row_of_address(0xFF0000u + 249), 200);
  EXPECT_EQ(list.row_of_address(0xFF0000u + 10), -1);
  EXPECT_EQ(list.row_address(201), gui::kNoRowAddr);
  EXPECT_EQ(list.row_address(-1), gui::kNoRowAddr);
  EXPECT_EQ(list.rows[0].text.substr(0, 10), "0ff0031h  ");
  list.rows[3].addr = gui::kNoRowAddr;  // a source-line row takes the next instruction's address
  EXPECT_EQ(list.row_address(3), list.rows[4].addr);
}

}  // namespace
