// Intel hex through the format table: records, 64 KB boundaries, the start
// record and the sub-option.
#include <gtest/gtest.h>

#include "locator/formats/lc_format_testing.h"

namespace {

using lc_testing::FormatTest;
using Lines = std::vector<std::string>;

// The bytes count up from `first`, so the data of each write can be told apart in the records.
struct Write {
  uint64_t address;
  size_t count;
  uint8_t first;
};

struct Case {
  const char* name;
  const char* sub;
  std::vector<Write> writes;
  // Signed, so that -1 can mean no label while 0 remains a valid start address.
  int64_t start;  // -1: no start label
  Lines expect;
};

// Forty bytes make records of 32 (20) and 8 by default, and of 16, 16 and 8 with b16. From 0xFFF0
// only 16 bytes fit below the boundary; the type 04 record follows, and the other 24 (18) form one
// record at address 0000.
const Case cases[] = {
    {"forty bytes with a start",
     "",
     {{0x100, 40, 0}},
     0x100,
     {":20010000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1FEF",
      ":080120002021222324252627BB", ":0400000500000100F6", ":00000001FF"}},
    {"b16",
     "b16",
     {{0x100, 40, 0}},
     -1,
     {":10010000000102030405060708090A0B0C0D0E0F77", ":10011000101112131415161718191A1B1C1D1E1F67",
      ":080120002021222324252627BB", ":00000001FF"}},
    {"data above 64 KB after data below",
     "",
     {{0x100, 4, 0}, {0x10000, 4, 4}},
     -1,
     {":0401000000010203F5", ":020000040001F9", ":0400000004050607E6", ":00000001FF"}},
    {"a run across the 64 KB boundary",
     "",
     {{0xFFF0, 40, 0}},
     -1,
     {":10FFF000000102030405060708090A0B0C0D0E0F89", ":020000040001F9",
      ":18000000101112131415161718191A1B1C1D1E1F202122232425262754", ":00000001FF"}},
    {"an address gap starts a record",
     "",
     {{0x100, 4, 0}, {0x200, 4, 4}},
     -1,
     {":0401000000010203F5", ":0402000004050607E4", ":00000001FF"}},
};

class IntelHex : public FormatTest, public ::testing::WithParamInterface<Case> {};

TEST_P(IntelHex, Records) {
  const Case& c = GetParam();
  setup(3, c.sub);
  // The section spans two 64 KB halves, so the cases can write on both sides of the boundary.
  int code = section("code", 0, 0x20000);
  if (c.start >= 0) set_start(static_cast<uint64_t>(c.start));
  format_begin(3);
  for (const Write& w : c.writes) write_at(code, w.address, run_of(w.count, w.first));
  format_end(3);
  EXPECT_EQ(output_lines(), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Cases, IntelHex, ::testing::ValuesIn(cases), lc_testing::CaseName());

TEST_F(FormatTest, IntelHexStartThatIsNotConstantGivesNoStartRecord) {
  setup(3);
  int code = section("code", 0, 0x100);
  // An expression with a variable in it, which the end step cannot fold to a number; only the data
  // and the end record remain.
  i3e_exp_push_var('X', 5);
  set_start_expression(i3e_exp_pop());
  format_begin(3);
  write_at(code, 0x10, {0xAA});
  format_end(3);
  EXPECT_EQ(output_lines(), (Lines{":01001000AA45", ":00000001FF"}));
}

TEST_F(FormatTest, IntelHexRecordsKeepTheirOneByteCount) {
  // A count of 300 does not fit in one byte, so the records hold 255 (FF) and 45 (2D) bytes, the
  // second at address 00FF.
  setup(3, "b300");
  int code = section("code", 0, 0x1000);
  format_begin(3);
  write_at(code, 0, run_of(300));
  format_end(3);
  Lines lines = output_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 9), ":FF000000");
  EXPECT_EQ(lines[1].substr(0, 9), ":2D00FF00");
}

TEST_F(FormatTest, IntelHexSwapsLoadItemsOfLeastSignificantFirstObjects) {
  lc_target.order = 'L';
  setup(3);
  int code = section("code", 0, 0x1000);
  format_begin(3);
  // Becomes 34 12. The next write continues at 0x102, so both end up in one record of four bytes.
  write_at(code, 0x100, {0x12, 0x34}, 0);  // a load item
  write(code, {0x12, 0x34}, 1);            // LD data stays as it is
  format_end(3);
  EXPECT_EQ(output_lines(), (Lines{":04010000341212346F", ":00000001FF"}));
}

TEST_F(FormatTest, IntelHexOnAFullDiskIsFatal) {
  std::fclose(lc.output_stream);
  // The fixture's own handle is replaced too, so that it does not keep the closed stream.
  lc.output_stream = out_ = std::fopen("/dev/full", "w");
  ASSERT_NE(out_, nullptr);
  lc.output_name = "a.hex";
  setup(3);
  int code = section("code", 0, 0x100);
  format_begin(3);
  write_at(code, 0, run_of(64));
  // So little text normally stays in the stdio buffer, so the full disk shows only at the end
  // step.
  EXPECT_EQ(run([] { format_end(3); }), 2);
  EXPECT_NE(messages().find("F400 (0): Cannot create file a.hex"), std::string::npos);
}

}  // namespace
