// Register Window Setup: the list editing (moves between the lists, up and
// down), the settings OK writes, and the dialog over the build's register
// table with an open register window.
#include "ui/dialogs/regwin_setup.h"

#include "kernel/executor.h"
#include "ui/dialogs/dialog_testing.h"
#include "ui/windows/register.h"

namespace {

using gui::ListLines;
using kit::test::click;
using kit::test::click_row;
using Lines = std::vector<std::string>;
using Picks = std::vector<int>;

// Each row pairs line texts with selected row numbers, and the result is checked on both sides. In
// the first row a and c (rows 0 and 2) leave the source and land behind x, the target's selected
// line, in their old order, while y and z shift down.
TEST(RegwinLists, MovesBetweenTheLists) {
  struct Row {
    const char* name;
    ListLines from, to;
    bool all;
    Lines from_after, to_after;
  } rows[] = {
      {"after the target's selected line", {{"a", "b", "c"}, {0, 2}}, {{"x", "y", "z"}, {0}}, false, {"b"},
       {"x", "a", "c", "y", "z"}},
      {"at the end when none is selected", {{"a", "b"}, {1}}, {{"x"}, {}}, false, {"a"}, {"x", "b"}},
      {"all", {{"a", "b"}, {}}, {{"x", "y"}, {1}}, true, {}, {"x", "y", "a", "b"}},
      {"nothing selected moves nothing", {{"a"}, {}}, {{"x"}, {}}, false, {"a"}, {"x"}},
  };
  // The row is copied because the move edits both lists in place.
  for (Row r : rows) {
    gui::move_lines_between(r.from, r.to, r.all);
    EXPECT_EQ(r.from.lines, r.from_after) << r.name;
    EXPECT_EQ(r.to.lines, r.to_after) << r.name;
    // Both selections end empty, in the row that moves nothing as well, so no row number is left
    // pointing at a line that has shifted.
    EXPECT_TRUE(r.from.selected.empty() && r.to.selected.empty()) << r.name;
  }
}

// The picks after a move up follow the moved lines, while those after a move down go to the line
// below the last moved one. In the row with a and b selected out of four, c jumps over the block
// to give c, a, b, d, and row 3 (d) becomes the selection.
TEST(RegwinLists, UpAndDown) {
  struct Row {
    const char* name;
    bool up;
    ListLines list;
    Lines after;
    Picks picked;
  } rows[] = {
      {"up", true, {{"a", "b", "c", "d"}, {1, 3}}, {"b", "a", "d", "c"}, {0, 2}},
      {"up: the top line stays", true, {{"a", "b", "c"}, {0}}, {"a", "b", "c"}, {0}},
      {"up: a line under one that stays stays", true, {{"a", "b", "c"}, {0, 1, 2}}, {"a", "b", "c"}, {0, 1, 2}},
      {"up: a block moves whole", true, {{"a", "b", "c"}, {1, 2}}, {"b", "c", "a"}, {0, 1}},
      {"down: the line below the last moved one", false, {{"a", "b", "c", "d"}, {0, 1}}, {"c", "a", "b", "d"},
       {3}},
      {"down: none below keeps the moved lines", false, {{"a", "b", "c"}, {1}}, {"a", "c", "b"}, {2}},
      {"down: the bottom line stays", false, {{"a", "b"}, {1}}, {"a", "b"}, {1}},
  };
  // Both functions take the list by reference and rewrite lines and selection together, hence the
  // copy.
  for (Row r : rows) {
    (r.up ? gui::move_lines_up : gui::move_lines_down)(r.list);
    EXPECT_EQ(r.list.lines, r.after) << r.name;
    EXPECT_EQ(r.list.selected, r.picked) << r.name;
  }
}

// Checks the round trip between stored entries and list lines: numbers index the register names,
// and the flag entry stands for the line "Decoded Status".
TEST(RegwinLists, OpeningListsAndTheSettingsOfOk) {
  Lines names{"A", "B", "PSW"};
  // Entry 2 picks PSW, the third name. What is chosen is left out of the available list, so A and
  // B remain there.
  auto [available, selected] = gui::regwin_lists({2, gui::kFlagTextEntry}, names);
  EXPECT_EQ(available.lines, (Lines{"A", "B"}));
  EXPECT_EQ(selected.lines, (Lines{"PSW", "Decoded Status"}));
  // With nothing chosen, "Decoded Status" heads the available list, which puts each register one
  // row below its number. The dialog tests below count rows by this.
  EXPECT_EQ(gui::regwin_lists({}, names).first.lines, (Lines{"Decoded Status", "A", "B", "PSW"}));

  using Settings = std::vector<std::pair<std::string, std::string>>;
  // A name the table lacks is skipped without using up a number: B becomes rwe_0 and "Decoded
  // Status" becomes rwe_1, with no gap for "nosuch". The entry -1 closes the list, and it is
  // written for an empty choice too.
  EXPECT_EQ(gui::regwin_settings({"B", "nosuch", "Decoded Status"}, names),
            (Settings{{"rwe_0", "1"}, {"rwe_1", "30000"}, {"rwe_2", "-1"}}));
  EXPECT_EQ(gui::regwin_settings({}, names), (Settings{{"rwe_0", "-1"}}));
}

// Runs the dialog against the real register table, so tests refer to registers by position in
// names and not by fixed text.
class RegwinSetup : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The flag is global and outlives one test, so the target is set up once and later tests reuse
    // it. The names are fetched after this.
    if (!vfTargetInitialised) {
      InitTarget();
      vfTargetInitialised = 1;
    }
    names = gui::register_table_names();
  }
  // The script for dialog 514 is handed over before the menu command that opens the dialog. It has
  // run by the time open returns, so tests can check what it captured.
  void open(std::function<void(kit::Window)> fn) {
    drive(514, std::move(fn));
    gui::do_MB_COMMAND(kit::kNoWindow, 1251, false, false);
  }
  Lines names;
};

// Follows a choice from the list boxes through OK into the settings and on into a register window
// that is already open.
TEST_F(RegwinSetup, NoSelectionOffersEveryRegisterAndOkWritesTheChosenOnes) {
  ASSERT_GT(names.size(), 4u);
  // Removes the first entry so that the dialog starts with nothing chosen.
  UndefRes("rwe_0");
  kit::Window reg = static_cast<kit::Window>(gui::invoke(gui::W_REGISTER, gui::window_argument(kit::kNoWindow)));
  ASSERT_NE(reg, kit::kNoWindow);
  // No entries means no cells. The text found at the end therefore comes from OK.
  EXPECT_EQ(gui::register_cells_text(), "");
  Lines available, selected;
  std::string enabled;
  open([&](kit::Window d) {
    available = kit::list_items(d, 7);
    selected = kit::list_items(d, 13);
    // One digit per control in the order listed. "0000010" means that only 10 (Add All) is
    // enabled: with no line selected and nothing changed, even OK is off.
    for (int id : {1, 4, 5, 8, 9, 10, 11}) enabled += kit::ctl_enabled(d, id) ? '1' : '0';
    // Row 0 is "Decoded Status", so rows 1 and 3 are names[0] and names[2]. After OK the entries
    // read 30000, 0, 2 and the closing -1.
    for (int row : {0, 1, 3}) click_row(d, 7, row);
    click(d, 8);
    click(d, 1);
  });
  Lines expected{"Decoded Status"};
  expected.insert(expected.end(), names.begin(), names.end());
  EXPECT_EQ(available, expected);
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(enabled, "0000010");
  EXPECT_STREQ(GetRes("rwe_0"), "30000");
  EXPECT_STREQ(GetRes("rwe_1"), "0");
  EXPECT_STREQ(GetRes("rwe_2"), "2");
  EXPECT_STREQ(GetRes("rwe_3"), "-1");
  // The open window shows the chosen registers without being opened again.
  std::string cells = gui::register_cells_text();
  EXPECT_NE(cells.find(names[0] + "="), std::string::npos) << cells;
  EXPECT_NE(cells.find(names[2] + "="), std::string::npos) << cells;
}

// Starts from a list with one entry and no closing -1, which must still read as just that
// register, then moves lines both ways and cancels.
TEST_F(RegwinSetup, OneEntryWithoutItsEndAndRemovingDecodedStatus) {
  DefineRes("rwe_0", "0");
  // The test means nothing if an entry follows, so this is checked first.
  ASSERT_FALSE(HasRes("rwe_1"));
  Lines selected, available;
  open([&](kit::Window d) {
    selected = kit::list_items(d, 13);
    click_row(d, 7, 0);  // Decoded Status
    click(d, 8);
    EXPECT_EQ(kit::list_items(d, 13), (Lines{names[0], "Decoded Status"}));
    // With "Decoded Status" and names[0] gone, the available list starts at names[1], so row 1 is
    // names[2]. The removed line must land right behind it, at index 2.
    click_row(d, 7, 1);   // the third register
    click_row(d, 13, 1);  // Decoded Status
    click(d, 9);
    available = kit::list_items(d, 7);
    click(d, 10);  // Add All
    EXPECT_TRUE(kit::list_items(d, 7).empty());
    // Every register plus "Decoded Status" is now on the chosen side.
    EXPECT_EQ(kit::list_items(d, 13).size(), names.size() + 1);
    // Cancel, after all these moves, must leave the settings as they were: rwe_0 still 0 and rwe_1
    // still undefined, which reads as an empty text.
    click(d, 2);
  });
  EXPECT_EQ(selected, (Lines{names[0]}));
  // Guards the indexing below against a short list.
  ASSERT_GT(available.size(), 3u);
  EXPECT_EQ(available[1], names[2]);
  EXPECT_EQ(available[2], "Decoded Status");
  EXPECT_STREQ(GetRes("rwe_0"), "0");
  EXPECT_STREQ(GetRes("rwe_1"), "");
}

// Starts from a properly closed list of the first three registers and checks the moves through the
// buttons, then the order OK stores.
TEST_F(RegwinSetup, MoveUpAndDownInTheDialog) {
  DefineRes("rwe_0", "0");
  DefineRes("rwe_1", "1");
  DefineRes("rwe_2", "2");
  DefineRes("rwe_3", "-1");
  open([&](kit::Window d) {
    click_row(d, 13, 0);
    click(d, 4);  // the top line stays
    EXPECT_EQ(kit::list_items(d, 13), (Lines{names[0], names[1], names[2]}));
    // The selection survived the refused move up, so this moves names[0] without another click on
    // the row. Afterwards row 2, the line below it, is selected.
    click(d, 5);
    EXPECT_EQ(kit::list_items(d, 13), (Lines{names[1], names[0], names[2]}));
    EXPECT_EQ(kit::list_selected(d, 13), (Picks{2}));
    click(d, 1);
  });
  EXPECT_STREQ(GetRes("rwe_0"), "1");
  EXPECT_STREQ(GetRes("rwe_1"), "0");
}

}  // namespace
