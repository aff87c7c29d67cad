// The GUI's menus and helpers inside the kit's test application: every item
// of menu 1052 in the three states (idle without and with a program, busy)
// by the rule each item is enabled by, the step-mode marks, and the helpers
// that convert texts, geometry and help file names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "kernel/executor.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "ui/cmdwin.h"
#include "ui/guiui.h"
#include "ui/helpers.h"
#include "ui/kit/testing.h"
#include "ui/registry.h"
#include "ui/res/res.h"

namespace {

namespace fs = std::filesystem;

// The debugger started once in a temporary directory: the kernel, the
// debugger's menu bar on the test's task window and the command window.
class Debugger : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ui_menus_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
    // The located example, for the state with a program.
    std::string loc = std::string(TARN_BINARY_DIR) + "/bin/tarnloc -o hi.abs " + TARN_SOURCE_DIR +
                      "/examples/hi.out " + TARN_SOURCE_DIR + "/examples/greet.out > /dev/null";
    ASSERT_EQ(std::system(loc.c_str()), 0);
    set_front_end(gui::gui_front_end());
    kit::add_resources(res::debugger_table());
    kit::app_set_menu_bar(gui::kMenuBar, gui::kAccelTable, gui::kHelpCommand);
    static char name[] = "tarnwin";
    static char* argv[] = {name, nullptr};
    InitDebugger(1, argv);
  }
  void TearDown() override {
    std::error_code ec;
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir_, ec);
  }

 private:
  fs::path dir_;
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new Debugger);

kit::Window open_command_window() {
  if (!gui::command_window()) gui::invoke(gui::W_NCOMMAND, nullptr);
  // The first tick (the start-up automation) passes.
  kit::test::wait_until([] { return false; }, 300);
  return gui::command_window();
}

// The enabled state of every item: idle without a program, idle with one,
// busy. The simulator has no emulator link, no transparency mode, no
// function calls and no trace set-up; its trace kinds are assembly level
// and high level; there is no source window, so never a cursor.
struct Row {
  int id;
  bool idle, loaded, busy;
};
constexpr bool Y = true, N = false;
const Row kRows[] = {
    {1161, Y, Y, N}, {1162, N, Y, N}, {1164, N, Y, N}, {1166, N, N, N}, {1167, N, N, N}, {1168, N, N, N},
    {1171, Y, Y, Y}, {1173, Y, Y, Y}, {1175, N, N, N}, {1176, N, N, N}, {1177, N, N, N}, {1178, N, N, N},
    {1011, N, N, N}, {1184, N, Y, N}, {1185, N, Y, N}, {1186, N, Y, N}, {1183, N, Y, N}, {1189, N, Y, N},
    {1191, Y, Y, Y}, {1192, Y, Y, N}, {1193, Y, Y, N}, {1195, N, N, N}, {1196, N, Y, N}, {1255, Y, Y, Y},
    {1256, Y, Y, Y}, {1197, Y, Y, N}, {1198, Y, Y, N}, {1199, Y, Y, N}, {1206, Y, Y, N}, {1207, N, N, N},
    {1210, Y, Y, N}, {1253, N, N, N}, {1005, N, N, N}, {1257, N, Y, N}, {1258, N, Y, N}, {1211, Y, Y, N},
    {1209, Y, Y, N}, {1212, Y, Y, N}, {1213, Y, Y, N}, {1194, N, Y, N}, {1008, N, Y, N}, {1251, Y, Y, N},
    {1001, N, N, N}, {1215, Y, Y, N}, {1204, Y, Y, N}, {1205, N, N, N}, {1217, Y, Y, N}, {1004, N, N, N},
    {1227, Y, Y, Y}, {1228, Y, Y, N}, {1094, Y, Y, Y}, {1073, N, N, N}, {1230, Y, Y, Y}, {1231, Y, Y, Y},
    {1234, Y, Y, Y}, {1237, Y, Y, Y}, {1245, Y, Y, N}, {1246, N, N, N}, {1247, N, Y, N}, {1248, N, Y, N},
    {1249, Y, Y, N}, {1006, N, Y, N}, {1007, Y, Y, N}, {1009, N, N, N}, {1241, Y, Y, N}, {1242, Y, Y, N},
    {1243, Y, Y, N}, {1220, N, Y, N}, {1221, N, Y, N}, {1222, N, Y, N}, {1223, N, Y, N}, {1226, N, Y, N},
    {1232, N, Y, N}, {1235, N, Y, N}, {1250, N, Y, N}, {32451, Y, Y, Y},
};

// Every item of the menu bar's table, submenus included.
void collect(std::span<const res::MenuItem> items, std::vector<int>& ids) {
  for (const res::MenuItem& m : items) {
    if (!m.submenu.empty()) collect(m.submenu, ids);
    if (m.id) ids.push_back(m.id);
  }
}

TEST(Menus, TheTableHoldsEveryItemOnce) {
  std::vector<int> ids;
  for (const res::MenuBar& bar : res::debugger_table().menus)
    if (bar.number == gui::kMenuBar) collect(bar.items, ids);
  std::vector<int> expected;
  for (const Row& r : kRows) expected.push_back(r.id);
  std::sort(ids.begin(), ids.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ids.size(), 76u);
  EXPECT_EQ(ids, expected);
}

TEST(Menus, TheAcceleratorsSendTheirCommands) {
  using K = std::tuple<int, bool, bool, bool, int>;  // key, shift, control, alt, command
  std::vector<K> keys;
  for (const res::AccelTable& t : res::debugger_table().accels)
    if (t.number == gui::kAccelTable)
      for (const res::Accel& a : t.keys) keys.emplace_back(a.key, a.shift, a.control, a.alt, a.id);
  std::vector<K> expected = {
      {'C', 0, 1, 0, 32028},      {kit::K_F1, 0, 0, 0, 32451}, {'X', 0, 0, 1, 1171},
      {kit::K_INS, 0, 1, 0, 1175}, {kit::K_INS, 1, 0, 0, 1176}, {kit::K_DEL, 0, 0, 0, 1177},
      {kit::K_F3, 0, 0, 0, 1189}, {kit::K_F5, 0, 0, 0, 1193},  {kit::K_F7, 0, 0, 0, 1195},
      {kit::K_F8, 0, 0, 0, 1197}, {kit::K_F10, 0, 0, 0, 1198}, {kit::K_F9, 0, 0, 0, 1253},
      {'M', 0, 0, 1, 1209},       {'I', 0, 0, 1, 1213},
  };
  EXPECT_EQ(keys, expected);
}

TEST(Menus, ItemsFollowTheirRuleInEveryState) {
  kit::Window cmd = open_command_window();
  ASSERT_TRUE(cmd);
  auto check = [&](const char* state, bool Row::*column) {
    for (const Row& r : kRows) EXPECT_EQ(kit::menu_item_enabled(r.id), r.*column) << state << ": item " << r.id;
  };
  gui::update_menus(cmd);
  check("idle", &Row::idle);
  EXPECT_TRUE(kit::ctl_enabled(cmd, gui::kCmdInput));
  SetBusy();
  gui::update_menus(cmd);
  check("busy", &Row::busy);
  EXPECT_FALSE(kit::ctl_enabled(cmd, gui::kCmdInput));
  EXPECT_FALSE(kit::ctl_enabled(cmd, gui::kCmdExecute));
  ClearBusy();
  kit::test::answer("Load new symbol table", "Yes");
  ASSERT_TRUE(gui::run_command_line(cmd, "N hi.abs"));
  check("loaded", &Row::loaded);
  EXPECT_TRUE(kit::ctl_enabled(cmd, gui::kCmdHistory));
}

TEST(Menus, StepModeMarksAndTheSavingToggle) {
  kit::Window cmd = open_command_window();
  gui::do_MB_COMMAND(cmd, 1256, false, false);
  EXPECT_TRUE(kit::menu_item_checked(1256));
  EXPECT_FALSE(kit::menu_item_checked(1255));
  gui::do_MB_COMMAND(cmd, 1255, false, false);
  EXPECT_TRUE(kit::menu_item_checked(1255));
  EXPECT_FALSE(kit::menu_item_checked(1256));
  bool before = GetResBool("desktop_options_save");
  gui::do_MB_COMMAND(cmd, 1234, false, false);
  EXPECT_EQ(GetResBool("desktop_options_save"), !before);
  EXPECT_EQ(kit::menu_item_checked(1234), !before);
  gui::do_MB_COMMAND(cmd, 1234, false, false);
  EXPECT_EQ(GetResBool("desktop_options_save"), before);
}

TEST(Menus, ARunningLineRefusesTheNextWithABeep) {
  kit::Window cmd = open_command_window();
  SetBusy();
  kit::test::clear_log();
  EXPECT_EQ(gui::run_command_line(cmd, "1+2"), 0);
  ClearBusy();
  ASSERT_FALSE(kit::test::log().empty());
  EXPECT_EQ(kit::test::log().front(), "beep");
}

// A long line is never cut into another command: one the kernel's macro
// expansion cannot hold is refused by it, one past the line reader's
// length by the box.
TEST(Menus, AnOverlongLineIsRefusedWhole) {
  kit::Window cmd = open_command_window();
  auto padded = [](size_t n) {
    std::string line(n, ' ');
    line.replace(0, 3, "1+2");
    return line;
  };
  std::vector<std::string> out;
  gui::set_trace([&](const std::string& l) { out.push_back(l); });
  EXPECT_EQ(gui::run_command_line(cmd, padded(190)), 1);
  kit::test::answer("out of space", "OK");
  EXPECT_EQ(gui::run_command_line(cmd, padded(300)), 0);
  kit::test::answer("Command line too long", "OK");
  EXPECT_EQ(gui::run_command_line(cmd, padded(gui::kCommandLineMax + 1)), 0);
  gui::set_trace(nullptr);
  EXPECT_EQ(kit::test::log().back(), "error: Command line too long");
  EXPECT_EQ(std::count(out.begin(), out.end(), "out: 3"), 1);
}

TEST(Menus, TheHistoryKeepsItsLastLines) {
  kit::Window cmd = open_command_window();
  DefineResInt("init_history_max", 20);
  for (int i = 0; i < 25; ++i) gui::add_command_history(0, std::to_string(i));
  std::vector<std::string> shown = kit::list_items(cmd, gui::kCmdHistory);
  ASSERT_EQ(shown.size(), 20u);
  EXPECT_EQ(shown.front(), "5");
  EXPECT_EQ(shown.back(), "24");
  EXPECT_EQ(kit::list_selected(cmd, gui::kCmdHistory), std::vector<int>{19});
}

// Emulator mode is built, though the simulator never offers it.
TEST(Menus, SetCmdModeSwitchesTitleAndHistory) {
  kit::Window cmd = open_command_window();
  gui::add_command_history(1, "emulator line\n");
  gui::SetCmdMode(1);
  EXPECT_EQ(kit::win_title(cmd), "Command : Emulator");
  EXPECT_EQ(kit::list_items(cmd, gui::kCmdHistory), std::vector<std::string>{"emulator line"});
  EXPECT_TRUE(kit::test::widget(cmd, gui::kCmdOutput)->isHidden());
  gui::SetCmdMode(0);
  EXPECT_EQ(kit::win_title(cmd), "Command : Pervane");
  EXPECT_FALSE(kit::test::widget(cmd, gui::kCmdOutput)->isHidden());
}

TEST(Helpers, LinesSplitAndJoinBack) {
  using V = std::vector<std::string>;
  struct {
    std::string text;
    V lines;
  } cases[] = {
      {"one\ntwo", V{"one", "two"}}, {"one\n", V{"one", ""}}, {"", V{""}}, {"\n\n", V{"", "", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gui::split_lines(c.text), c.lines) << c.text;
    EXPECT_EQ(gui::join_lines(c.lines), c.text);
  }
}

TEST(Helpers, GeometryNeedsFourNumbers) {
  kit::Rect r{1, 2, 3, 4};
  gui::save_window_geometry("window_trace", r);
  kit::Rect back;
  EXPECT_EQ(gui::load_window_geometry("window_trace", back), 0);
  EXPECT_EQ(back, r);
  DefineRes("window_trace.left", "x7");
  EXPECT_EQ(gui::load_window_geometry("window_trace", back), -1);
  EXPECT_EQ(gui::load_window_geometry("window_nothing", back), -1);
}

TEST(Helpers, TheHelpFileNameHasOneSlash) {
  std::string saved = GetRes("pvnstartup_etc_dir");
  for (const char* dir : {"/opt/tarn/etc", "/opt/tarn/etc/"}) {
    DefineRes("pvnstartup_etc_dir", dir);
    EXPECT_EQ(gui::help_file_name(), "/opt/tarn/etc/tarnwin.html");
  }
  DefineRes("pvnstartup_etc_dir", "");
  EXPECT_EQ(gui::help_file_name(), "tarnwin.html");
  DefineRes("pvnstartup_etc_dir", saved.c_str());
}

TEST(Helpers, AnUnknownNumberIsANote) {
  kit::test::answer("invoke: Unknown dialog or window", "OK");
  EXPECT_EQ(gui::invoke(9999, nullptr), 0);
  EXPECT_EQ(kit::test::log(), std::vector<std::string>{"note: invoke: Unknown dialog or window"});
}

TEST(Helpers, TheWindowSlots) {
  EXPECT_EQ(gui::window_slot_of(513), 5);
  EXPECT_EQ(gui::window_slot_of(707), 13);
  EXPECT_EQ(gui::window_slot_of(148), gui::kNoSlot);
  EXPECT_EQ(gui::window_slot_of_command(1250), 13);
  EXPECT_EQ(gui::window_slot_of_command(1164), 0);
  EXPECT_EQ(gui::window_slot_of_command(1171), -1);
  EXPECT_EQ(gui::window_resource_of_name("Command : Pervane"), 513);
  EXPECT_EQ(gui::window_resource_of_name("Stack"), 510);
  EXPECT_EQ(gui::window_resource_of_name("Other"), 513);
  EXPECT_EQ(gui::window_slot_info(14, nullptr, nullptr, nullptr), -1);
}

}  // namespace
