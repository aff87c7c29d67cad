// The dialogs' command lines from their fields, and the unknown-control box
// of each dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "program/program_testing.h"
#include "ui/dialogs/breaks.h"
#include "ui/dialogs/find.h"
#include "ui/dialogs/funcs.h"
#include "ui/dialogs/monitor.h"
#include "ui/kit/testing.h"
#include "ui/registry.h"
#include "ui/res/res.h"
#include "ui/windows/source.h"

namespace {

TEST(Dialogs, FindLineCommands) {
  struct Case {
    const char* text;
    const char* line;
    const char* error;
  } cases[] = {
      {"12", "12", ""}, {"12 ", "12", ""}, {"  7  ", "7", ""}, {"", "0", ""},
      {"12a", "", "'a' is not a digit"}, {"1 2", "", "'2' is not a digit"}, {"x", "", "'x' is not a digit"},
  };
  for (const Case& c : cases) {
    gui::LineCommand got = gui::find_line_command(c.text);
    EXPECT_EQ(got.line, c.line) << c.text;
    EXPECT_EQ(got.error, c.error) << c.text;
  }
}

// After the slash come count, letter and size in that order, so "count/4x2" is count 4, letter x,
// size 2. A blank letter adds none, and with no format at all the slash goes too. An empty
// expression gives an empty text without an error, whatever the format; a bad size or count gives
// an error and no text.
TEST(Dialogs, ExpressionFormats) {
  struct Case {
    const char* expr;
    char letter;
    const char* size;
    const char* count;
    const char* text;
    const char* error;
  } cases[] = {
      {"count", 'x', "2", "4", "count/4x2", ""},
      {"count", 't', "", "", "count/t", ""},
      {"count", ' ', "", "", "count", ""},
      {"count", ' ', "", "3", "count/3", ""},
      {"count", 'd', "8", "", "count/d8", ""},
      {"", 'x', "2", "4", "", ""},
      {"count", 'x', "3", "", "", "Value size: 3 illegal.\nLegal values: none, 1, 2, 4, 8."},
      {"count", 'x', "", "-1", "", "Number of values: -1 illegal.\nLegal values: none, 1, 2, 3, ..."},
  };
  for (const Case& c : cases) {
    gui::ExprText got = gui::expr_with_format(c.expr, c.letter, c.size, c.count);
    EXPECT_EQ(got.text, c.text) << c.expr << " " << c.letter << c.size << "/" << c.count;
    EXPECT_EQ(got.error, c.error) << c.expr << " " << c.size << "/" << c.count;
  }
}

// The second argument turns '/' into '?'. The last one puts a separate "Z" line before the search,
// and the comparison checks that order. An empty text with no flags gives no lines at all.
TEST(Dialogs, SearchLinesAndCall) {
  using V = std::vector<std::string>;
  EXPECT_EQ(gui::search_lines("count", false, false, false), V{"/count"});
  EXPECT_EQ(gui::search_lines("count", true, false, false), V{"?count"});
  EXPECT_EQ(gui::search_lines("", false, true, false), V{"Z"});
  EXPECT_EQ(gui::search_lines("x", true, false, true), (V{"Z", "?x"}));
  EXPECT_EQ(gui::search_lines("", false, false, false), V{});
  EXPECT_EQ(gui::call_line("main", "1,2"), "main(1,2)");
}

TEST(Dialogs, CodeBreakpointAddresses) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t addr;
  } cases[] = {
      {"0x10", true, 0x10}, {" 0XfF ", true, 0xff}, {"017", true, 15},  {"0", true, 0},
      {"12", true, 12},     {"0x1g", false, 0},     {"0x", false, 0},   {"08", false, 0},
      {"12 3", false, 0},   {"", false, 0},         {"-1", false, 0},   {"1a", false, 0},
  };
  for (const Case& c : cases) {
    std::uint32_t addr = 0;
    EXPECT_EQ(gui::parse_break_address(c.text, &addr), c.ok) << c.text;
    // A refused text leaves addr unwritten, so the value is compared only for accepted ones.
    if (c.ok) EXPECT_EQ(addr, c.addr) << c.text;
  }
}

class DialogControls : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite: the dialogs are created by resource number, and
  // some of them query the program model while filling their fields.
  static void SetUpTestSuite() {
    InitProgramModelForTests();
    kit::add_resources(res::debugger_table());
  }
};

// An unknown control id sent to each dialog gives its box; the dialog stays.
TEST_F(DialogControls, UnknownControlGivesTheBox) {
  struct Case {
    int number;
    const char* name;
  } cases[] = {
      {132, "D_FIND_FUNC"},  {133, "D_FIND_LINE"},     {134, "D_FIND_ADDR"},  {135, "D_SEARCH_STR"},
      {522, "D_MODULE"},     {142, "D_MONITOR_SETUP"}, {143, "D_EXPR_SETUP"}, {117, "D_EXEC_FUNC"},
      {118, "D_FUNC_LISTS"}, {119, "D_INSPECTVAR"},    {120, "D_VAR_LISTS"},  {128, "D_BREAK"},
      {130, "D_CBREAK"},     {146, "D_DBREAK"},
  };
  // Registered once for the whole loop; it presses OK in the error box that each dialog raises.
  kit::test::answer("Unrecognized control", "OK");
  for (const Case& c : cases) {
    // Cleared for each dialog, so the search at the end sees only what this one logged.
    kit::test::clear_log();
    // The callback has to be registered before invoke, because a modal dialog keeps invoke from
    // returning until it is closed. The checks on the open dialog therefore run inside the
    // callback.
    kit::test::answer_dialog(c.number, [&](kit::Window dlg) {
      kit::Event ev;
      ev.kind = kit::E_CONTROL;
      ev.ctl.id = 99;
      kit::send_event(dlg, ev);
      EXPECT_TRUE(kit::win_alive(dlg)) << c.name;
      kit::test::shot(dlg, std::string("dialog_") + c.name);
      // Closes the dialog so that the invoke below can return.
      kit::test::click(dlg, 2);
    });
    gui::ModuleRequest module;
    gui::PickRequest pick;
    gui::ExprRequest expr;
    gui::BreakDialogRecord breakpoint;
    breakpoint.data = c.number == 146;
    // The argument is untyped and each dialog casts it to its own request type, so number and
    // record must match here. Dialogs without a request get null.
    void* argument = nullptr;
    if (c.number == 130 || c.number == 146) argument = &breakpoint;
    if (c.number == 522) argument = &module;
    if (c.number == 118 || c.number == 120) argument = &pick;
    if (c.number == 143) argument = &expr;
    gui::invoke(c.number, argument);
    const auto& log = kit::test::log();
    std::string want = std::string("error: Unrecognized control in \"") + c.name + "\"";
    EXPECT_NE(std::find(log.begin(), log.end(), want), log.end()) << c.name;
  }
}

// Call a Function (greyed in the menu in this build) through invoke: an
// unknown name keeps the dialog and both texts; Browse then Cancel empties
// the name.
TEST_F(DialogControls, CallAFunctionRefusesAnUnknownName) {
  kit::test::answer("is not a function", "OK");
  // In this dialog 6 is the function name, 8 the arguments, 1 OK, 2 Cancel and 3 Browse.
  kit::test::answer_dialog(117, [](kit::Window dlg) {
    kit::test::type(dlg, 6, "nosuch");
    kit::test::type(dlg, 8, "1,2");
    // The error box opens and is answered within this click, so the next lines see the dialog
    // after the refusal.
    kit::test::click(dlg, 1);
    EXPECT_TRUE(kit::win_alive(dlg));
    EXPECT_EQ(kit::ctl_text(dlg, 6), "nosuch");
    EXPECT_EQ(kit::ctl_text(dlg, 8), "1,2");
    // Browse, then Cancel in Function Lists: the name field is emptied.
    kit::test::answer_dialog(118, [](kit::Window lists) { kit::test::click(lists, 2); });
    // Opens the nested dialog 118, whose answer had to be in place first.
    kit::test::click(dlg, 3);
    EXPECT_EQ(kit::ctl_text(dlg, 6), "");
    kit::test::click(dlg, 2);
  });
  gui::invoke(117, nullptr);
  const auto& log = kit::test::log();
  EXPECT_NE(std::find(log.begin(), log.end(), "error: 'nosuch' is not a function"), log.end());
}

}  // namespace
