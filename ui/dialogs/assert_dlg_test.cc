// Assertions: the lines OK sends (state changes, deletions from the top
// down, new ones) and the dialog worked on a table of four.
#include "ui/dialogs/assert_dlg.h"

#include "kernel/executor.h"
#include "program/assert.h"
#include "program/process.h"
#include "ui/dialogs/dialog_testing.h"

namespace {

using kit::test::click;

// Calls assert_ok_lines directly, without a dialog. Entries that keep their original and its state
// add no line, so each row's expected lines come from its changed state, its -1 entry or its
// deleted flags.
TEST(AssertLines, OrderKeepsTheNumbersValid) {
  using E = gui::AssertEntry;
  std::vector<int> states = {1, 1, 1, 1};
  struct Row {
    const char* name;
    std::vector<E> work;
    std::vector<bool> deleted;
    std::vector<std::string> lines;
  } rows[] = {
      {"delete 1 and 3", {{0, {"x"}, 1}, {2, {"x"}, 1}}, {false, true, false, true}, {"3 a d", "1 a d"}},
      {"edit 2",
       {{0, {"x"}, 1}, {1, {"x"}, 1}, {-1, {"echo a", "echo\tb"}, 1}, {3, {"x"}, 1}},
       {false, false, true, false},
       {"2 a d", "a echo a echo b"}},
      {"suspend 3, delete 1", {{0, {"x"}, 1}, {3, {"x"}, 2}, {2, {"x"}, 1}}, {false, true, false, false},
       {"3 a s", "1 a d"}},
      {"activate 0", {{0, {"x"}, 1}}, {false, true, true, true}, {"3 a d", "2 a d", "1 a d"}},
      {"nothing", {{0, {"x"}, 1}, {1, {"x"}, 1}, {2, {"x"}, 1}, {3, {"x"}, 1}}, {false, false, false, false}, {}},
  };
  for (const Row& r : rows) EXPECT_EQ(gui::assert_ok_lines(r.work, states, r.deleted), r.lines) << r.name;
  // The rows above start from active originals and so can't produce a reactivation; this one
  // starts suspended and expects "a a".
  std::vector<int> suspended = {2};
  EXPECT_EQ(gui::assert_ok_lines({{0, {"x"}, 1}}, suspended, {false}), (std::vector<std::string>{"0 a a"}));
  EXPECT_EQ(gui::assert_list_line({0, {}, 1}, 3), "* 3");
  EXPECT_EQ(gui::assert_list_line({0, {}, 2}, 12), " 12");
}

// Starts each test with assertions "echo 0" to "echo 3". Recording begins after they are made, so
// their own lines stay out of what recorded() returns.
class Assertions : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    for (int i = 0; i < 4; ++i) ExecUserLine(("a echo " + std::to_string(i)).c_str());
    ExecUserLine(">rec.cmd");
  }
  void open() { gui::invoke(127, gui::window_argument(kit::kNoWindow)); }
  // The lines OK ran since the last call, from the record file.
  std::string recorded() {
    // The record file is closed before it is read, then opened again so that the next call sees
    // just the lines that follow.
    ExecUserLine(">c");
    std::string text = read("rec.cmd");
    ExecUserLine(">rec.cmd");
    return text;
  }
  static std::string table() {
    std::string out;
    for (const Assertion& a : CurProcess()->assertions.list)
      out += (a.state == kAssertActive ? "*" : "-") + a.text + "|";
    return out;
  }
};

// Labels are row numbers, not original ones. After the first delete, row 1 holds original 3, so
// deleting row 1 twice removes 1 and 3. Running "3 a d" leaves 0, 1, 2; "1 a d" then moves 2 into
// place 1, giving 0, 2.
TEST_F(Assertions, DeleteOneAndThree) {
  drive(127, [](kit::Window d) {
    EXPECT_EQ(kit::list_items(d, 7), (std::vector<std::string>{"* 0", "* 1", "* 2", "* 3"}));
    EXPECT_TRUE(kit::ctl_checked(d, 8));
    kit::list_select(d, 7, 1, true);
    click(d, 5);
    EXPECT_EQ(kit::list_items(d, 7), (std::vector<std::string>{"* 0", "* 1", "* 2"}));
    kit::list_select(d, 7, 1, true);  // the last one, moved into the hole
    click(d, 5);
    click(d, 1);
  });
  open();
  EXPECT_EQ(recorded(), "3 a d\n1 a d\n");
  EXPECT_EQ(table(), "*echo 0|*echo 2|");
}

TEST_F(Assertions, EditTwoAndADoubleClickOnZero) {
  // The driver for the edit dialog must be in place first, because the click on Edit in the 127
  // driver opens 108 from within.
  drive(108, [](kit::Window e) {
    EXPECT_EQ(kit::win_title(e), "Edit Assertion");
    EXPECT_EQ(kit::ctl_text(e, 5), "2");
    EXPECT_EQ(kit::ctl_text(e, 6), "echo 2");
    kit::ctl_set_text(e, 6, "echo 22\nx");
    click(e, 1);
  });
  drive(127, [](kit::Window d) {
    kit::list_select(d, 7, 2, true);
    click(d, 4);
    EXPECT_EQ(kit::list_items(d, 10), (std::vector<std::string>{"echo 22", "x"}));
    kit::test::double_click_row(d, 7, 0);
    EXPECT_EQ(kit::list_text(d, 7, 0), "  0");
    EXPECT_EQ(kit::list_first_selected(d, 7), 0);
    click(d, 1);
  });
  open();
  EXPECT_EQ(recorded(), "0 a s\n2 a d\na echo 22 x\n");
  // Deleting 2 moves 3 into its place, and the edited text is appended as a new assertion, so it
  // ends up last although its row in the dialog was 2.
  EXPECT_EQ(table(), "-echo 0|*echo 1|*echo 3|*echo 22 x|");
}

// The suspension must run while the assertion is still number 3; the deletion of 1 then moves it,
// suspended, into place 1. The second opening changes just the switch and must send nothing but
// "A". The third checks that the box follows the real state, and leaves by Cancel.
TEST_F(Assertions, SuspendThreeDeleteOneAndTheGlobalSwitch) {
  drive(127, [](kit::Window d) {
    kit::test::double_click_row(d, 7, 3);
    kit::list_select(d, 7, 1, true);
    click(d, 5);
    click(d, 1);
  });
  open();
  EXPECT_EQ(recorded(), "3 a s\n1 a d\n");
  EXPECT_EQ(table(), "*echo 0|-echo 3|*echo 2|");

  drive(127, [](kit::Window d) {
    click(d, 8);
    click(d, 1);
  });
  open();
  EXPECT_EQ(recorded(), "A\n");
  EXPECT_FALSE(AssertionsActive());
  drive(127, [](kit::Window d) {
    EXPECT_FALSE(kit::ctl_checked(d, 8));
    click(d, 2);
  });
  open();
}

TEST_F(Assertions, NewAtTheEnd) {
  drive(108, [](kit::Window e) {
    EXPECT_EQ(kit::win_title(e), "New Assertion");
    EXPECT_EQ(kit::ctl_text(e, 4), "Assertion id:");
    // The id shown is the row the new entry will get, the size of the copy before it is added: 4
    // with rows 0 to 3.
    EXPECT_EQ(kit::ctl_text(e, 5), "4");
    kit::ctl_set_text(e, 6, "echo new");
    click(e, 1);
  });
  drive(127, [](kit::Window d) {
    click(d, 3);
    EXPECT_EQ(kit::list_items(d, 7).back(), "* 4");
    click(d, 1);
  });
  open();
  EXPECT_EQ(recorded(), "a echo new\n");
  EXPECT_EQ(table(), "*echo 0|*echo 1|*echo 2|*echo 3|*echo new|");
}

}  // namespace
