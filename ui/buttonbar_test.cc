// The button bar: hit tests, drawing and pressing.
#include "ui/buttonbar.h"

#include <QImage>
#include <gtest/gtest.h>

#include "ui/kit/testing.h"
#include "ui/res/res.h"

namespace {

constexpr gui::BarButton kButtons[] = {{2006, "Synchronize"}, {2008, "Run"}, {2011, "Step Into"}, {0, nullptr}};
// Left 100, top 0, each button 28 wide and 23 high, so the buttons start at x 100, 128 and 156 and
// the bar ends at 184. The coordinates in the tests follow from these numbers.
const gui::ButtonBar kBar{100, 0, 28, 23, kButtons};

// Sets the point whatever the kind, so the E_CHAR case lies on a button and gets -1 for its kind
// alone.
kit::Event mouse(kit::EventKind kind, int x, int y) {
  kit::Event ev;
  ev.kind = kind;
  ev.mouse.where = {x, y};
  return ev;
}

TEST(ButtonBar, HitTests) {
  struct Case {
    const char* name;
    kit::EventKind kind;
    int x, y, id;
  } cases[] = {
      {"first button", kit::E_MOUSE_DOWN, 105, 10, 2006},
      {"second button's left edge", kit::E_MOUSE_UP, 128, 10, 2008},
      {"last button", kit::E_MOUSE_MOVE, 183, 2, 2011},
      {"one right of the last button", kit::E_MOUSE_DOWN, 184, 10, 0},
      {"in the last 2 points above the bottom", kit::E_MOUSE_DOWN, 105, 21, 0},
      {"just above them", kit::E_MOUSE_DBL, 105, 20, 2006},
      {"in the top 2 points", kit::E_MOUSE_DOWN, 105, 1, 0},
      {"within 2 points of the left", kit::E_MOUSE_DOWN, 101, 10, 0},
      {"left of the bar", kit::E_MOUSE_DOWN, 40, 10, 0},
      {"below the bar", kit::E_MOUSE_DOWN, 105, 40, 0},
      {"no mouse event", kit::E_CHAR, 105, 10, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(gui::button_at(kBar, mouse(c.kind, c.x, c.y)), c.id) << c.name;
}

class ButtonBarDraw : public ::testing::Test {
 protected:
  // The window and the icons come from this resource table, so it must be added before a test
  // creates its window.
  static void SetUpTestSuite() { kit::add_resources(res::debugger_table()); }
  kit::Window window() {
    kit::Window win = kit::win_create_res(503, kit::kNoWindow, r_.handler());
    // Tests draw only after the window's first update event has arrived.
    kit::test::wait_until([&] { return r_.count(kit::E_UPDATE) > 0; });
    return win;
  }
  kit::test::Recorder r_;
};

TEST_F(ButtonBarDraw, DrawsIconsFillsTheRowAndUnderlines) {
  kit::Window win = window();
  EXPECT_EQ(gui::draw_button_bar(win, kBar), 23);
  QImage c = kit::test::canvas(win);
  const res::Icon* run = kit::find_icon(2008);
  ASSERT_NE(run, nullptr);
  // Mismatches are counted, so a wrong icon gives one failure instead of one for each pixel.
  int wrong = 0;
  // The icon's last row is left out, since the bar draws its underline after the icons.
  for (int y = 0; y < run->height - 1; ++y)
    for (int x = 0; x < run->width; ++x) {
      // A negative colour marks a pixel with nothing to compare. The mask drops the alpha byte
      // that QImage::pixel returns above the colour.
      int want = res::icon_colour(run->rows[y][x]);
      if (want >= 0) wrong += (c.pixel(128 + x, y) & 0xFFFFFF) != unsigned(want);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(c.pixel(200, 10) & 0xFFFFFF, 0xC0C0C0u);  // the rest of the row
  EXPECT_EQ(c.pixel(c.width() - 1, 10) & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_EQ(c.pixel(150, 22) & 0xFFFFFF, 0u);  // the line under the buttons
  EXPECT_EQ(c.pixel(50, 10) & 0xFFFFFF, 0xFFFFFFu);  // left of the bar: untouched
  kit::test::shot(win, "button_bar");
}

TEST_F(ButtonBarDraw, PressingDrawsAFrameAndAnUnknownIdNothing) {
  kit::Window win = window();
  gui::draw_button_bar(win, kBar);
  QImage before = kit::test::canvas(win);
  EXPECT_EQ(gui::press_button(win, kBar, 2012), 0);
  EXPECT_EQ(gui::press_button(win, kBar, 0), 0);
  // Compares the whole canvas, so a stray mark anywhere fails the test.
  EXPECT_EQ(kit::test::canvas(win), before);
  kit::Tools tools = kit::tools(win);
  EXPECT_EQ(gui::press_button(win, kBar, 2008), 2008);
  QImage after = kit::test::canvas(win);
  EXPECT_EQ(after.pixel(128, 0) & 0xFFFFFF, 0u);  // the frame's corner
  // The frame runs from x 128 up to, but not including, 128 + 28 = 156, so its right side is
  // column 155.
  EXPECT_EQ(after.pixel(155, 12) & 0xFFFFFF, 0u);  // its right side
  EXPECT_EQ(after.pixel(105, 10), before.pixel(105, 10));  // the other buttons stay
  // Pressing sets tools of its own, and the window must have its former ones back afterwards.
  EXPECT_EQ(kit::tools(win).fore, tools.fore);
}

}  // namespace
