// The toolbox and Toolbox Setup: assigning macros to buttons, the settings
// they leave, the lines the buttons run and the open toolbox's retitling.
#include "ui/dialogs/toolbox.h"

#include "kernel/macros.h"
#include "ui/dialogs/dialog_testing.h"

namespace {

using kit::test::click;

TEST(ToolboxLine, TextsAndKeys) {
  EXPECT_EQ(gui::toolbox_line(""), std::nullopt);
  EXPECT_EQ(gui::toolbox_line("rst"), "rst");
  EXPECT_EQ(gui::toolbox_key(1), "R_TBOX_01");
  EXPECT_EQ(gui::toolbox_key(16), "R_TBOX_16");
}

class Toolbox : public DialogTest {
 protected:
  // Toolbox Setup worked by `fn`; the button id of button k is k + 5.
  void setup(std::function<void(kit::Window)> fn) {
    drive(109, std::move(fn));
    gui::invoke(109, gui::window_argument(kit::kNoWindow));
  }
  kit::Window open_toolbox() {
    return static_cast<kit::Window>(gui::invoke(110, gui::window_argument(kit::kNoWindow)));
  }
  static std::vector<std::string> keys() {
    std::vector<std::string> values;
    for (int k = 1; k <= 16; ++k) values.push_back(GetRes(gui::toolbox_key(k).c_str()));
    return values;
  }
};

TEST_F(Toolbox, AssignRetitlesTheOpenToolboxAndThePressRunsTheMacro) {
  DefineMacro("m1", "rst");
  DefineMacro("m2", "echo two");
  DefineRes("R_TBOX_05", "m1");
  std::vector<std::string> before = keys();
  kit::Window box = open_toolbox();
  ASSERT_NE(box, kit::kNoWindow);
  EXPECT_EQ(kit::ctl_text(box, 5), "m1");
  EXPECT_EQ(open_toolbox(), box);  // once only

  std::vector<std::string> macros;
  setup([&](kit::Window d) {
    macros = kit::list_items(d, 22);
    click(d, 8);  // Button 3
    kit::test::click_row(d, 22, kit::list_items(d, 22)[0] == "m2" ? 0 : 1);
    click(d, 4);
    EXPECT_EQ(kit::ctl_text(d, 8), "m2");
    click(d, 1);
  });
  EXPECT_EQ(macros.size(), 2u);
  before[2] = "m2";
  EXPECT_EQ(keys(), before);
  EXPECT_EQ(kit::ctl_text(box, 3), "m2");

  click(box, 3);
  click(box, 4);  // empty: nothing
  EXPECT_EQ(lines, (std::vector<std::string>{"run: m2"}));
}

TEST_F(Toolbox, DoubleClickAssignsClearEmptiesCancelStoresNothing) {
  std::string name(40, 'x');
  DefineMacro(name.c_str(), "echo long");
  DefineRes("R_TBOX_01", "old");
  setup([&](kit::Window d) {
    click(d, 21);  // Button 16
    kit::test::double_click_row(d, 22, 0);
    click(d, 6);
    click(d, 3);  // Clear
    click(d, 2);
  });
  EXPECT_EQ(keys()[15], "");
  EXPECT_EQ(keys()[0], "old");

  setup([&](kit::Window d) {
    click(d, 21);
    kit::test::double_click_row(d, 22, 0);
    click(d, 6);
    click(d, 3);
    click(d, 1);
  });
  EXPECT_EQ(keys()[15], name);
  EXPECT_EQ(keys()[0], "");
  kit::Window box = open_toolbox();
  click(box, 16);
  click(box, 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"run: " + name}));
}

TEST_F(Toolbox, WithoutMacrosEverythingIsGreyedAndOkKeepsTheKeys) {
  DefineRes("R_TBOX_07", "rst");
  std::string enabled;
  setup([&](kit::Window d) {
    for (int id = 3; id <= 22; ++id) enabled += kit::ctl_enabled(d, id) ? '1' : '0';
    click(d, 1);
  });
  EXPECT_EQ(enabled, "00" "1" + std::string(17, '0'));
  std::vector<std::string> expected(16);
  expected[6] = "rst";
  EXPECT_EQ(keys(), expected);
  int defined = 0;
  for (const ResPair& p : ListRes()) defined += p.name.rfind("R_TBOX_", 0) == 0;
  EXPECT_EQ(defined, 16);

  kit::Window box = open_toolbox();
  click(box, 7);
  EXPECT_EQ(lines, (std::vector<std::string>{"run: rst"}));
}

}  // namespace
