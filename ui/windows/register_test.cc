// The register window's value kinds and texts, the split of the flag text
// and the reading of the rwe_ selection. The window itself is tested
// through the GUI driver (tests/e2e/gui/register.cases).
#include "ui/windows/register.h"

#include <cstring>
#include <gtest/gtest.h>

#include "kernel/settings.h"
#include "kernel/value.h"

namespace {

using gui::RegKind;

// The rows include cases where the order of the tests in register_kind() shows: a two-byte pointer
// must become an Address although its size says Word, and a three-byte struct falls through to
// Long.
TEST(RegisterWindow, KindsByTypeAndSizeWithTheirWidths) {
  struct Row {
    int bt;
    bool pointer;
    int size;
    RegKind kind;
    int width;
  } rows[] = {
      {btUChar, false, 1, RegKind::Byte, 2},    {btUInt, false, 2, RegKind::Word, 4},
      {btULong, false, 4, RegKind::Long, 8},    {btStruct, false, 3, RegKind::Long, 8},
      {btFloat, false, 4, RegKind::Float, 14},  {btDouble, false, 8, RegKind::Double, 24},
      {btDouble2, false, 8, RegKind::Double, 24}, {btUInt, true, 2, RegKind::Address, 8},
      {btAddr, false, 4, RegKind::Address, 8},
  };
  for (const Row& r : rows) {
    // Puts the type code into a failure message, which would otherwise not tell the rows apart.
    SCOPED_TRACE(r.bt);
    EXPECT_EQ(gui::register_kind(r.bt, r.pointer, r.size), r.kind);
    // An address is as wide as SzFAddr() makes it, so the width in those rows is not compared.
    if (r.kind != RegKind::Address) {
      EXPECT_EQ(gui::register_kind_width(r.kind), r.width);
    }
  }
}

TEST(RegisterWindow, ValueTextsOfEachKind) {
  // The buffer is static so that the returned pointer outlives the call. It is cleared first, so a
  // short value has zeros behind it. A second call with the same type overwrites it, hence one use
  // per statement.
  auto bytes_of = [](auto v) {
    static uint8_t b[8];
    std::memset(b, 0, sizeof b);
    std::memcpy(b, &v, sizeof v);
    return b;
  };
  EXPECT_EQ(gui::format_register_value(RegKind::Byte, bytes_of(uint8_t(0x0c))), "0c");
  EXPECT_EQ(gui::format_register_value(RegKind::Word, bytes_of(uint16_t(0xbeef))), "beef");
  EXPECT_EQ(gui::format_register_value(RegKind::Long, bytes_of(uint32_t(0xff001b))), "00ff001b");
  // Floating values are padded on the right: "1.5" gets 12 blanks to make 15 characters, and the
  // 19 characters of 0.1 below get 5 to make 24.
  EXPECT_EQ(gui::format_register_value(RegKind::Float, bytes_of(1.5f)), "1.5            ");
  EXPECT_EQ(gui::format_register_value(RegKind::Double, bytes_of(0.1)), "0.10000000000000001     ");
  EXPECT_EQ(gui::format_register_value(RegKind::Address, bytes_of(uint32_t(0xff0010))), "0ff0010h");
}

TEST(RegisterWindow, FlagTextPartsFitTheCellAndCutLongerWords) {
  const std::string text = "CY AC F0 BANK3 OV UD P N Z";
  using P = gui::TextPart;
  // Name and value widths 5 and 8: parts of up to 13 characters.
  EXPECT_EQ(gui::split_flag_text(text, 13), (std::vector<P>{{0, 7}, {9, 21}, {23, 25}}));
  // One-letter names and byte values: three characters, BANK3 cut.
  EXPECT_EQ(gui::split_flag_text(text, 3),
            (std::vector<P>{{0, 1}, {3, 4}, {6, 7}, {9, 11}, {12, 13}, {15, 16}, {18, 19}, {21, 23}, {25, 25}}));
  // The text has 26 characters, so a width of 40 gives one part that runs to the last index, 25.
  EXPECT_EQ(gui::split_flag_text(text, 40), (std::vector<P>{{0, 25}}));
  EXPECT_TRUE(gui::split_flag_text("", 8).empty());
}

// The third row has an entry behind the -1 that must not be read. The last shows that 999 and -7
// pass, because the reader does not check them against the register table.
TEST(RegisterWindow, SelectionEndsAtMinusOneOrAtAnEntryThatIsNoNumber) {
  struct Row {
    std::vector<std::pair<const char*, const char*>> settings;
    std::vector<int> entries;
  } rows[] = {
      {{{"rwe_0", "-1"}}, {}},
      {{}, {}},
      {{{"rwe_0", "0"}, {"rwe_1", "56"}, {"rwe_2", "30000"}, {"rwe_3", "-1"}, {"rwe_4", "3"}}, {0, 56, 30000}},
      {{{"rwe_0", "0"}, {"rwe_1", "56"}}, {0, 56}},
      {{{"rwe_0", "4"}, {"rwe_1", "x"}, {"rwe_2", "5"}}, {4}},
      {{{"rwe_0", "4"}, {"rwe_1", ""}, {"rwe_2", "5"}}, {4}},
      {{{"rwe_0", "999"}, {"rwe_1", "-7"}, {"rwe_2", "-1"}}, {999, -7}},
  };
  for (const Row& r : rows) {
    // Starts from a fresh store, so entries of the row before cannot lengthen the list of this
    // one.
    InitResStore();
    for (auto [name, value] : r.settings) DefineRes(name, value);
    EXPECT_EQ(gui::register_selection(), r.entries);
  }
}

}  // namespace
