// The register description file: the generated 80C251 file read back, and
// malformed files refused with their message before anything is allocated
// from a size the file does not hold.
#include "sim/regfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/value.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

// A file with the given names (each "$" + name + NUL) and entries.
Bytes File(const std::vector<std::string>& names, const std::vector<RegEntry>& entries) {
  Bytes block;
  for (const std::string& n : names) {
    block.push_back('$');
    block.insert(block.end(), n.begin(), n.end());
    block.push_back(0);
  }
  // The header takes 11 bytes: magic, version, register count and name block size. The names
  // therefore start at offset 11, with the entries right behind the block.
  Bytes b = {'v', 'q', 2};
  Put32(b, uint32_t(names.size()));
  Put32(b, uint32_t(block.size()));
  b.insert(b.end(), block.begin(), block.end());
  for (const RegEntry& e : entries) {
    b.push_back(e.flags);
    Put32(b, e.addr);
  }
  return b;
}

RegFileError Parse(const Bytes& bytes, RegTable& table) {
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  // Switching the stream from writing to reading needs a reposition, and ParseRegFile starts at
  // the current position.
  std::rewind(f);
  RegFileError e = ParseRegFile(f, table);
  std::fclose(f);
  return e;
}

TEST(RegFile, GeneratedFileNumbersTheRegisters) {
  FILE* f = std::fopen(TARN_BINARY_DIR "/etc/251.reg", "rb");
  ASSERT_TRUE(f);
  RegTable t;
  ASSERT_EQ(ParseRegFile(f, t), kRegFileOk);
  std::fclose(f);
  // The highest row below is register 60, so at least 61 entries must exist before the table is
  // indexed.
  ASSERT_GE(t.count, 61);
  const struct {
    int n;
    const char* name;
    uint8_t flags;
    uint32_t addr;
  } rows[] = {
      {0, "A", 0x00, 0},           {1, "CY", 0x00, 0},         {2, "DPTR", 0x10, 0},
      {3, "PC", 0x20, 0},          {4, "SP", 0x10, 0},         {5, "FP", 0x10, 0},
      {8, "R0", 0x01, 0},          {16, "WR0", 0x11, 0},       {20, "DR0", 0x21, 0},
      {22, "R8", 0x02, 0x58000008}, {34, "WR16", 0x12, 0x58000010}, {48, "DR56", 0x22, 0x58000038},
      {54, "PSW", 0x02, 0x580000D0}, {55, "PSW1", 0x02, 0x580000D1}, {56, "B", 0x02, 0x580000F0},
      {58, "UCONFIG0", 0x02, 0xFF0080}, {60, "DPX", 0x20, 0},
  };
  for (const auto& r : rows) {
    EXPECT_STREQ(t.bare[size_t(r.n)], r.name) << r.n;
    EXPECT_EQ(t.entries[size_t(r.n)].flags, r.flags) << r.name;
    EXPECT_EQ(t.entries[size_t(r.n)].addr, r.addr) << r.name;
  }
  // A bit register: PSW.5 as the sfr bit address 0xD0 * 8 + 5.
  bool found = false;
  // Found by name, since the test does not fix this register's number.
  for (size_t k = 0; k < t.count; ++k)
    if (std::string(t.bare[k]) == "F0") {
      found = true;
      // 0x0A is kRegBit plus the memory-mapped kind. The bit address is 0xD0 * 8 + 5 = 0x685,
      // which makes the whole address 0x58000685.
      EXPECT_EQ(t.entries[k].flags, 0x0A);
      EXPECT_EQ(t.entries[k].addr, 0x58000000u | (0xD0 * 8 + 5));
    }
  EXPECT_TRUE(found);
  // Value records: the full name, the number, a register of the width.
  EXPECT_STREQ(t.values[3].name, "$PC");
  EXPECT_EQ(t.values[3].value, 3u);
  EXPECT_EQ(t.values[3].sc(), scRegister);
  EXPECT_EQ(t.values[3].bt(), btULong);
  EXPECT_EQ(t.values[2].bt(), btUInt);
  EXPECT_EQ(t.values[0].bt(), btUChar);
}

TEST(RegFile, MalformedFilesAreRefused) {
  // 28 bytes in all: 11 of header, 7 of names and 10 of entries. The variants below each change or
  // cut this file or spell out a short one.
  Bytes good = File({"A", "PC"}, {{0, 0}, {0x20, 0}});
  Bytes swapped = good;
  std::swap(swapped[0], swapped[1]);
  Bytes version = good;
  version[2] = 3;
  // The last name's NUL one byte outside the block.
  Bytes short_block = good;
  // Byte 10 is the low byte of the block size, which goes from 7 to 6. The file is still long
  // enough, so the length checks pass and the name scan refuses it when it finds no NUL after
  // "PC".
  short_block[10] -= 1;
  Bytes huge = {'v', 'q', 2, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, '$', 'A', 0};
  // The size is 0x10000, one more than the largest block accepted; with only 3 bytes following,
  // the answer is the end-of-file error.
  Bytes over64k = {'v', 'q', 2, 0, 0, 0, 1, 0, 1, 0, 0, '$', 'A', 0};
  // The 3-byte name block is present, so the size checks pass and the count above 0xFFFF is what
  // gets refused, before the check that includes the entries.
  Bytes many = {'v', 'q', 2, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 3, '$', 'A', 0};
  // Leaves 14 bytes after the header where 17 are needed, so the length check fails before any
  // name is read.
  Bytes entries_cut(good.begin(), good.end() - 3);
  // Ends two bytes into the register count, so the failure comes from the number read itself.
  Bytes header_cut(good.begin(), good.begin() + 5);
  const struct {
    const char* what;
    Bytes bytes;
    RegFileError error;
  } rows[] = {
      {"good", good, kRegFileOk},
      {"magic in the other order", swapped, kRegFileMagic},
      {"version 3", version, kRegFileVersion},
      {"name block a byte short", short_block, kRegFileBad},
      {"a 4 GB name block", huge, kRegFileEnd},
      {"a 64 KB name block", over64k, kRegFileEnd},
      {"more registers than the file holds", many, kRegFileBad},
      {"entries cut off", entries_cut, kRegFileEnd},
      {"header cut off", header_cut, kRegFileEnd},
      {"empty", {}, kRegFileEnd},
  };
  for (const auto& r : rows) {
    RegTable t;
    EXPECT_EQ(Parse(r.bytes, t), r.error) << r.what;
  }
  EXPECT_STREQ(RegFileMessage(kRegFileMagic), "Bad magic number in register file '%s'");
  EXPECT_STREQ(RegFileMessage(kRegFileBad), "Bad register file '%s'");
}

TEST(RegFile, ExactBlockAndEmptyTable) {
  RegTable t;
  // The last name's NUL is the last byte of the block, the closest fit the name scan accepts.
  ASSERT_EQ(Parse(File({"A", "PC"}, {{0, 0}, {0x20, 0}}), t), kRegFileOk);
  EXPECT_EQ(t.count, 2);
  EXPECT_STREQ(t.bare[1], "PC");
  RegTable empty;
  ASSERT_EQ(Parse(File({}, {}), empty), kRegFileOk);
  EXPECT_EQ(empty.count, 0);
  SetRegs(std::move(empty));
  // A non-zero start value shows that the call really writes index 0 for the empty table.
  int index = 7;
  EXPECT_EQ(RegNextSym(1, &index), nullptr);
  EXPECT_EQ(index, 0);
}

}  // namespace
