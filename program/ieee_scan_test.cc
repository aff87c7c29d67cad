/*
 * Feeds hand-built byte sequences to the record scanner through a temporary file and checks the
 * return value, the exact diagnostic and the decoded fields. A read yields 1 for a sound record, 0
 * for one used in spite of a printed complaint, and -1 for a failure or the end of the file. The
 * scanner's functions take no handle: ieee_reset_scanner attaches a file, ieee_read_record steps
 * through it, and ieee_record shows the latest record. That state is shared, so only one Scan may
 * live at a time, and a field must be checked before the next read.
 */
#include "program/ieee_scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Repeat(uint8_t b, size_t n) { return Bytes(n, b); }

// A scanner over bytes in a temporary file.
class Scan {
 public:
  explicit Scan(const Bytes& bytes) : f_(std::tmpfile()) {
    std::fwrite(bytes.data(), 1, bytes.size(), f_);
    // A stream that was just written must be repositioned before it is read, and offsets in the
    // diagnostics count from the file's first byte.
    std::rewind(f_);
    ieee_reset_scanner(f_);
  }
  ~Scan() {
    // The scanner is detached before the file closes, so it holds no pointer to a closed stream
    // between tests.
    ieee_reset_scanner(nullptr);
    std::fclose(f_);
  }
  // Reads one record; its result and what it printed.
  int Read(std::string* out) {
    // Each capture is ended within the same call, so out holds the text of this one read and
    // nothing from earlier ones.
    testing::internal::CaptureStdout();
    int r = ieee_read_record();
    *out = testing::internal::GetCapturedStdout();
    return r;
  }

 private:
  FILE* f_;
};

struct Row {
  const char* name;
  Bytes bytes;
  int before;  // records read (and sound) before the one checked
  int result;
  // Compared whole. The four hex digits are the file offset of the record blamed: the ASN of
  // another variable is reported at 0005, because the ATN before it takes five bytes, while a
  // missing ASN is reported at 0000, the ATN itself.
  std::string output;
};

const std::vector<Row>& Rows() {
  // In these bytes 0x80 stands for an omitted field, 0x82 and 0x84 introduce numbers of two and
  // four bytes, high byte first, and 0xDF a string with a two-byte length, so 0xDF 0x01 0x2C
  // begins one of 300 characters.
  static const std::vector<Row> rows = {
      {"no table row for CO", {0xEA, 0x01}, 0, -1, "(01) 0000 XX: unknown record header.\n"},
      {"AS with selector C", {0xE2, 0xC3, 0x01, 0x02}, 0, -1,
       "(03) 0000 AS: invalid selector for AT or AS record: C3.\n"},
      {"AT with selector C", {0xF1, 0xC3, 0x01, 0x02, 0x03}, 0, -1,
       "(03) 0000 AT: invalid selector for AT or AS record: C3.\n"},
      {"attribute 99", {0xF1, 0xCE, 0x01, 0x00, 0x63}, 0, -1,
       "(02) 0000 AT: invalid attribute for ATN: 63.\n"},
      {"block 0x30", {0xF8, 0x30, 0x01, 'x'}, 0, -1, "(04) 0000 BB: invalid block number: 30.\n"},
      {"block 7", {0xF8, 0x07, 0x01, 'x'}, 0, -1, "(05) 0000 BB: unsupported block number: 07.\n"},
      {"name longer than any record", {0xF0, 0x01, 0xDF, 0x80, 0x00, 'a'}, 0, -1,
       "(06) 0000 NN: string too long.\n"},
      {"part offset missing", {0xE2, 0xD7, 0x01}, 0, -1, "(07) 0000 AS: missing argument 3 for record.\n"},
      {"omitted mandatory number", {0xE5, 0x80}, 0, -1, "(07) 0000 SB: missing argument 2 for record.\n"},
      {"part number outside the directory", {0xE2, 0xD7, 0x09, 0x84, 0, 0, 0, 0x10}, 0, -1,
       "(08) 0000 AS: argument 2 out of valid range for this record.\n"},
      {"month 13", {0xF8, 0x05, 0x01, 'f', 0x82, 0x07, 0xA0, 13, 1, 0, 0, 0}, 0, -1,
       "(08) 0000 BB: argument 4 out of valid range for this record.\n"},
      {"ASN of another variable", Cat({{0xF1, 0xCE, 0x05, 0x10, 0x08}, {0xE2, 0xCE, 0x06, 0x20}}), 1, -1,
       "(09) 0005 AS: index mismatch between records in a group.\n"},
      {"global without its ASN", Cat({{0xF1, 0xCE, 0x05, 0x10, 0x08}, {0xF0, 0x05, 0x01, 'x'}}), 1, -1,
       "(10) 0000 AT: missing ASN record for ATN with attribute 08.\n"},
      {"file ends before the ASN", {0xF1, 0xCE, 0x05, 0x10, 0x08}, 1, -1,
       "(10) 0000 AT: missing ASN record for ATN with attribute 08.\n"},
      {"ASN after an automatic", Cat({{0xF1, 0xCE, 0x05, 0x10, 0x01, 0x04}, {0xE2, 0xCE, 0x05, 0x20}}), 1, -1,
       "(11) 0006 AS: unexpected ASN follows ATN with attribute 01.\n"},
      {"byte order X", {0xEC, 0x08, 0x03, 0xD8}, 0, -1,
       "(12) 0000 AD: argument 4 is not a valid value for this record.\n"},
      {"repeat without data", {0xF7, 0x05}, 0, -1, "(13) 0000 RE: no LD or LR data for repeat record.\n"},
      {"number past the end", {0xE2, 0xD7, 0x01, 0x84, 0x00}, 0, -1,
       "(14) 0000 AS: bad number format, length = 4.\n"},
      {"string past the end", {0xF0, 0x01, 0x10, 'a', 'b'}, 0, -1,
       "(15) 0000 NN: bad string format, length = 16.\n"},
      {"operator without operands", {0xE2, 0xD0, 0x01, 0xA5}, 0, -1,
       "(16) 0000 AS: bad expression format for argument 3.\n"},
      {"record past the buffer's limit", Cat({{0xF0, 0x01, 0x05}, Repeat('A', 0x8000)}), 0, -1,
       "(17) 0000 NN: not enough buffer space for record.\n"},
      {"extra fields", {0xE5, 0x01, 0x02}, 0, 0, "(01) 0000 SB: extra fields found at end of record.\n"},
      {"object format 7", {0xF1, 0xCE, 0x00, 0x00, 0x26, 0x07}, 0, 0,
       "(02) 0000 AT: argument 5 out of valid range.\n"},
      {"name of 300 characters", Cat({{0xF0, 0x01, 0xDF, 0x01, 0x2C}, Repeat('n', 300)}), 0, 0,
       "(03) 0000 NN: string too long for argument 3, truncated.\n"},
      {"repeat after data", Cat({{0xED, 0x02, 0xE1, 0xE2}, {0xF7, 0x03}}), 1, 1, ""},
      {"ASN after a global", Cat({{0xF1, 0xCE, 0x05, 0x10, 0x08}, {0xE2, 0xCE, 0x05, 0x20}}), 1, 1, ""},
  };
  return rows;
}

TEST(IeeeScan, Diagnostics) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    // A new Scan for each row drops any group left open by the last one and starts offsets at 0
    // again.
    Scan scan(row.bytes);
    std::string out;
    // ASSERT leaves the whole test, so a preparatory record that fails also stops the rows after
    // it; the EXPECTs below let them run.
    for (int i = 0; i < row.before; ++i) ASSERT_EQ(scan.Read(&out), 1) << out;
    EXPECT_EQ(scan.Read(&out), row.result);
    EXPECT_EQ(out, row.output);
  }
}

TEST(IeeeScan, LongStringKeeps254CharactersAndTheNextRecordFollows) {
  Scan scan(Cat({{0xF0, 0x01, 0xDF, 0x01, 0x2C}, Repeat('n', 300), {0xE1}}));
  std::string out;
  ASSERT_EQ(scan.Read(&out), 0);
  // field[0] is the name's number and the header is not stored as a field, so the text that the
  // diagnostic calls argument 3 is field[1].
  EXPECT_EQ(ieee_record().field[1].text, std::string(254, 'n'));
  ASSERT_EQ(scan.Read(&out), 1);
  EXPECT_EQ(ieee_record().header, kRecME);
  // The cut affects just the stored text. The scanner still passes all 300 characters: 5 bytes of
  // header, number and length plus 300 gives 305.
  EXPECT_EQ(ieee_record().start, 305u);
}

TEST(IeeeScan, RecordLongerThanTheFirstBufferIsReadWhole) {
  // The length 0x1388 is 5000. This string is kept whole, unlike an NN name, which is cut to 254.
  Scan scan(Cat({{0xF8, 0x0B, 0xDF, 0x13, 0x88}, Repeat('x', 5000), {0x01, 0x01, 0x00, 0xE1}}));
  std::string out;
  ASSERT_EQ(scan.Read(&out), 1) << out;
  EXPECT_EQ(ieee_record().field[0].text.size(), 5000u);
  EXPECT_EQ(ieee_record().number, 31);
}

TEST(IeeeScan, CountedDataMayHoldHeaderBytes) {
  Scan scan(Cat({{0xED, 0x03, 0xE0, 0xF8, 0xFF}, {0xE1}}));
  std::string out;
  ASSERT_EQ(scan.Read(&out), 1) << out;
  // Header, count and three data bytes make 5. The count alone ends the record, although 0xE0 and
  // 0xF8 begin records elsewhere.
  EXPECT_EQ(ieee_record().size, 5u);
  ASSERT_EQ(scan.Read(&out), 1);
  EXPECT_EQ(ieee_record().header, kRecME);
}

TEST(IeeeScan, OptionalFieldsTakeTheirDefaults) {
  Scan scan(Cat({{0xE7, 0x01, 0x80, 0x80}, {0xF8, 0x03, 0x01, 'm', 0x80}}));
  std::string out;
  ASSERT_EQ(scan.Read(&out), 1);
  EXPECT_EQ(ieee_record().field[1].value, 0);
  // The value 0 alone could also have been written in the file; given tells the two cases apart.
  EXPECT_FALSE(ieee_record().field[1].given);
  ASSERT_EQ(scan.Read(&out), 1);
  EXPECT_EQ(ieee_record().field[1].value, -1);
  // The default depends on the field: 0 in the record before, -1 here.
  EXPECT_EQ(ieee_record().field[2].value, -1);
}

TEST(IeeeScan, FieldsDecode) {
  Scan scan(Cat({
      {0xE0, 0x04, '2', '5', '1', 'B', 0x05, 'h', 'e', 'l', 'l', 'o'},
      {0xE2, 0xC7, 0xBE, 0x84, 0x00, 0xFF, 0x00, 0x10, 0x02, 0xA5, 0xBF},  // AS G ( 0xff0010 2 + )
      {0xF8, 0x05, 0x84, 0, 0, 0, 0x20, 0x01, 'f', 0x82, 0x07, 0xA0, 9, 15, 10, 15, 0},
      {0xED, 0x81, 0x80},
  }));
  std::string out;
  ASSERT_EQ(scan.Read(&out), 1);
  EXPECT_EQ(ieee_record().field[0].text, "251B");
  EXPECT_EQ(ieee_record().field[1].text, "hello");
  char dump[128];
  ieee_dump_record(dump, sizeof dump);
  EXPECT_STREQ(dump, "MB \"251B\" \"hello\"");
  ASSERT_EQ(scan.Read(&out), 1);
  EXPECT_EQ(ieee_record().number, 59);
  // Operands come before their operator: 0xFF0010 and 2 are pushed, and 0xA5 replaces them with
  // their sum.
  EXPECT_EQ(ieee_record().field[1].value, 0xFF0012);
  ASSERT_EQ(scan.Read(&out), 1);
  EXPECT_EQ(ieee_record().number, 28);
  EXPECT_EQ(ieee_record().field[0].text, "f");
  // Six numbers become one text field; the year 0x07A0 is 1952.
  EXPECT_EQ(ieee_record().field[1].text, "Sep 15, 1952 10:15:00");
  // An LD whose count (128, written as a number) runs past its data.
  EXPECT_EQ(scan.Read(&out), -1);
  // The offset is hexadecimal: the three records before take 12, 11 and 17 bytes, 40 in all, or
  // 0x28.
  EXPECT_EQ(out, "(07) 0028 LD: missing argument 3 for record.\n");
}

TEST(IeeeScan, EndOfFileIsNoError) {
  Scan scan({0xE1});
  std::string out;
  ASSERT_EQ(scan.Read(&out), 1);
  EXPECT_EQ(scan.Read(&out), -1);
  // The end of the file also returns -1, so a caller must look at error or ieee_at_end to tell it
  // from a bad record.
  EXPECT_EQ(ieee_record().error, 0);
  EXPECT_TRUE(ieee_at_end());
}

}  // namespace
