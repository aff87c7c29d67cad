// The settings dialogs: Initialization and Startup store their texts as
// typed (Cancel nothing), Source Window Setup stores the step mode and
// tells the command language about changed switches in one line.
#include "kernel/executor.h"
#include "kernel/startup.h"
#include "ui/dialogs/buffer_setup.h"
#include "ui/dialogs/dialog_testing.h"
#include "ui/dialogs/srcwin_setup.h"
#include "ui/dialogs/startup_opts.h"

namespace {

using kit::test::click;

// A switch appears only when its value changed, $autosrc before $symbols, with a semicolon only
// between two. No change gives an empty line.
TEST(SrcwinSetupLine, ChangedSwitchesOnly) {
  struct Row {
    bool auto_was, auto_now, sym_was, sym_now;
    const char* line;
  } rows[] = {
      {true, false, false, true, "$autosrc=\"off\";$symbols=\"on\""},
      {false, true, true, false, "$autosrc=\"on\";$symbols=\"off\""},
      {true, true, true, false, "$symbols=\"off\""},
      {false, true, false, false, "$autosrc=\"on\""},
      {true, true, false, false, ""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(gui::srcwin_setup_line(r.auto_was, r.auto_now, r.sym_was, r.sym_now), r.line) << r.line;
}

// An empty subclass, which gives these tests their own suite name over the shared fixture.
class Setup : public DialogTest {};

// The first run ends with OK, the other two with Cancel, one in each dialog.
TEST_F(Setup, InitializationStoresTextsAsTyped) {
  // Given a value beforehand to show that control 7 is filled from the setting and that OK writes
  // it back unchanged.
  DefineRes("init_assert_max", "16");
  drive(147, [](kit::Window d) {
    EXPECT_EQ(kit::ctl_text(d, 7), "16");
    // Not a number, and still stored: the dialog does not check what was typed.
    kit::ctl_set_text(d, 5, "abc");
    click(d, 1);
  });
  gui::invoke(147, nullptr);
  EXPECT_STREQ(GetRes("init_breakpt_max"), "abc");
  EXPECT_STREQ(GetRes("init_assert_max"), "16");

  // A copy of all settings, compared by position after both cancelled dialogs.
  std::vector<ResPair> before = ListRes();
  drive(147, [](kit::Window d) {
    kit::ctl_set_text(d, 5, "7");
    click(d, 2);
  });
  gui::invoke(147, nullptr);
  drive(149, [](kit::Window d) {
    kit::ctl_set_text(d, 7, "/nowhere");
    click(d, 2);
  });
  gui::invoke(149, nullptr);
  std::vector<ResPair> after = ListRes();
  // Equal sizes are required before the loop indexes both lists together.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].value, before[i].value) << after[i].name;
}

// The list offered in the dialog must be the one FillCpuTypeList yields, with its single type
// already shown in the field.
TEST_F(Setup, StartupListsTheProcessorTypes) {
  std::vector<std::string> types;
  EXPECT_EQ(FillCpuTypeList(types), 1);
  EXPECT_EQ(types, (std::vector<std::string>{"251"}));
  std::vector<std::string> listed;
  drive(149, [&](kit::Window d) {
    listed = kit::list_items(d, 9);
    EXPECT_EQ(kit::ctl_text(d, 9), "251");
    // The two directory texts are typed while the processor type is left alone, yet OK stores all
    // three.
    kit::ctl_set_text(d, 7, "/opt/etc");
    kit::ctl_set_text(d, 8, "src;lib");
    click(d, 1);
  });
  gui::invoke(149, nullptr);
  EXPECT_EQ(listed, types);
  EXPECT_STREQ(GetRes("pvnstartup_etc_dir"), "/opt/etc");
  EXPECT_STREQ(GetRes("pvnstartup_source_dirs"), "src;lib");
  EXPECT_STREQ(GetRes("cpu_type"), "251");
}

// Control 7 follows vfAutoSwitch and control 6 vfSymbolicAsm. Controls 3 and 4 are the step modes
// stored as 1 and 2.
TEST_F(Setup, SourceWindowSetupBothSwitchesInOneLine) {
  // Opposite starting values, so that one click on each box changes both switches, in opposite
  // directions.
  vfAutoSwitch = true;
  vfSymbolicAsm = false;
  drive(519, [](kit::Window d) {
    EXPECT_TRUE(kit::ctl_checked(d, 3));
    EXPECT_TRUE(kit::ctl_checked(d, 7));
    EXPECT_FALSE(kit::ctl_checked(d, 6));
    click(d, 6);
    click(d, 7);
    click(d, 1);
  });
  gui::invoke(519, nullptr);
  // One command line carries both changes; two separate lines would fail here.
  EXPECT_EQ(lines, (std::vector<std::string>{"run: $autosrc=\"off\";$symbols=\"on\""}));
  EXPECT_FALSE(vfAutoSwitch);
  EXPECT_TRUE(vfSymbolicAsm);
  EXPECT_STREQ(GetRes("srcwin_autoswitch"), "FALSE");
  EXPECT_STREQ(GetRes("srcwin_symbolic_asm"), "TRUE");
  EXPECT_STREQ(GetRes("srcwin_stepmode"), "1");
  // The kernel took the texts: the specials read back as numbers.
  ExecUserLine("$autosrc=\"on\"");
  EXPECT_TRUE(vfAutoSwitch);
  ExecUserLine("$autosrc=\"off\"");
  EXPECT_FALSE(vfAutoSwitch);

  // Second round: only the step mode changes. It is a setting and not a switch, so no command line
  // may be run.
  lines.clear();
  drive(519, [](kit::Window d) {
    click(d, 4);
    // Choosing one step mode clears the other.
    EXPECT_FALSE(kit::ctl_checked(d, 3));
    click(d, 1);
  });
  gui::invoke(519, nullptr);
  EXPECT_TRUE(lines.empty());
  EXPECT_STREQ(GetRes("srcwin_stepmode"), "2");
  // Opened again to see that the stored step mode 2 comes back as control 4.
  drive(519, [](kit::Window d) {
    EXPECT_TRUE(kit::ctl_checked(d, 4));
    click(d, 2);
  });
  gui::invoke(519, nullptr);
}

}  // namespace
