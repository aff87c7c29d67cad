// W_COLOR: the font-size field, the swatches of the two sets, OK and Cancel.
#include "ui/windows/colour.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "kernel/settings.h"
#include "ui/kit/testing.h"
#include "ui/res/res.h"

namespace {

// Opens the real dialog for each test and checks it through its pixels, its controls and the
// settings it leaves behind.
class ColourSetup : public ::testing::Test {
 protected:
  // The window is created from a resource, so the table must be loaded before the first test opens
  // it.
  static void SetUpTestSuite() { kit::add_resources(res::debugger_table()); }
  // Settings outlive a test, and the one that presses OK overwrites them, so each test starts from
  // known values.
  void SetUp() override {
    DefineRes("desktop_fontsize", "10");
    DefineRes("desktop_color_exe_foregr", std::to_string(long(kit::kWhite)).c_str());
    DefineRes("desktop_color_exe_backgr", std::to_string(long(kit::kBlue)).c_str());
    DefineRes("desktop_color_brp_foregr", std::to_string(long(kit::kBlack)).c_str());
    DefineRes("desktop_color_brp_backgr", std::to_string(long(kit::kRed)).c_str());
  }
  kit::Window open() {
    kit::Window win = kit::Window(gui::colour_setup_create(nullptr));
    // Pixels can be read only once the window has a canvas; the events still pending are then
    // handled before a test looks at it.
    kit::test::wait_until([&] { return !kit::test::canvas(win).isNull(); });
    kit::pump_events();
    return win;
  }
  static QRgb at(kit::Window win, kit::Rect r) {
    // One pixel inside the corner is clear of the centred sample text, and the mask drops the
    // alpha byte.
    return kit::test::canvas(win).pixel(r.left + 1, r.top + 1) & 0xFFFFFF;
  }
  static void press(kit::Window win, kit::Rect r) {
    QTest::mouseClick(kit::test::client(win), Qt::LeftButton, {}, QPoint(r.left + 5, r.top + 5));
  }
};

TEST(ColourFontSize, ScannedAndClamped) {
  // Covers both limits, values just on them, blanks before and letters after a number, and two
  // texts without a number, which keep the 10 passed in.
  for (auto [text, want] : {std::pair{"4", 8}, {"30", 18}, {"12", 12}, {"8", 8}, {"18", 18}, {" 11x", 11},
                            {"abc", 10}, {"", 10}})
    EXPECT_EQ(gui::colour_font_size(text, 10), want) << text;
}

TEST_F(ColourSetup, SwatchesAndSamplesShowTheSettings) {
  kit::Window win = open();
  EXPECT_EQ(kit::ctl_text(win, 9), "10");
  EXPECT_TRUE(kit::ctl_checked(win, 4));
  EXPECT_EQ(at(win, gui::colour_swatch_rect(0, false)), 0xFF0000u);
  EXPECT_EQ(at(win, gui::colour_swatch_rect(10, true)), 0xFFFFFFu);
  EXPECT_EQ(at(win, gui::colour_swatch_rect(5, true)), 0xFFFF00u);
  EXPECT_EQ(at(win, gui::colour_sample_rect(0)), 0x0000FFu);
  EXPECT_EQ(at(win, gui::colour_sample_rect(1)), 0xFF0000u);
  kit::Rect blue = gui::colour_swatch_rect(2, true);  // the execution background, framed
  // The offset of 3 is the distance at which the dialog draws its frames, so this pixel is the
  // frame's top-left corner.
  QRgb frame = kit::test::canvas(win).pixel(blue.left - 3, blue.top - 3) & 0xFFFFFF;
  EXPECT_EQ(frame, 0u);
  kit::test::shot(win, "colour_setup");
}

TEST_F(ColourSetup, FontSizeTypedIsClampedForTheSamples) {
  kit::Window win = open();
  // The field is emptied first, since typing adds to what is there and "10" would stay part of the
  // number.
  kit::ctl_set_text(win, 9, "");
  kit::test::type(win, 9, "4");
  // Drawing the samples sets the window's font, so the font shows the size after clamping: 4
  // becomes 8, and 30 below becomes 18.
  EXPECT_EQ(kit::win_font(win).size, 8);
  kit::ctl_set_text(win, 9, "");
  kit::test::type(win, 9, "30");
  EXPECT_EQ(kit::win_font(win).size, 18);
  kit::test::click(win, 2);  // Cancel: nothing written
  EXPECT_FALSE(kit::win_alive(win));
  EXPECT_STREQ(GetRes("desktop_fontsize"), "10");
}

TEST_F(ColourSetup, ASwatchInSetTwoChangesOnlyTheBreakpointColours) {
  kit::Window win = open();
  // Control 5 is the breakpoint radio button; the swatch presses that follow must reach this set
  // only.
  kit::test::click(win, 5);
  EXPECT_TRUE(kit::ctl_checked(win, 5));
  EXPECT_FALSE(kit::ctl_checked(win, 4));
  press(win, gui::colour_swatch_rect(1, true));   // green background
  press(win, gui::colour_swatch_rect(5, false));  // yellow foreground
  EXPECT_EQ(at(win, gui::colour_sample_rect(1)), 0x00FF00u);
  EXPECT_EQ(at(win, gui::colour_sample_rect(0)), 0x0000FFu);
  kit::ctl_set_text(win, 9, "");
  kit::test::type(win, 9, "14");
  kit::test::shot(win, "colour_setup_set2");
  kit::test::click(win, 1);
  EXPECT_FALSE(kit::win_alive(win));
  EXPECT_STREQ(GetRes("desktop_fontsize"), "14");
  EXPECT_STREQ(GetRes("desktop_color_brp_backgr"), std::to_string(long(kit::kGreen)).c_str());
  EXPECT_STREQ(GetRes("desktop_color_brp_foregr"), std::to_string(long(kit::kYellow)).c_str());
  // OK writes both pairs, so the execution colours must come back with the values they were loaded
  // with.
  EXPECT_STREQ(GetRes("desktop_color_exe_foregr"), std::to_string(long(kit::kWhite)).c_str());
  EXPECT_STREQ(GetRes("desktop_color_exe_backgr"), std::to_string(long(kit::kBlue)).c_str());
}

}  // namespace
