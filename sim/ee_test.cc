// The execution environment on the simulator with the shipped description
// and register file: memory by debugger address (missing bytes read 0xFF,
// sfr addresses reach the SFRs), registers by number and size, the PSW
// texts, and code and data breakpoint marks.
#include "sim/ee.h"

#include <gtest/gtest.h>

#include <string>

#include "sim/ee_state.h"
#include "sim/ee_testing.h"
#include "sim/regs.h"

namespace {

constexpr uint32_t kSfr = 11u << 27;

class EeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitTargetForTests(); }
  void SetUp() override {
    ee_exit();
    ee_init();
  }
  static void TearDownTestSuite() { ee_exit(); }

  unsigned Marks(uint32_t linear) { return sim_test_marks(vEe.sim, linear); }
};

TEST_F(EeTest, MemoryByDebuggerAddress) {
  ee_write_long(0x1FFFC, 0x11223344);
  EXPECT_EQ(ee_read_long(0x1FFFC), 0x11223344u);
  // Two bytes in xdata, two in the unmapped stretch above it.
  ee_write_word(0x1FFFE, 0xABCD);
  EXPECT_EQ(ee_read_long(0x1FFFE), 0xABCDFFFFu);
  ee_write_byte(0x20000, 0x12);
  EXPECT_EQ(ee_read_byte(0x20000), 0xFF);
  // sfr:0xE0 is the accumulator, not data 0xE0.
  ee_write_byte(kSfr | 0xE0, 0x5A);
  EXPECT_EQ(ee_read_register(kRegA), 0x5Au);
  EXPECT_EQ(ee_read_byte(0xE0), 0xFF);
  // Copies go lowest address first, in pieces.
  uint8_t block[600];
  for (int i = 0; i < 600; ++i) block[i] = uint8_t(i * 7);
  ee_write_block(0x10000, block, 600);
  ee_copy_block(0x11000, 0x10000, 600);
  uint8_t back[600] = {};
  ee_read_block(0x11000, back, 600);
  EXPECT_EQ(std::memcmp(block, back, 600), 0);
}

TEST_F(EeTest, RegistersByNumberAndSize) {
  RegWrite(kRegPsw, 0x08);  // bank 1
  RegWrite(kRegR0, 0x12);
  RegWrite(kRegR0 + 1, 0x34);
  EXPECT_EQ(ee_read_byte(0x08), 0x12);  // R0 of bank 1 is data 0x08
  EXPECT_EQ(RegReadSized(nullptr, kRegR0, 2), 0x1234u);
  RegWrite(kRegR0 + 2, 0x56);
  RegWrite(kRegR0 + 3, 0x78);
  EXPECT_EQ(RegReadSized(nullptr, kRegR0, 4), 0x12345678u);
  EXPECT_EQ(RegRead(16), 0x1234u);  // WR0 of the bank

  // An int assigned to R0 fills R0 and R1; a long fills R0-R3.
  Se r0;
  ASSERT_TRUE(RegFName("$R0", r0));
  RegAssign(r0, SeFLong(btInt, 0x4321));
  EXPECT_EQ(RegRead(kRegR0), 0x43u);
  EXPECT_EQ(RegRead(kRegR0 + 1), 0x21u);
  RegAssign(r0, SeFLong(btLong, int32_t(0xA1B2C3D4)));
  EXPECT_EQ(RegReadSized(nullptr, kRegR0, 4), 0xA1B2C3D4u);

  // The carry is PSW bit 7 alone.
  RegWrite(kRegPsw, 0x45);
  EXPECT_EQ(RegRead(kRegCarry), 0u);
  RegWrite(kRegCarry, 1);
  EXPECT_EQ(RegRead(kRegPsw) & 0xFE, 0xC4u);  // P follows the accumulator
  EXPECT_EQ(RegRead(kRegCarry), 1u);

  RegWrite(kRegPc, 0xFF0123);
  EXPECT_EQ(CurProcess()->pc, 0xFF0123u);
  EXPECT_EQ(vEe.sim->pc, 0xFF0123u);
  RegWrite(kRegDptr, 0xBEEF);
  EXPECT_EQ(RegRead(kRegDptr), 0xBEEFu);
  EXPECT_EQ(ee_read_byte(kSfr | 0x83), 0xBE);  // DPH

  EXPECT_EQ(Output([] { EXPECT_EQ(ee_read_register(9999), 0u); }),
            "Unknown register accessed (index=9999).\n");
}

TEST_F(EeTest, StatusTextsAndNames) {
  EXPECT_STREQ(RegPswText(1), "CY AC F0 BANK3 OV UD P N Z");
  RegWrite(kRegA, 0);
  RegWrite(kRegPsw, 0);
  RegWrite(kRegPsw1, 0x02);  // Z
  EXPECT_STREQ(RegPswText(0), "-- -- -- BANK0 -- -- - - Z");
  // A 16-bit register answers for its second byte; bit registers never.
  EXPECT_STREQ(RegNameFAddr(kSfr | 0x10), "WR16");
  EXPECT_STREQ(RegNameFAddr(kSfr | 0x11), "WR16");
  EXPECT_STREQ(RegNameFAddr(kSfr | 0xD0), "PSW");
  int kind = -1;
  EXPECT_STREQ(RegNameFOperand(kSfr | 0xD0, 5, &kind), "F0");
  EXPECT_EQ(kind, 0);
  EXPECT_STREQ(RegNameFOperand(kSfr | 0xD0, -1, &kind), "PSW");
  EXPECT_EQ(kind, 1);
  EXPECT_STREQ(SzFBitAddr(kSfr | (0xD0 * 8 + 5)), "$PSW.5");
  EXPECT_EQ(RegAddr(kRegPsw), kSfr | 0xD0);
  EXPECT_EQ(RegAddr(kRegA), 0xFFFFFFFFu);
}

TEST_F(EeTest, DumpShowsTheRegisters) {
  RegWrite(kRegPc, 0xFF0010);
  RegWrite(kRegSp, 0x0007);
  RegWrite(kRegA, 0x80);
  RegWrite(kRegB, 0x02);
  RegWrite(kRegPsw, 0x80);
  std::string dump = Output(RegDump);
  EXPECT_EQ(dump.substr(0, dump.find('\n')),
            "PC=FF0010   SP=0007    A=80      B=02   DPTR=0000   RS=00 CY -- -- - P - -");
  EXPECT_NE(dump.find("  R0=00     R1=00"), std::string::npos);
  EXPECT_NE(dump.find("STATES=00000000       LIMIT=FFFFFFFF"), std::string::npos);
}

TEST_F(EeTest, DataBreakpointMarks) {
  int a = ee_set_data_break(0x100, 0, 0);  // one byte
  EXPECT_EQ(Marks(0x100), 2u);
  EXPECT_EQ(Marks(0x101), 0u);
  int r = ee_set_data_break(0x200, 16, 0);
  int w = ee_set_data_break(0x208, 16, 1);
  EXPECT_EQ(Marks(0x208), 6u);
  ee_clear_data_break(r);
  for (uint32_t x = 0x208; x < 0x218; ++x) EXPECT_EQ(Marks(x), 4u) << x;
  EXPECT_EQ(Marks(0x200), 0u);
  std::string out = Output([] { ee_set_data_break(0x300, 2, 5); });
  EXPECT_EQ(out, "Illegal data breakpoint type, using Read/Write type.\n");
  EXPECT_EQ(Marks(0x301), 6u);
  EXPECT_EQ(Output([] { ee_clear_data_break(7); }), "Data breakpoint 7 doesn't exist.\n");
  EXPECT_EQ(Output([] { EXPECT_EQ(ee_set_data_break(0xFFFFF0, 0x20, 0), 0); }),
            "Data breakpoint range exceeds the address space.\n");
  ee_clear_data_break(a);
  ee_clear_data_break(w);
  EXPECT_EQ(Marks(0x100) | Marks(0x210), 0u);

  // The first matching record of the hit's type is the hit.
  int rw = ee_set_data_break(0x400, 4, 2);
  ee_note_data_hit(0x402, 1);
  EXPECT_EQ(ee_last_data_hit().number, rw);
  ee_note_data_hit(0x500, 0);
  EXPECT_EQ(ee_last_data_hit().number, 0);
  ee_clear_data_break(rw);
}

TEST_F(EeTest, CodeMarksAndUnmappedBytes) {
  ee_set_code_break(0xFF0004);
  EXPECT_EQ(Marks(0xFF0004), 1u);
  ee_clear_code_break(0xFF0004);
  EXPECT_EQ(Marks(0xFF0004), 0u);
  ee_set_code_break(0x300000);  // nothing there
  EXPECT_EQ(Marks(0x300000), 0u);
}

}  // namespace
