// The resource-table checker: every table of the tree passes, and each kind
// of fault is found.
#include <gtest/gtest.h>

#include "ui/kit/demo/demo_res.h"
#include "ui/res/res.h"

namespace {

TEST(ResCheck, TablesOfTheTreePass) {
  for (const res::Table* t : {&res::debugger_table(), &demo::table()}) {
    std::vector<std::string> faults = res::check(*t);
    EXPECT_TRUE(faults.empty()) << faults.front();
  }
}

TEST(ResCheck, FaultsAreFound) {
  using res::CtlKind;
  static constexpr res::Control twice[] = {
      {5, CtlKind::Edit, "", {0, 0, 10, 40}},
      {5, CtlKind::Button, "OK", {20, 0, 30, 40}, res::Default},
  };
  static constexpr res::Control bad[] = {
      {1, CtlKind::Button, "OK", {0, 0, 10, 40}, res::Default},
      {2, CtlKind::Button, "Go", {12, 0, 22, 40}, res::Default},
      {3, CtlKind::Text, "wide", {0, 0, 10, 400}},
      {4, CtlKind::Edit, "", {5, 5, 5, 20}, res::MultiSelect},
  };
  static constexpr res::WinDef windows[] = {
      {100, "D_TWICE", "Twice", res::WinKind::Dialog, {0, 0, 60, 100}, 0, twice},
      {101, "W_BAD", "Bad", res::WinKind::Dialog, {0, 0, 60, 100}, 0, bad},
      {100, "W_AGAIN", "Again", res::WinKind::Window, {0, 0, 60, 100}, 0, {}},
  };
  static constexpr res::MenuItem items[] = {{7, "&One"}, {7, "&Two"}, {0, "&Three"}};
  static constexpr res::MenuBar menus[] = {{1, items}};
  static constexpr res::Accel keys[] = {{kit::K_F5, false, false, false, 7}, {kit::K_F5, false, false, false, 8}};
  static constexpr res::AccelTable accels[] = {{1, keys}};
  static constexpr const char* rows[] = {"kk", "kz"};
  static constexpr res::Icon icons[] = {{1, 2, 2, rows}, {2, 2, 3, rows}};
  std::vector<std::string> faults = res::check({windows, menus, accels, icons});
  std::vector<std::string> expected = {
      "dialog 100: two controls with id 5",
      "dialog 101: name W_BAD does not begin with D_",
      "dialog 101: control 3: rectangle (0, 0, 10, 400) outside the window",
      "dialog 101: control 4: empty rectangle (5, 5, 5, 20)",
      "dialog 101: control 4: only a list box selects several lines",
      "dialog 101: 2 default buttons",
      "two windows or dialogs numbered 100",
      "menu bar 1: two items with id 7",
      "menu bar 1: item \"&Three\" has no id",
      "accelerator table 1: key 335 given twice",
      "icon 1: row 1 has the unknown colour 'z'",
      "icon 2: 2 rows for a height of 3",
  };
  EXPECT_EQ(faults, expected);
}

}  // namespace
