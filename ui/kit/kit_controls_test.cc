// Controls, lists, text views, menus and accelerators.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/kit/demo/demo_res.h"
#include "ui/kit/kit.h"
#include "ui/kit/testing.h"

namespace {

using kit::test::Recorder;

// Each test builds a window from the demo resources, acts on it through kit calls, the kit::test
// helpers or Qt itself, and checks two things: the state read back and the events sent to a
// Recorder. The Recorder's handler is passed to win_create_res, so it also holds whatever creation
// sent; tests that need a fresh start call clear(). Menu state is shared by the whole suite,
// because the menu bar is installed once and its items are addressed by id without a window. Every
// test therefore starts by enabling the two items that tests here grey.
class KitControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    kit::add_resources(demo::table());
    kit::app_set_menu_bar(demo::kMenuBar, demo::kAccels, demo::kHelp);
  }
  void SetUp() override {
    // One test greys kRun and another kClear, and that outlives their windows. Without this reset,
    // a later test pressing F5 could get no command.
    for (int id : {demo::kRun, demo::kClear}) kit::menu_set_item_enabled(id, true);
  }
};

// Returns copies in the order of arrival, so front() and back() are the first and last event of
// that control, and a result stays as it was while the Recorder goes on filling.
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
  // Rows count from 0, so row 2 is "two".
  kit::test::double_click_row(win, demo::kList, 2);
  std::vector<kit::Event> got = controls_of(r, demo::kList);
  ASSERT_FALSE(got.empty());
  // A double click is a flag on an ordinary Select event, not an action of its own. The first
  // event has the flag off and the last has it on, so a handler sees at least one plain selection
  // of the line before the double click.
  EXPECT_TRUE(got.back().ctl.double_click);
  EXPECT_EQ(got.back().ctl.selection, 2);
  EXPECT_EQ(got.back().ctl.action, kit::CtlAction::Select);
  EXPECT_EQ(got.front().ctl.selection, 2);
  EXPECT_FALSE(got.front().ctl.double_click);

  kit::list_add_all(win, demo::kMultiList, {"a", "b", "c", "d"});
  kit::list_select(win, demo::kMultiList, 3, true);
  kit::list_select(win, demo::kMultiList, 1, true);
  // The lines were selected as 3, then 1, but the result comes back in ascending order.
  EXPECT_EQ(kit::list_selected(win, demo::kMultiList), (std::vector<int>{1, 3}));
  kit::list_select(win, demo::kMultiList, 3, false);
  EXPECT_EQ(kit::list_selected(win, demo::kMultiList), (std::vector<int>{1}));
  // Insert and remove at an index; a single-selection list keeps one line.
  kit::list_add(win, demo::kList, 1, "inserted");
  // Traced: zero, one, two, three becomes zero, inserted, one, two, three; removing index 0 then
  // leaves "inserted" at the top.
  kit::list_remove(win, demo::kList, 0);
  EXPECT_EQ(kit::list_items(win, demo::kList), (std::vector<std::string>{"inserted", "one", "two", "three"}));
  kit::list_select(win, demo::kList, 0, true);
  kit::list_select(win, demo::kList, 3, true);
  EXPECT_EQ(kit::list_selected(win, demo::kList), (std::vector<int>{3}));
  kit::list_clear(win, demo::kList);
  EXPECT_EQ(kit::list_count(win, demo::kList), 0);
  // Index 0 is a valid line, so "nothing selected" has to be -1.
  EXPECT_EQ(kit::list_first_selected(win, demo::kList), -1);
}

TEST_F(KitControls, ATextViewGoesOnWithItsLastParagraph) {
  Recorder r;
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  // On an empty view there is no last paragraph to extend, so this call starts paragraph 0. "c"
  // then joins it, tx_append opens paragraph 1 with "d", and "e" joins that one.
  kit::tx_append_to_last(win, demo::kView, "ab");
  kit::tx_append_to_last(win, demo::kView, "c");
  kit::tx_append(win, demo::kView, "d");
  kit::tx_append_to_last(win, demo::kView, "e");
  EXPECT_EQ(kit::tx_count(win, demo::kView), 2);
  EXPECT_EQ(kit::tx_paragraph(win, demo::kView, 0), "abc");
  EXPECT_EQ(kit::tx_paragraph(win, demo::kView, 1), "de");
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
  // Both bounds matter. If all 64 lines fitted, the origin would be 0 and the check of the end
  // position below would hold without any scrolling.
  EXPECT_GT(shown, 5);
  EXPECT_LT(shown, 64);
  // The origin is the index of the first line shown. At the end, with 20 lines visible for
  // example, it would be 44.
  EXPECT_EQ(origin + shown, 64);
  EXPECT_GT(callbacks, 0);
  kit::tx_set_origin(win, demo::kView, 10);
  EXPECT_EQ(kit::tx_origin(win, demo::kView), 10);
  kit::test::shot(win, "kit_text_view");

  // Suspended, the view does not repaint.
  struct PaintCounter : QObject {
    int paints = 0;
    // Returning false lets each event go on to the viewport, so counting does not itself stop the
    // painting.
    bool eventFilter(QObject*, QEvent* e) override {
      paints += e->type() == QEvent::Paint;
      return false;
    }
  } counter;
  auto* view = static_cast<QPlainTextEdit*>(kit::test::widget(win, demo::kView));
  // A QPlainTextEdit draws its text in its viewport, a separate widget, so a filter on the view
  // itself would miss those paints.
  view->viewport()->installEventFilter(&counter);
  QTest::qWait(20);
  // The wait lets paints still pending from the scrolling above run out; only then does the count
  // start from 0.
  counter.paints = 0;
  kit::tx_suspend(win, demo::kView);
  for (int i = 0; i < 5; ++i) kit::tx_append(win, demo::kView, "more");
  kit::tx_scroll_to_end(win, demo::kView);
  // Qt delivers repaints through the event loop, so without this wait the count would be 0 even if
  // the view were not suspended.
  QTest::qWait(50);
  EXPECT_EQ(counter.paints, 0);
  kit::tx_resume(win, demo::kView);
  EXPECT_TRUE(kit::test::wait_until([&] { return counter.paints > 0; }, 1000));
  view->viewport()->removeEventFilter(&counter);
  kit::tx_clear(win, demo::kView);
  EXPECT_EQ(kit::tx_count(win, demo::kView), 0);
  // A right margin wraps a long paragraph into several lines.
  kit::tx_append(win, demo::kView, std::string(200, 'x'));
  // tx_line_count counts lines as laid out, while tx_count counts paragraphs. The 200 letters hold
  // no space, so with the margin set the view has to break inside a word.
  EXPECT_EQ(kit::tx_line_count(win, demo::kView), 1);
  kit::tx_set_margin(win, demo::kView, 100);
  EXPECT_GT(kit::tx_line_count(win, demo::kView), 4);
  kit::tx_clear(win, demo::kView);
  // A QTextDocument keeps one empty block even when cleared, so this 0 is not simply Qt's block
  // count.
  EXPECT_EQ(kit::tx_line_count(win, demo::kView), 0);
}

TEST_F(KitControls, AnAcceleratorGoesToTheActiveChildUnlessItsItemIsDisabled) {
  // Key presses need an active task window; if activation fails, the test stops here instead of
  // failing later for an unrelated reason.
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
  // The count runs on from the first F5, so a 1 here means that the second press sent no command.
  EXPECT_EQ(r.count(kit::E_COMMAND), 1);
  // The item is still disabled at this point: the check mark is kept apart from the enabled state.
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
  // With false the caret goes to the start, so Delete takes the "a" and leaves "bc".
  kit::edit_caret_to(win, demo::kEdit, false);
  kit::test::key(win, kit::K_DEL);
  EXPECT_EQ(kit::ctl_text(win, demo::kEdit), "bc");
  EXPECT_EQ(r.count(kit::E_COMMAND), 0);
  // Typing and deleting send text changes; the program's own text does not.
  std::vector<kit::Event> edits = controls_of(r, demo::kEdit);
  // Three typed letters and one deletion make 4. Other actions the edit may send are not counted.
  EXPECT_EQ(std::count_if(edits.begin(), edits.end(), [](const kit::Event& e) { return e.ctl.action == kit::CtlAction::Text; }), 4);
  kit::ctl_set_text(win, demo::kEdit, "typed by the program");
  // This compares all events of the edit, not just Text ones, so ctl_set_text must send nothing at
  // all.
  EXPECT_EQ(controls_of(r, demo::kEdit).size(), edits.size());
  kit::edit_select(win, demo::kEdit, 0, 5);
  // The end of the range is exclusive: 0 to 5 covers characters 0 to 4.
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
  // Exactly one event also shows that the click on the disabled button was dropped, not held back
  // until it was enabled.
  ASSERT_EQ(controls_of(r, demo::kAdd).size(), 1u);
  EXPECT_EQ(controls_of(r, demo::kAdd).front().ctl.action, kit::CtlAction::Click);
  kit::ctl_move(win, demo::kAdd, {300, 10, 330, 110});
  // A Rect is top, left, bottom, right, so this button is 30 high and 100 wide.
  EXPECT_EQ(kit::ctl_rect(win, demo::kAdd), (kit::Rect{300, 10, 330, 110}));
  kit::ctl_set_text(win, demo::kAdd, "&Remove");
  EXPECT_EQ(kit::ctl_text(win, demo::kAdd), "&Remove");
  kit::ctl_show(win, demo::kAdd, false);
  EXPECT_FALSE(kit::test::widget(win, demo::kAdd)->isVisible());
  // No control has id 99. ctl_exists is the way to find that out, since asking for the text of
  // such an id returns normally.
  EXPECT_FALSE(kit::ctl_exists(win, 99));
  EXPECT_EQ(kit::ctl_text(win, 99), "");
}

TEST_F(KitControls, ScrollBarsSendTheirActionAndMoveOnlyWhenTheHandlerSaysSo) {
  Recorder r;
  kit::Window win = kit::win_create_res(demo::kScrolled, kit::kNoWindow, r.handler());
  // The window's own two bars and a scroll bar control go through the same sbar calls. The int()
  // gives the braced list a single element type.
  for (int bar : {kit::kVScroll, kit::kHScroll, int(demo::kBar)}) {
    kit::sbar_set_range(win, bar, 0, 100);
    kit::sbar_set_proportion(win, bar, 10);
    kit::sbar_set_pos(win, bar, 30);
    // Equal starting values make the span 0 if sbar_range writes nothing, so the check would fail.
    int min = -1, max = -1;
    kit::sbar_range(win, bar, &min, &max);
    EXPECT_EQ(max - min, 100);
    EXPECT_EQ(kit::sbar_proportion(win, bar), 10);
    auto* widget = static_cast<QScrollBar*>(kit::test::widget(win, bar));
    ASSERT_NE(widget, nullptr);
    widget->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    widget->triggerAction(QAbstractSlider::SliderPageStepSub);
    widget->triggerAction(QAbstractSlider::SliderToMaximum);
    // Even SliderToMaximum leaves the bar at 30, because the Recorder's handler never calls
    // sbar_set_pos. A program must move the bar itself.
    EXPECT_EQ(kit::sbar_pos(win, bar), 30);
  }
  std::vector<std::pair<kit::EventKind, kit::ScrollData>> got;
  for (const kit::Event& e : r.events()) {
    // The window's bars arrive as their own event kinds with the data in e.scroll; a bar control
    // arrives as E_CONTROL with it in e.ctl.scroll. Both are gathered into one list.
    if (e.kind == kit::E_VSCROLL || e.kind == kit::E_HSCROLL) got.push_back({e.kind, e.scroll});
    if (e.kind == kit::E_CONTROL && e.ctl.id == demo::kBar && e.ctl.action == kit::CtlAction::Scroll)
      got.push_back({e.kind, e.ctl.scroll});
  }
  // Three bars times three actions; setting range, proportion and position adds no events.
  ASSERT_EQ(got.size(), 9u);
  const kit::EventKind kinds[] = {kit::E_VSCROLL, kit::E_HSCROLL, kit::E_CONTROL};
  const kit::ScrollAction actions[] = {kit::SC_LINE_DOWN, kit::SC_PAGE_UP, kit::SC_THUMB};
  for (int i = 0; i < 9; ++i) {
    // Events come grouped by bar: i = 5 gives kinds[1], the horizontal bar, and actions[2], the
    // thumb.
    EXPECT_EQ(got[i].first, kinds[i / 3]);
    EXPECT_EQ(got[i].second.what, actions[i % 3]);
  }
  // The event carries the position asked for, 100, while the bar stays at 30. The proportion of 10
  // does not lower the highest position.
  EXPECT_EQ(got[2].second.pos, 100);
}

TEST_F(KitControls, MouseKeysAndFocusBecomeEvents) {
  ASSERT_TRUE(kit::test::activate_task());
  Recorder first, r;
  kit::Window other = kit::win_create_res(demo::kWindow, kit::kNoWindow, first.handler());
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
  kit::win_set_focus(other);
  kit::win_set_focus(win);
  ASSERT_GE(first.count(kit::E_FOCUS), 2);
  // The window losing the focus is told so as its last event, and the one gaining it likewise.
  EXPECT_FALSE(first.events().back().focus.active);
  EXPECT_TRUE(r.events().back().focus.active);
  r.clear();
  QWidget* client = kit::test::client(win);
  QTest::mouseClick(client, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 30));
  QTest::mouseDClick(client, Qt::RightButton, Qt::ControlModifier, QPoint(40, 50));
  QTest::mouseMove(client, QPoint(60, 70));
  std::vector<kit::Event> mouse;
  // The test by range relies on the mouse kinds standing together in the enum, from E_MOUSE_DOWN
  // to E_MOUSE_DBL.
  for (const kit::Event& e : r.events())
    if (e.kind >= kit::E_MOUSE_DOWN && e.kind <= kit::E_MOUSE_DBL) mouse.push_back(e);
  ASSERT_GE(mouse.size(), 4u);
  EXPECT_EQ(mouse[0].kind, kit::E_MOUSE_DOWN);
  EXPECT_EQ(mouse[0].mouse.where, (kit::Point{20, 30}));
  EXPECT_TRUE(mouse[0].mouse.shift);
  EXPECT_EQ(mouse[1].kind, kit::E_MOUSE_UP);
  // The double click is searched for because QTest also sends presses and releases around it, so
  // its index is not fixed.
  auto dbl = std::find_if(mouse.begin(), mouse.end(), [](const kit::Event& e) { return e.kind == kit::E_MOUSE_DBL; });
  ASSERT_NE(dbl, mouse.end());
  EXPECT_EQ(dbl->mouse.button, 1);
  EXPECT_TRUE(dbl->mouse.control);
  EXPECT_EQ(mouse.back().kind, kit::E_MOUSE_MOVE);
  EXPECT_EQ(mouse.back().mouse.where, (kit::Point{60, 70}));

  r.clear();
  // The keys must go to the client area; a child control holding the focus could take them.
  client->setFocus();
  for (int key : {int('a'), int(kit::K_ENTER), int(kit::K_F2), int(kit::K_F1)}) kit::test::key(win, key);
  std::vector<int> chars;
  for (const kit::Event& e : r.events())
    if (e.kind == kit::E_CHAR) chars.push_back(e.chr.key);
  // Enter arrives as 13 and F2 as 332. F1 is absent because it turns into E_HELP.
  EXPECT_EQ(chars, (std::vector<int>{'a', 13, 332}));
  EXPECT_EQ(r.count(kit::E_HELP), 1);  // F1 is the help command
}

}  // namespace
