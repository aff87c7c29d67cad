/*
 * Checks address text forms, space arithmetic and the rewriting of typed formats against tables of
 * expected results. The address format is one setting shared by the whole process, so each row
 * sets its own before printing and the tests that change it restore the default on leaving.
 */
#include "sim/target_addr.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/error.h"

namespace {

struct FormatReset {
  ~FormatReset() { SetAddrFormat("", nullptr); }
};

TEST(TargetAddr, TextForms) {
  FormatReset reset;
  // The ebit row prints no name: only bit and sfr get a prefix outside "segm:". With "segm:" the
  // range picks the name and the number stays whole, so 0xFEFFFF, one below the code base, is
  // xdat.
  struct Row {
    const char* format;
    DbgAddr addr;
    const char* text;
  } rows[] = {
      {"", AddrFSpace(kSpaceCode, 0x10), "0ff0010h"},
      {"", AddrFSpace(kSpaceSfr, 0xE0), "sfr:0e0h"},
      {"", AddrFSpace(kSpaceBit, 0x10), "bit:010h"},
      {"", AddrFSpace(kSpaceXdat, 0x20), "010020h"},
      {"", AddrFSpace(kSpaceEbit, 0x21), "021h"},
      {"segm:0%lxh", 0xFF0000, "code:0ff0000h"},
      {"segm:0%lxh", 0xFEFFFF, "xdat:0feffffh"},
      {"segm:0%lxh", 0xFFFF, "data:0ffffh"},
      {"segm:0%lxh", AddrFSpace(kSpaceSfr, 0xE0), "sfr:0e0h"},
      {"0x%04lX", AddrFSpace(kSpaceCode, 0x10), "0xFF0010"},
      {"%ld", 0x100, "256"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.format);
    SetAddrFormat(r.format, nullptr);
    EXPECT_STREQ(SzFAddr(r.addr), r.text);
  }
  // The last row left "%ld" in force, which would print 0x12 as 18.
  SetAddrFormat("", nullptr);
  EXPECT_STREQ(SzFAddrHex(AddrFSpace(kSpaceSfr, 0xE0)), "sfr:0xe0");
  EXPECT_STREQ(SzFAddrHex(uint32_t(13) << 27 | 5), "??:0x5");
  EXPECT_STREQ(SzFAddrNum(0x12), "012h");
}

TEST(TargetAddr, SpacesAndLinearAddresses) {
  EXPECT_EQ(AddrFSpace(kSpaceCode, 0x10), 0xFF0010u);
  EXPECT_EQ(AddrFSpace(kSpaceBit, 0x10), (6u << 27) | 0x10);
  EXPECT_EQ(AddrFSpace(kSpaceMem, 0x10), 0x10u);
  EXPECT_EQ(LinFAddr(AddrFSpace(kSpaceSfr, 0xE0)), (11u << 27) | 0xE0);
  // An xdat address that still carries its space number gains the base: 0x10000 + 0x20.
  EXPECT_EQ(LinFAddr((3u << 27) | 0x20), 0x10020u);
  EXPECT_EQ(IspaceFName("hcode"), 10);
  EXPECT_EQ(IspaceFName("mem"), 12);
  testing::internal::CaptureStdout();
  EXPECT_THROW(IspaceFName("rom"), UserError);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "CPU keyword \"rom\" lookup failed\n");
}

// Whatever is typed, the format in force holds one conversion of a long.
TEST(TargetAddr, FormatsAreAdjusted) {
  FormatReset reset;
  // In "%5%" the first '%' becomes "%%", the 5 is read again as text, the last '%' is doubled too,
  // and "%lx" is appended.
  struct Row {
    const char* typed;
    const char* used;
    bool adjusted;
  } rows[] = {
      {"0%lxh", "0%lxh", false},
      {"0x%x", "0x%lx", true},
      {"%s", "%%s%lx", true},
      {"%n%lx", "%%n%lx", true},
      {"%*d", "%ld", true},
      {"%.*lx", "%.lx", true},
      {"%lx %lx", "%lx %%lx", true},
      {"%hhx", "%lx", true},
      {"%999999999x", "%99lx", true},
      {"%08.0100lx", "%08.99lx", true},
      {"%099lx", "%099lx", false},
      {"100%", "100%%%lx", true},
      {"%5%", "%%5%%%lx", true},
      {"no number", "no number%lx", true},
      {"segm:%x", "segm:%lx", true},
      {"123456789012345678901234", "12345678901234567890%lx", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    bool adjusted = false;
    EXPECT_EQ(SetAddrFormat(r.typed, &adjusted), r.used);
    EXPECT_EQ(adjusted, r.adjusted);
    // Printing with the format reads only the value.
    EXPECT_NE(SzFAddr(0x1234), nullptr);
  }
  // Starts true to prove that the call clears it.
  bool adjusted = true;
  EXPECT_EQ(SetAddrFormat("", &adjusted), "");
  EXPECT_FALSE(adjusted);
  EXPECT_STREQ(SzFAddr(0x10), "010h");
}

}  // namespace
