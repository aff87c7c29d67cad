// Controls, lists, text views, menus and accelerators.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/kit/demo/demo_res.h"
#include "ui/kit/kit.h"
#include "ui/kit/testing.h"

namespace {

using kit::test::Recorder;

class KitControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    kit::add_resources(demo::table());
    kit::app_set_menu_bar(demo::kMenuBar, demo::kAccels);
  }
  void SetUp() override {
    for (int id : {demo::kRun, demo::kClear}) kit::menu_set_item_enabled(id, true);
  }
};

std::vector<kit::Event> controls_of(const Recorder& r, int id) {
  std::vector<kit::Event> out;
  for (const kit::Event& e : r.events())
    if (e.kind == kit::E_CONTROL && e.ctl.id == id) out.push_back(e);
  return out;
}

TEST_F(KitControls, ADoubleClickOnLineTwoAndAMultipleSelection) {
  Recorder r;
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  kit::list_add_all(win, demo::kList, {"zero", "one", "two", "three"});
  EXPECT_TRUE(controls_of(r, demo::kList).empty());  // the program's own changes send nothing
  kit::test::double_click_row(win, demo::kList, 2);
  std::vector<kit::Event> got = controls_of(r, demo::kList);
  ASSERT_FALSE(got.empty());
  EXPECT_TRUE(got.back().ctl.double_click);
  EXPECT_EQ(got.back().ctl.selection, 2);
  EXPECT_EQ(got.back().ctl.action, kit::CtlAction::Select);
  EXPECT_EQ(got.front().ctl.selection, 2);
  EXPECT_FALSE(got.front().ctl.double_click);

  kit::list_add_all(win, demo::kMultiList, {"a", "b", "c", "d"});
  kit::list_select(win, demo::kMultiList, 3, true);
  kit::list_select(win, demo::kMultiList, 1, true);
  EXPECT_EQ(kit::list_selected(win, demo::kMultiList), (std::vector<int>{1, 3}));
  kit::list_select(win, demo::kMultiList, 3, false);
  EXPECT_EQ(kit::list_selected(win, demo::kMultiList), (std::vector<int>{1}));
  // Insert and remove at an index; a single-selection list keeps one line.
  kit::list_add(win, demo::kList, 1, "inserted");
  kit::list_remove(win, demo::kList, 0);
  EXPECT_EQ(kit::list_items(win, demo::kList), (std::vector<std::string>{"inserted", "one", "two", "three"}));
  kit::list_select(win, demo::kList, 0, true);
  kit::list_select(win, demo::kList, 3, true);
  EXPECT_EQ(kit::list_selected(win, demo::kList), (std::vector<int>{3}));
  kit::list_clear(win, demo::kList);
  EXPECT_EQ(kit::list_count(win, demo::kList), 0);
  EXPECT_EQ(kit::list_first_selected(win, demo::kList), -1);
}

TEST_F(KitControls, ATextViewOf70ParagraphsLessTheFirst6) {
  Recorder r;
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  kit::ctl_set_font(win, demo::kView, {"fixed", kit::kPlain, 10});
  int callbacks = 0;
  kit::tx_set_scroll_callback(win, demo::kView, [&](kit::Window, int, bool, bool) { ++callbacks; });
  EXPECT_EQ(kit::tx_count(win, demo::kView), 0);
  for (int i = 1; i <= 70; ++i) kit::tx_append(win, demo::kView, "line " + std::to_string(i));
  kit::tx_remove_first(win, demo::kView, 6);
  EXPECT_EQ(kit::tx_count(win, demo::kView), 64);
  EXPECT_EQ(kit::tx_paragraph(win, demo::kView, 0), "line 7");
  EXPECT_EQ(kit::tx_paragraph(win, demo::kView, 63), "line 70");
  kit::tx_scroll_to_end(win, demo::kView);
  int origin = kit::tx_origin(win, demo::kView), shown = kit::tx_visible_lines(win, demo::kView);
  EXPECT_GT(shown, 5);
  EXPECT_LT(shown, 64);
  EXPECT_EQ(origin + shown, 64);
  EXPECT_GT(callbacks, 0);
  kit::tx_set_origin(win, demo::kView, 10);
  EXPECT_EQ(kit::tx_origin(win, demo::kView), 10);
  kit::test::shot(win, "kit_text_view");

  // Suspended, the view does not repaint.
  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      paints += e->type() == QEvent::Paint;
      return false;
    }
  } counter;
  auto* view = static_cast<QPlainTextEdit*>(kit::test::widget(win, demo::kView));
  view->viewport()->installEventFilter(&counter);
  QTest::qWait(20);
  counter.paints = 0;
  kit::tx_suspend(win, demo::kView);
  for (int i = 0; i < 5; ++i) kit::tx_append(win, demo::kView, "more");
  kit::tx_scroll_to_end(win, demo::kView);
  QTest::qWait(50);
  EXPECT_EQ(counter.paints, 0);
  kit::tx_resume(win, demo::kView);
  EXPECT_TRUE(kit::test::wait_until([&] { return counter.paints > 0; }, 1000));
  view->viewport()->removeEventFilter(&counter);
  kit::tx_clear(win, demo::kView);
  EXPECT_EQ(kit::tx_count(win, demo::kView), 0);
  EXPECT_EQ(kit::tx_line_count(win, demo::kView), 0);
}

TEST_F(KitControls, AnAcceleratorGoesToTheActiveChildUnlessItsItemIsDisabled) {
  ASSERT_TRUE(kit::test::activate_task());
  Recorder r;
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  kit::win_set_focus(win);
  QTest::qWait(20);
  EXPECT_EQ(kit::focus_topwin(), win);
  kit::test::key(win, kit::K_F5);
  ASSERT_EQ(r.count(kit::E_COMMAND), 1);
  EXPECT_EQ(r.events().back().cmd.tag, demo::kRun);
  kit::menu_set_item_enabled(demo::kRun, false);
  EXPECT_FALSE(kit::menu_item_enabled(demo::kRun));
  kit::test::key(win, kit::K_F5);
  EXPECT_EQ(r.count(kit::E_COMMAND), 1);
  kit::menu_set_item_checked(demo::kRun, true);
  EXPECT_TRUE(kit::menu_item_checked(demo::kRun));
}

TEST_F(KitControls, DeleteReachesAnEditWhileTheClearItemIsGreyed) {
  ASSERT_TRUE(kit::test::activate_task());
  Recorder r;
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  kit::win_set_focus(win);
  kit::menu_set_item_enabled(demo::kClear, false);
  kit::test::type(win, demo::kEdit, "abc");
  kit::edit_caret_to(win, demo::kEdit, false);
  kit::test::key(win, kit::K_DEL);
  EXPECT_EQ(kit::ctl_text(win, demo::kEdit), "bc");
  EXPECT_EQ(r.count(kit::E_COMMAND), 0);
  // Typing and deleting send text changes; the program's own text does not.
  std::vector<kit::Event> edits = controls_of(r, demo::kEdit);
  EXPECT_EQ(std::count_if(edits.begin(), edits.end(), [](const kit::Event& e) { return e.ctl.action == kit::CtlAction::Text; }), 4);
  kit::ctl_set_text(win, demo::kEdit, "typed by the program");
  EXPECT_EQ(controls_of(r, demo::kEdit).size(), edits.size());
  kit::edit_select(win, demo::kEdit, 0, 5);
  EXPECT_EQ(static_cast<QLineEdit*>(kit::test::widget(win, demo::kEdit))->selectedText().toStdString(), "typed");
}

TEST_F(KitControls, AnyControlEnablesShowsMovesAndTakesText) {
  Recorder r;
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  kit::ctl_enable(win, demo::kAdd, false);
  EXPECT_FALSE(kit::ctl_enabled(win, demo::kAdd));
  kit::test::click(win, demo::kAdd);
  EXPECT_TRUE(controls_of(r, demo::kAdd).empty());
  kit::ctl_enable(win, demo::kAdd, true);
  kit::test::click(win, demo::kAdd);
  ASSERT_EQ(controls_of(r, demo::kAdd).size(), 1u);
  EXPECT_EQ(controls_of(r, demo::kAdd).front().ctl.action, kit::CtlAction::Click);
  kit::ctl_move(win, demo::kAdd, {300, 10, 330, 110});
  EXPECT_EQ(kit::ctl_rect(win, demo::kAdd), (kit::Rect{300, 10, 330, 110}));
  kit::ctl_set_text(win, demo::kAdd, "&Remove");
  EXPECT_EQ(kit::ctl_text(win, demo::kAdd), "&Remove");
  kit::ctl_show(win, demo::kAdd, false);
  EXPECT_FALSE(kit::test::widget(win, demo::kAdd)->isVisible());
  EXPECT_FALSE(kit::ctl_exists(win, 99));
  EXPECT_EQ(kit::ctl_text(win, 99), "");
}

}  // namespace
