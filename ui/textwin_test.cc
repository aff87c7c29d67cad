// The text-window mode's tables: names, bindings, the layout, the keys of
// the command window's line input and the source-line format.
#include "ui/textwin.h"

#include <gtest/gtest.h>

#include "kernel/error.h"
#include "sim/ee.h"
#include "ui/guiui.h"
#include "ui/kit/testing.h"
#include "ui/ui.h"

namespace {

// User errors show the GUI's error box, which the test log holds.
const bool kGuiFrontEnd = (set_front_end(gui::gui_front_end()), vfWindowMode = 1, true);

TEST(TextWindows, NamesGiveNumbers) {
  struct Case {
    const char* name;
    int wn;
  } cases[] = {{"cm", 0}, {"s", 1}, {"a", 2},  {"d", 3},  {"r", 4},  {"k", 5},  {"c", 6},  {"cd", 7}, {"cr", 8},
               {"ck", 9}, {"t", 10}, {"i", 11}, {"m", 16}, {"b", 17}, {"h", 18}, {"x", -1}, {"", -1}, {"S", -1}};
  for (const Case& c : cases) EXPECT_EQ(gui::WnFromName(c.name), c.wn) << c.name;
  // The reply to the error box is queued before the call that raises it. The asserts below then
  // read the text the box showed from the log.
  kit::test::answer("Trace analysis", "OK");
  EXPECT_THROW(gui::WnFromName("ta"), UserError);
  ASSERT_FALSE(kit::test::log().empty());
  EXPECT_EQ(kit::test::log().back(), "error: Trace analysis not supported for this processor");
}

TEST(TextWindows, BindingTables) {
  // This lookup is not the reverse of the one below. Windows 1 and 2 both open resource 503, which
  // maps back to 1 only, and the data resource 512 maps back to 7 rather than 3. Resource 513
  // gives -1 here although window 0 leads to it.
  for (auto [resource, wn] : {std::pair{503, 1}, {509, 10}, {510, 9}, {511, 8}, {512, 7}, {513, -1}, {505, -1}})
    EXPECT_EQ(gui::text_window_of_resource(resource), wn) << resource;
  // The expected value for window 10 depends on the target: 509 with trace facilities, -1 without.
  for (auto [wn, resource] : {std::pair{0, 513}, {1, 503}, {2, 503}, {3, 512}, {7, 512}, {4, 511}, {8, 511},
                              {5, 510}, {9, 510}, {10, ee_trace_kinds() ? 509 : -1}, {6, -1}, {11, -1}, {16, -1}})
    EXPECT_EQ(gui::resource_of_text_window(wn), resource) << wn;
}

TEST(TextWindows, LayoutResizeAndLineInputKeys) {
  ASSERT_EQ(gui::InitWindowMode(), 0);
  const gui::WnLayout& l = gui::wn_layout();
  EXPECT_EQ(l.rows, 72);  // the layer's 100 rows, at most 72
  EXPECT_EQ(l.columns, 100);
  // With the default 5 command lines the three parts fill the screen: 33 + 34 + 5 = 72.
  EXPECT_EQ(l.top, 33);
  EXPECT_EQ(l.middle, 34);
  struct Case {
    int key;
    const char* text;  // nullptr: none
  } cases[] = {
      {6, "help"},     {66, "help"},   {85, "help"}, {7, "z"},       {9, "w u"},      {10, "w b"},   {12, "co f"},
      {13, "co b"},    {56, "32 WW 35"}, {82, "32 WW 35"}, {58, "33 WW 33"}, {59, "34 WW 33"}, {81, "34 WW 33"},
      {78, "33 WW 35"},   {62, "-9999"},  {71, "-"},    {64, "-20"},    {73, "w p"},     {74, "w n"},   {68, "+9999"},
      {72, "+"},       {76, "+20"},    {2, nullptr}, {3, nullptr},   {'a', nullptr},
  };
  // The sizes in the WW texts are steps of one from top 33 and middle 34, so key 56 gives 32 and
  // 35. The page size of 20 shows up only in "-20" and "+20".
  for (const Case& c : cases) {
    auto text = gui::command_of_key(c.key, 20);
    if (c.text) {
      ASSERT_TRUE(text) << c.key;
      EXPECT_EQ(*text, c.text) << c.key;
    } else {
      EXPECT_FALSE(text) << c.key;
    }
  }
  // The key texts follow the current sizes, not the initial ones: after 10 and 20, key 61 asks for
  // one more middle line.
  gui::ResizeWns(10, 20);
  EXPECT_EQ(*gui::command_of_key(61, 20), "10 WW 21");
  kit::test::answer("too large", "OK");
  // 40 + 30 = 70 is one line over the limit of 69.
  EXPECT_THROW(gui::ResizeWns(40, 30), UserError);
  EXPECT_EQ(kit::test::log().back(), "error: The window would be too large; total lines must not be greater than 69");
  gui::ResizeWns(0, 0);
  EXPECT_FALSE(gui::command_of_key(56, 20));  // top 0 cannot shrink
  EXPECT_FALSE(gui::command_of_key(58, 20));  // nor middle 0
  // The layout is shared by the whole program, so it is set up afresh instead of being left at 0
  // and 0 for later tests.
  gui::InitWindowMode();
}

TEST(TextWindows, PageKeysScrollingAndStreams) {
  for (auto [key, want] : {std::pair{2, int('\n')}, {'q', 'q'}, {27, 'q'}, {'-', '-'}, {8, 8}, {9, 9}, {'x', 0}})
    EXPECT_EQ(gui::page_key(key), want) << key;
  kit::test::answer("Can not scroll", "OK");
  EXPECT_NO_THROW(gui::ScrollWn(1, 3));
  EXPECT_THROW(gui::ScrollWn(4, 3), UserError);
  EXPECT_EQ(kit::test::log().back(), "error: Can not scroll that window");
  int subs[4];
  for (int i = 0; i < 4; ++i) subs[i] = gui::OpenSioSubWn("stream");
  EXPECT_EQ(subs[0], 0);
  EXPECT_EQ(subs[3], 3);
  // All four numbers are taken, so a fifth stream gets none. Once 2 is given back it is the only
  // free number, and the next open must return it.
  EXPECT_EQ(gui::OpenSioSubWn("fifth"), -1);
  gui::CloseSioSubWn(2);
  EXPECT_EQ(gui::OpenSioSubWn("again"), 2);
  for (int i = 0; i < 4; ++i) gui::CloseSioSubWn(i);
}

TEST(TextWindows, ExposeNeedsTheCommandWindow) {
  kit::test::answer("Command window presence required", "OK");
  // Window 1 does have a GUI window, so the refusal can only come from the absent command window.
  EXPECT_THROW(gui::ExposeWn(1), UserError);
  EXPECT_EQ(kit::test::log().back(), "error: Command window presence required");
}

TEST(TextWindows, SourceLineFormat) {
  // The row width comes from the layout, so it has to be set before any line is formatted.
  gui::InitWindowMode();
  EXPECT_EQ(gui::format_source_line(7, '*', "int x;"), "   7:  *int x;");
  // "%4ld" is a minimum width: five digits push the rest of the row right and are not cut.
  EXPECT_EQ(gui::format_source_line(12345, ' ', "y"), "12345:   y");
  std::string row = gui::format_source_line(1, ' ', std::string(300, 'a'));
  // The prefix takes 4 + 1 + 2 + 1 = 8 characters, leaving 92 of the 300 for the text in a row of
  // 100.
  EXPECT_EQ(row.size(), 100u);
  EXPECT_EQ(row.substr(0, 9), "   1:   a");
}

}  // namespace
