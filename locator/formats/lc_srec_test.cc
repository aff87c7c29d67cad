// Motorola S records through the format table: the header, the record
// types by address width, the widening of records whose address does not
// fit, and the end record.
#include <gtest/gtest.h>

#include "locator/formats/lc_format_testing.h"

namespace {

using lc_testing::FormatTest;
using Lines = std::vector<std::string>;

// The S0 record that srec_begin writes. Its count 11 is 17: two address bytes, 14 characters of
// text and the checksum.
const char kHeader[] = "S01100004D4353323531206C6F6361746F725F";

struct Case {
  const char* name;
  // Selects the narrowest data type: 1 or 2 gives S1, 3 gives S2, anything else S3.
  int address_maus;
  uint64_t address;
  size_t count;
  int64_t start;  // -1: none
  Lines expect;
};

// The 33 bytes split into 32 and 1, the second record at 0x120. Without a start the end record
// carries address 0. 0xFF0000 does not fit in two bytes, so the data goes out as S2, and the start
// address by itself turns the end record into S8.
const Case cases[] = {
    {"two MAUs: S1 and S9", 2, 0x100, 33, 0x100,
     {kHeader, "S1230100000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1FEB",
      "S104012020BA", "S9030100FB"}},
    {"two MAUs without a start", 2, 0x100, 0, -1, {kHeader, "S9030000FC"}},
    {"three MAUs: S2 and S8", 3, 0x100, 4, -1, {kHeader, "S20800010000010203F0", "S804000000FB"}},
    {"four MAUs: S3 and S7", 4, 0x100, 4, -1,
     {kHeader, "S3090000010000010203EF", "S70500000000FA"}},
    {"two MAUs above 64 KB widen to S2", 2, 0xFF0000, 4, 0xFF0000,
     {kHeader, "S208FF000000010203F2", "S804FF0000FC"}},
};

class SRecords : public FormatTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SRecords, Records) {
  const Case& c = GetParam();
  lc_target.address_maus = c.address_maus;
  setup(2);
  int code = section("code", 0, 0x1000000);
  if (c.start >= 0) set_start(static_cast<uint64_t>(c.start));
  format_begin(2);
  // A case with a count of 0 writes nothing and leaves just the header and the end record.
  if (c.count) write_at(code, c.address, run_of(c.count));
  format_end(2);
  EXPECT_EQ(output_lines(), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Cases, SRecords, ::testing::ValuesIn(cases), lc_testing::CaseName());

TEST_F(FormatTest, SRecordsOfB4AndARecordSizeThatTheCountCannotHold) {
  lc_target.address_maus = 4;
  setup(2, "b4");
  int code = section("code", 0, 0x1000);
  format_begin(2);
  // Six bytes with b4 give records of 4 and 2, the second at 0x14.
  write_at(code, 0x10, run_of(6));
  format_end(2);
  EXPECT_EQ(output_lines(),
            (Lines{kHeader, "S3090000001000010203E0", "S307000000140405DB", "S70500000000FA"}));

  // The second half needs an empty output; srec_begin restarts the record buffer and writes the
  // header again.
  std::fclose(lc.output_stream);
  lc.output_stream = out_ = std::tmpfile();
  setup(2, "b300");
  format_begin(2);
  write_at(code, 0, run_of(300));
  format_end(2);
  Lines lines = output_lines();
  // The header, records of 250 and 50 bytes, and the end record.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(0, 4), "S3FF") << "250 data bytes, four address bytes, the checksum";
}

}  // namespace
