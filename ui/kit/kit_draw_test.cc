// Drawing into the canvas, updates, scrolling and fonts.
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/kit/demo/demo_res.h"
#include "ui/kit/kit.h"
#include "ui/kit/testing.h"

namespace {

using kit::test::Recorder;

// These tests draw into a window's canvas and compare its pixels, or the update events sent, with
// what the drawing, scrolling or resizing should give. Most begin with paint_window, which returns
// only after the first update has been handled, so the canvas has known bands before anything is
// measured. Update counts are then taken from a cleared Recorder, and since events arrive through
// the event loop, the tests wait before counting them. Rectangles are top, left, bottom, right,
// with the bottom and right edges excluded.
class KitDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kit::add_resources(demo::table()); }

  // A window whose first update has been drawn: white with a blue and a
  // red band, so inversions show.
  kit::Window paint_window(Recorder& r) {
    // The painter is attached before the window is created, so it is in place for the very first
    // update.
    r.also([](kit::Window win, const kit::Event& ev) {
      if (ev.kind != kit::E_UPDATE) return;
      kit::Tools t = kit::default_tools();
      // Without an outline the brush alone decides the pixels, and the bands end exactly at their
      // rectangles: blue on rows 40 to 49, red on rows 60 to 79 and columns 20 to 119.
      t.pen.pattern = kit::PenPattern::Hollow;
      kit::set_tools(win, t);
      kit::draw_rect(win, kit::win_client_rect(win));
      t.brush.colour = kit::kBlue;
      kit::set_tools(win, t);
      kit::draw_rect(win, {40, 0, 50, 400});
      t.brush.colour = kit::kRed;
      kit::set_tools(win, t);
      kit::draw_rect(win, {60, 20, 80, 120});
    });
    kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, r.handler());
    kit::test::wait_until([&] { return r.count(kit::E_UPDATE) > 0; });
    return win;
  }
};

TEST_F(KitDraw, XorWithBlackInvertsAndTwiceLeavesTheCanvasAsItWas) {
  Recorder r;
  kit::Window win = paint_window(r);
  QImage before = kit::test::canvas(win);
  kit::Tools t = kit::default_tools();
  t.mode = kit::DrawMode::Xor;
  t.pen.pattern = kit::PenPattern::Hollow;
  t.brush = {kit::BrushPattern::Solid, kit::kBlack};
  kit::set_tools(win, t);
  const kit::Rect box{30, 10, 90, 200};
  kit::draw_rect(win, box);
  QImage inverted = kit::test::canvas(win);
  int wrong = 0;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x) {
      bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      // The ~ flips the alpha bits too, so they are masked off and set opaque again: blue
      // 0xFF0000FF becomes 0x00FFFF00, then 0xFFFFFF00, which is yellow.
      QRgb want = inside ? (~before.pixel(x, y) & 0xFFFFFF) | 0xFF000000 : before.pixel(x, y);
      wrong += inverted.pixel(x, y) != want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(inverted.pixel(50, 45), qRgb(255, 255, 0));  // blue turned yellow
  kit::test::shot(win, "kit_xor_once");
  // The Xor tools are still set, so the same box flips every pixel back.
  kit::draw_rect(win, box);
  EXPECT_EQ(kit::test::canvas(win), before);
}

TEST_F(KitDraw, CoveringAndUncoveringSendsNoUpdate) {
  Recorder r;
  kit::Window win = paint_window(r);
  QImage before = kit::test::canvas(win);
  r.clear();
  Recorder other_events;
  kit::Window other = kit::win_create_res(demo::kWindow, kit::kNoWindow, other_events.handler());
  kit::win_move(other, {30, 30, 300, 400});
  kit::win_raise(other);
  QTest::qWait(50);
  kit::win_destroy(other);
  QTest::qWait(50);
  kit::win_raise(win);
  QTest::qWait(50);
  EXPECT_EQ(r.count(kit::E_UPDATE), 0);
  // The covered part comes back from the kept canvas, without the program drawing it again.
  EXPECT_EQ(kit::test::canvas(win), before);
}

TEST_F(KitDraw, ScrollingUpBy30SendsOneUpdateForTheUncoveredStrip) {
  Recorder r;
  kit::Window win = paint_window(r);
  // This takes the painter away while the Recorder goes on counting. Otherwise the update after
  // the scroll would redraw the bands at their old places and hide the move.
  r.also(nullptr);
  r.clear();
  kit::Rect client = kit::win_client_rect(win);
  QRgb blue = kit::test::canvas(win).pixel(5, 45);
  kit::scroll_rect(win, client, 0, -30);
  QTest::qWait(50);
  ASSERT_EQ(r.count(kit::E_UPDATE), 1);
  // Moving up by 30 uncovers the bottom 30 rows over the full width.
  EXPECT_EQ(r.events().back().rect, (kit::Rect{client.bottom - 30, 0, client.bottom, client.right}));
  QImage after = kit::test::canvas(win);
  EXPECT_EQ(after.pixel(5, 15), blue);  // the band moved from y 40..49 to 10..19
  EXPECT_NE(after.pixel(5, 45), blue);
  // An invalidated part moves with the pixels it belongs to.
  kit::win_invalidate_rect(win, {100, 0, 110, 50});
  kit::scroll_rect(win, client, 0, -30);
  QTest::qWait(50);
  ASSERT_EQ(r.count(kit::E_UPDATE), 2);
  // The invalid rows 100 to 109 moved up to 70 to 79. One update covers them and the new strip at
  // the bottom, so its rectangle starts at 70; without the move it would start at 100.
  EXPECT_EQ(r.events().back().rect, (kit::Rect{70, 0, client.bottom, client.right}));
}

TEST_F(KitDraw, ResizingSendsSizeAndUpdatesOnlyWhatIsUncovered) {
  Recorder r;
  kit::Window win = paint_window(r);
  r.clear();
  kit::Rect outer = kit::win_outer_rect(win);
  kit::Rect client = kit::win_client_rect(win);
  kit::win_move(win, {outer.top, outer.left, outer.bottom, outer.right + 40});
  QTest::qWait(50);
  ASSERT_EQ(r.count(kit::E_SIZE), 1);
  ASSERT_EQ(r.count(kit::E_UPDATE), 1);
  // The client rectangle was read before the move, so its right edge is where the 40 new columns
  // begin. The update is the last event, which puts E_SIZE before it.
  EXPECT_EQ(r.events().back().rect, (kit::Rect{0, client.right, client.bottom, client.right + 40}));
}

TEST_F(KitDraw, LinesTextIconsAndClipping) {
  Recorder r;
  kit::Window win = paint_window(r);
  kit::win_set_font(win, {"fixed", kit::kPlain, 10});
  kit::FontMetrics fm = kit::font_metrics(win);
  EXPECT_GT(fm.ascent, 5);
  EXPECT_GT(fm.descent, 0);
  kit::Tools t = kit::default_tools();
  t.fore = kit::kBlack;
  t.back = kit::kYellow;
  t.opaque_text = true;
  kit::set_tools(win, t);
  kit::draw_text(win, 200, 120, "Sample Text");
  QImage c = kit::test::canvas(win);
  // The y given to draw_text is the baseline, so this is the top right pixel of the text's box,
  // filled with the back colour because opaque_text is on.
  EXPECT_EQ(c.pixel(200 + kit::text_width(win, "Sample Text") - 1, 120 - fm.ascent), qRgb(255, 255, 0));
  t.pen = {3, kit::PenPattern::Solid, kit::kGreen};
  kit::set_tools(win, t);
  const kit::Rect clip{0, 0, 200, 150};
  // The clip ends at column 150, so the line from 100 to 300 shows at 140 but not at 160. Passing
  // nullptr below lifts the clip for the drawing that follows.
  kit::set_clip(win, &clip);
  kit::draw_line(win, {100, 180}, {300, 180});
  kit::set_clip(win, nullptr);
  // The image in c was taken before the line was drawn, so it has to be fetched again.
  c = kit::test::canvas(win);
  EXPECT_EQ(c.pixel(140, 180), qRgb(0, 255, 0));
  EXPECT_NE(c.pixel(160, 180), qRgb(0, 255, 0));
  kit::draw_icon(win, 300, 100, demo::kIcon);
  c = kit::test::canvas(win);
  EXPECT_EQ(c.pixel(300 + 5, 100 + 1), qRgb(0, 0, 0));      // 'k'
  EXPECT_EQ(c.pixel(300 + 6, 100 + 3), qRgb(255, 255, 0));  // 'y'
  EXPECT_EQ(c.pixel(300, 100), qRgb(255, 255, 255));        // '.' lets the canvas show
  kit::test::shot(win, "kit_draw");
}

TEST_F(KitDraw, FixedIsDejaVuSansMonoAndEveryLetterIsEquallyWide) {
  EXPECT_EQ(kit::font_real_family({"fixed", kit::kPlain, 10}), "DejaVu Sans Mono");
  kit::Window win = kit::win_create_res(demo::kWindow, kit::kNoWindow, nullptr);
  kit::win_set_font(win, {"fixed", kit::kPlain, 10});
  EXPECT_EQ(kit::text_width(win, "W"), kit::text_width(win, "i"));
  // Equal widths would also hold if both were 0; this rules that out.
  EXPECT_GT(kit::text_width(win, "W"), 4);
  int w10 = kit::text_width(win, "W");
  kit::win_set_font(win, {"fixed", kit::kPlain, 18});
  EXPECT_GT(kit::text_width(win, "W"), w10);
}

}  // namespace
