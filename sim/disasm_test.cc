// The disassembler: hand-encoded 80C251 forms after Intel's MCS 251
// reference in binary, source and MCS51 mode, the 8051 forms against
// SDCC's assembler (recorded listing), a length differential against one
// simulator step, and the helpers of stepping and the source window.
#include "sim/disasm.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "sim/ee.h"
#include "sim/ee_testing.h"
#include "sim/regs.h"
#include "sim/target_addr.h"
#include "tests/sim/disasm_sdas.h"

namespace {

constexpr uint32_t kAt = 0xFF1000;

// Binary ('b') or source ('s') mode through the configuration byte and a
// reset, or MCS51 mode ('5').
void SetMode(char mode) {
  static char current = 0;
  if (mode == current) return;
  current = mode;
  ee_set_mcs51(mode == '5');
  if (mode != '5') {
    ee_write_byte(0xFF0080, mode == 's' ? 0xFF : 0xFE);
    ee_reset();
  }
}

void Put(uint32_t addr, const std::string& hex) {
  std::istringstream in(hex);
  std::string byte;
  while (in >> byte) ee_write_byte(addr++, uint8_t(std::stoul(byte, nullptr, 16)));
}

class DisasmTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitTargetForTests();
    ee_init();
  }
  static void TearDownTestSuite() { ee_exit(); }
};

struct Form {
  char mode;
  const char* bytes;
  const char* text;
  int length;
  uint32_t addr = kAt;
};

// Every A5-page and source-mode form, the A9 table, each length correction
// (7E/7A rows, 0B/1B, CA 02/06) and the table choice by mode and prefix.
const Form kForms[] = {
    // The same bytes by mode: 80C251 forms behind A5 in binary mode,
    // without it in source mode; MCS51 mode has only the 8051 forms.
    {'b', "A5 2C 01", "ADD     R0,R1", 3},
    {'b', "2C", "ADD     A,R4", 1},
    {'s', "2C 01", "ADD     R0,R1", 2},
    {'s', "A5 2C", "ADD     A,R4", 2},
    {'5', "2C", "ADD     A,R4", 1},
    {'5', "A5", "** Undefined Opcode **", 1},
    {'b', "A5 04", "INC     A", 2},
    {'b', "A5 A5", "** Undefined Opcode **", 2},
    {'b', "A5 06", "** Undefined Opcode **", 2},
    {'s', "06", "** Undefined Opcode **", 1},
    {'s', "A5 06", "INC     @R0", 2},
    {'s', "A5 A9 40", "MOV     R1,040h", 3},
    {'5', "A9 40", "MOV     R1,040h", 2},
    {'5', "00", "NOP", 1},
    // Conditional jumps; relative targets wrap inside the 64 KB region.
    {'b', "A5 08 FD", "JSLE    0ff1000h", 3},
    {'s', "08 FE", "JSLE    0ff1000h", 2},
    {'s', "18 00", "JSG     0ff1002h", 2},
    {'s', "28 10", "JLE     0ff1012h", 2},
    {'s', "38 80", "JG      0ff0f82h", 2},
    {'s', "48 01", "JSL     0ff1003h", 2},
    {'s', "58 01", "JSGE    0ff1003h", 2},
    {'s', "68 01", "JE      0ff1003h", 2},
    {'s', "78 01", "JNE     0ff1003h", 2},
    {'5', "80 7F", "SJMP    0ff007eh", 2, 0xFFFFFD},
    {'5', "80 80", "SJMP    0ffff82h", 2, 0xFF0000},
    {'5', "E1 23", "AJMP    0ff0f23h", 2, 0xFF07FE},
    {'5', "31 45", "ACALL   0ff1145h", 2},
    {'5', "02 12 34", "LJMP    0ff1234h", 3},
    // Moves through a register plus a displacement.
    {'b', "A5 09 32 12 34", "MOV     R3,@WR4+01234h", 5},
    {'b', "A5 19 32 00 10", "MOV     @WR4+010h,R3", 5},
    {'s', "29 12 00 02", "MOV     WR2,@WR4+02h", 4},
    {'s', "39 12 00 02", "MOV     @WR4+02h,WR2", 4},
    {'s', "49 31 00 05", "MOV     R3,@DR4+05h", 4},
    {'s', "59 31 00 05", "MOV     @DR4+05h,R3", 4},
    {'s', "69 21 00 05", "MOV     WR4,@DR4+05h", 4},
    {'s', "79 21 00 05", "MOV     @DR4+05h,WR4", 4},
    {'s', "0A 35", "MOVZ    WR6,R5", 2},
    {'s', "1A 35", "MOVS    WR6,R5", 2},
    // INC and DEC by 1, 2 or 4; 0B and 1B are a byte longer as moves.
    {'s', "0B 31", "INC     R3,#02h", 2},
    {'s', "0B 36", "INC     WR6,#04h", 2},
    {'s', "0B 3C", "INC     DR12,#01h", 2},
    {'s', "0B 33", "** Undefined Opcode **", 1},
    {'s', "0B 28 40", "MOV     WR8,@WR4", 3},
    {'s', "0B 2A 40", "MOV     WR8,@DR8", 3},
    {'s', "1B 30", "DEC     R3,#01h", 2},
    {'s', "1B 28 40", "MOV     @WR4,WR8", 3},
    {'b', "A5 1B 2A 40", "MOV     @DR8,WR8", 4},
    {'s', "0E 30", "SRA     R3", 2},
    {'s', "1E 34", "SRL     WR6", 2},
    {'s', "3E 30", "SLL     R3", 2},
    {'s', "3E 31", "** Undefined Opcode **", 1},
    // Register to register.
    {'s', "2D 12", "ADD     WR2,WR4", 2},
    {'s', "2F 12", "ADD     DR4,DR8", 2},
    {'s', "2F EF", "ADD     DR56,DR60", 2},
    {'s', "4C 23", "ORL     R2,R3", 2},
    {'s', "5D 23", "ANL     WR4,WR6", 2},
    {'s', "6C 23", "XRL     R2,R3", 2},
    {'s', "7C 23", "MOV     R2,R3", 2},
    {'s', "7D 23", "MOV     WR4,WR6", 2},
    {'s', "7F 23", "MOV     DR8,DR12", 2},
    {'s', "8C 23", "DIV     R2,R3", 2},
    {'s', "8D 23", "DIV     WR4,WR6", 2},
    {'s', "9C 23", "SUB     R2,R3", 2},
    {'s', "9D 23", "SUB     WR4,WR6", 2},
    {'s', "9F 23", "SUB     DR8,DR12", 2},
    {'s', "AC 23", "MUL     R2,R3", 2},
    {'s', "AD 23", "MUL     WR4,WR6", 2},
    {'s', "BC 23", "CMP     R2,R3", 2},
    {'s', "BD 23", "CMP     WR4,WR6", 2},
    {'s', "BF 23", "CMP     DR8,DR12", 2},
    // Register and second operand: a byte longer for L = 3, 4, 7, 8, C, F.
    {'s', "2E 30 7F", "ADD     R3,#07fh", 3},
    {'s', "2E 31 40", "ADD     R3,040h", 3},
    {'s', "2E 31 E0", "ADD     R3,ACC", 3},
    {'s', "2E 31 C0", "ADD     R3,sfr:0c0h", 3},
    {'s', "2E 33 12 34", "ADD     R3,01234h", 4},
    {'s', "2E 34 12 34", "ADD     WR6,#01234h", 4},
    {'s', "2E 35 40", "ADD     WR6,040h", 3},
    {'s', "2E 37 00 40", "ADD     WR6,040h", 4},
    {'s', "2E 38 00 10", "ADD     DR12,#010h", 4},
    {'s', "2E 3C FF F0", "ADD     DR12,#0fff0h", 4},
    {'s', "2E 29 50", "ADD     R5,@WR4", 3},
    {'s', "2E 2B 50", "ADD     R5,@DR8", 3},
    {'s', "2E 32", "** Undefined Opcode **", 1},
    {'s', "4E 38", "** Undefined Opcode **", 1},
    {'s', "5E 30 0F", "ANL     R3,#0fh", 3},
    {'s', "6E 34 00 FF", "XRL     WR6,#0ffh", 4},
    {'s', "7E 3D 40", "MOV     DR12,040h", 3},
    {'b', "A5 7E 3F 00 40", "MOV     DR12,040h", 5},
    {'s', "9E 30 01", "SUB     R3,#01h", 3},
    {'s', "BE 37 01 00", "CMP     WR6,0100h", 4},
    {'s', "BE 3D", "** Undefined Opcode **", 1},
    // Stores and MOVH.
    {'s', "7A 31 40", "MOV     040h,R3", 3},
    {'s', "7A 33 12 34", "MOV     01234h,R3", 4},
    {'s', "7A 35 E0", "MOV     ACC,WR6", 3},
    {'s', "7A 37 00 40", "MOV     040h,WR6", 4},
    {'s', "7A 29 50", "MOV     @WR4,R5", 3},
    {'s', "7A 2B 50", "MOV     @DR8,R5", 3},
    {'s', "7A 3D 40", "MOV     040h,DR12", 3},
    {'s', "7A 3F 00 40", "MOV     040h,DR12", 4},
    {'s', "7A 3C 12 34", "MOVH    DR12,#01234h", 4},
    {'s', "7A 38 12 34", "MOVH    DR12,#01234h", 4},
    {'s', "7A 30", "** Undefined Opcode **", 1},
    // Jumps and calls.
    {'s', "89 24", "LJMP    @WR4", 2},
    {'s', "89 28", "EJMP    @DR8", 2},
    {'s', "99 24", "LCALL   @WR4", 2},
    {'b', "A5 99 28", "ECALL   @DR8", 3},
    {'s', "89 20", "** Undefined Opcode **", 1},
    {'s', "8A FF 20 00", "EJMP    0ff2000h", 4},
    {'s', "9A 01 00 00", "ECALL   010000h", 4},
    {'s', "AA", "ERET", 1},
    {'b', "A5 B9", "TRAP", 2},
    // PUSH and POP: CA 02 and CA 06 take 8- and 16-bit immediates.
    {'s', "CA 02 55", "PUSH    #055h", 3},
    {'b', "A5 CA 06 12 34", "PUSH    #01234h", 5},
    {'s', "CA 38", "PUSH    R3", 2},
    {'s', "CA 39", "PUSH    WR6", 2},
    {'s', "CA 3B", "PUSH    DR12", 2},
    {'s', "CA 12", "** Undefined Opcode **", 1},
    {'s', "DA 38", "POP     R3", 2},
    {'s', "DA 39", "POP     WR6", 2},
    {'s', "DA 3B", "POP     DR12", 2},
    {'s', "DA 02", "** Undefined Opcode **", 1},
    // The bit instructions on any direct byte.
    {'s', "A9 13 D0 FD", "JBC     RS0,0ff1001h", 4},
    {'b', "A5 A9 23 40 00", "JB      040h.3,0ff1005h", 5},
    {'s', "A9 33 24 00", "JNB     024h.3,0ff1004h", 4},
    {'s', "A9 77 D0", "ORL     C,PSW.7", 3},
    {'s', "A9 87 D0", "ANL     C,PSW.7", 3},
    {'s', "A9 97 D0", "MOV     PSW.7,C", 3},
    {'s', "A9 A2 D0", "MOV     C,OV", 3},
    {'s', "A9 B1 98", "CPL     TI", 3},
    {'s', "A9 C7 A8", "CLR     EA", 3},
    {'s', "A9 D0 90", "SETB    P1.0", 3},
    {'s', "A9 E2 D0", "ORL     C,/OV", 3},
    {'s', "A9 F5 D0", "ANL     C,/F0", 3},
    {'s', "A9 00", "** Undefined Opcode **", 1},
    {'s', "A9 40", "** Undefined Opcode **", 1},
    // 8051 forms with SFR and bit names.
    {'5', "75 81 5F", "MOV     SPL,#05fh", 3},
    {'5', "85 31 30", "MOV     030h,031h", 3},
    {'5', "D2 D3", "SETB    RS0", 2},
    {'5', "C2 07", "CLR     020h.7", 2},
    {'5', "B2 D7", "CPL     PSW.7", 2},
    {'5', "A0 21", "ORL     C,/024h.1", 2},
    {'5', "DA FE", "DJNZ    R2,0ff1000h", 2},
    {'5', "B6 5A 10", "CJNE    @R0,#05ah,0ff1013h", 3},
};

TEST_F(DisasmTest, Forms) {
  for (const Form& f : kForms) {
    SetMode(f.mode);
    Put(f.addr, f.bytes);
    int length = 0;
    EXPECT_EQ(DisasmText(f.addr, &length), f.text) << f.mode << " " << f.bytes;
    EXPECT_EQ(length, f.length) << f.mode << " " << f.bytes;
  }
}

// The decoded flags: NOP plain, AJMP a transfer, ACALL also a call.
TEST_F(DisasmTest, Flags) {
  SetMode('b');
  Put(kAt, "00 01 23 11 23");
  DecodedInsn nop = DecodeInsn(kAt), ajmp = DecodeInsn(kAt + 1), acall = DecodeInsn(kAt + 3);
  EXPECT_EQ(nop.length, 1);
  EXPECT_EQ(nop.flags & (kInsnTransfer | kInsnCall), 0);
  EXPECT_EQ(ajmp.length, 2);
  EXPECT_EQ(ajmp.flags & (kInsnTransfer | kInsnCall), kInsnTransfer);
  EXPECT_EQ(acall.flags & (kInsnTransfer | kInsnCall), kInsnTransfer | kInsnCall);
  uint32_t ret = 0;
  EXPECT_EQ(CallRetAddr(kAt + 3, &ret), 1);
  EXPECT_EQ(ret, kAt + 5);
  EXPECT_EQ(CallRetAddr(kAt + 1, &ret), 0);
  EXPECT_EQ(Output([] { EXPECT_EQ(Disasm(kAt + 1, true), 2); }), "AJMP    0ff1023h");
  EXPECT_EQ(LastDisasmLength(), 2);
}

// The arrangement is the one the core took at its last reset, not the
// configuration byte as it stands.
TEST_F(DisasmTest, ArrangementOfTheLastReset) {
  SetMode('s');
  ee_write_byte(0xFF0080, 0xFE);
  Put(kAt, "2C 01");
  EXPECT_EQ(DisasmText(kAt), "ADD     R0,R1");
  ee_reset();
  EXPECT_EQ(DisasmText(kAt), "ADD     A,R4");
  ee_write_byte(0xFF0080, 0xFF);
  ee_reset();
}

TEST_F(DisasmTest, SdasListing) {
  SetMode('5');
  std::string rst = sdas::read_file(sdas::corpus_dir() + "/all51.rst");
  std::string sym = sdas::read_file(sdas::corpus_dir() + "/all51.sym");
  EXPECT_GT(sdas::compare_listing(rst, sym), 270);
}

// With random operands in every table, an instruction that does not
// transfer control is as long as one simulator step moves the PC, and one
// that lands elsewhere than behind itself is marked as a transfer; a
// taken target that the text shows is the one the step reached.
TEST_F(DisasmTest, LengthAgainstOneStep) {
  std::mt19937 rng(251);
  constexpr uint32_t kCode = 0xFF4000;
  int checked = 0;
  for (char mode : {'b', 's', '5'}) {
    SetMode(mode);
    for (int prefix = 0; prefix < (mode == '5' ? 1 : 2); ++prefix)
      for (int op = 0; op < 256; ++op)
        for (int round = 0; round < 24; ++round) {
          uint32_t a = kCode;
          if (prefix) ee_write_byte(a++, 0xA5);
          ee_write_byte(a++, uint8_t(op));
          for (int i = 0; i < 4; ++i) ee_write_byte(a + uint32_t(i), uint8_t(rng()));
          for (int r = kRegR0; r < kRegR0 + 8; ++r) RegWrite(r, rng() & 0xFF);
          RegWrite(kRegPsw, rng() & 0xE7);
          RegWrite(kRegA, rng() & 0xFF);
          RegWrite(kRegPc, kCode);
          DecodedInsn d = DecodeInsn(kCode);
          std::string text = DisasmText(kCode);
          if (d.kind == 0 || !ee_single_step(0)) continue;
          uint32_t pc = RegRead(kRegPc), behind = kCode + d.length;
          ++checked;
          if (!(d.flags & kInsnTransfer)) {
            EXPECT_EQ(pc, behind) << mode << prefix << " " << text;
          }
          if (pc != behind) {
            EXPECT_TRUE(d.flags & kInsnTransfer) << mode << prefix << " " << text;
            bool shown = text.find('@') == std::string::npos && text.rfind("RET", 0) != 0 &&
                         text.rfind("ERET", 0) != 0 && text.rfind("TRAP", 0) != 0;
            if (shown) {
              std::string target = SzFAddr(pc);
              EXPECT_EQ(text.substr(text.size() - std::min(text.size(), target.size())), target)
                  << mode << prefix << " " << text;
            }
          }
        }
  }
  EXPECT_GT(checked, 10000) << checked;
}

TEST_F(DisasmTest, CountStraight) {
  SetMode('b');
  Put(kAt, "00 04 E4 74 05 80 FE");
  long count = 0;
  uint32_t end = 0;
  EXPECT_EQ(CountStraight(kAt, 0xFFFFFFFF, 0xFFFFFFFF, &count, &end), 1);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(end, kAt + 5);
  // Inside a range.
  EXPECT_EQ(CountStraight(kAt, kAt, kAt + 2, &count, &end), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(end, kAt + 2);
  // At a breakpoint; one instruction is not worth a run.
  EeStopHooks saved = ee_stop_hooks(), hooks = saved;
  hooks.code_break_at = [](uint32_t pc) { return pc == kAt + 1; };
  ee_set_stop_hooks(hooks);
  EXPECT_EQ(CountStraight(kAt, 0xFFFFFFFF, 0xFFFFFFFF, &count, &end), 0);
  EXPECT_EQ(count, 1);
  ee_set_stop_hooks(saved);
  // In memory that reads 0xFF (MOV R7,A) the scan ends with the region.
  EXPECT_EQ(CountStraight(0xFEF000, 0xFFFFFFFF, 0xFFFFFFFF, &count, &end), 1);
  EXPECT_EQ(count, 0x1000);
  EXPECT_EQ(end, 0xFF0000u);
}

TEST_F(DisasmTest, WindowHelpers) {
  SetMode('b');
  Put(kAt, "00 74 05 02 12 34 04");
  EXPECT_EQ(DisasmBackStart(kAt + 6, kAt, 2), kAt + 1);
  EXPECT_EQ(DisasmBackStart(kAt + 6, kAt, 9), kAt);
  EXPECT_EQ(DisasmBackStart(kAt + 300, kAt, 2), kAt + 300);
  EXPECT_EQ(Output([] { EXPECT_EQ(DisasmBackStart(kAt + 6, kAt + 6, 3), kAt - 6); }),
            "Disassembly startaddress may be incorrect\n");
  EXPECT_EQ(DisasmBackStart(0xFF0002, 0xFF0002, 3), 0xFF0000u);
  EXPECT_EQ(AddrInSpan(kAt, kAt + 10, 20), 1);
  EXPECT_EQ(AddrInSpan(kAt, kAt + 30, 20), 0);
  EXPECT_EQ(AddrInSpan(kAt, kAt - 1, 20), 0);
  constexpr uint32_t kSfr = 11u << 27;
  EXPECT_EQ(AddrAdd(kSfr | 0x7FFFFFF, 2), kSfr | 1);
  EXPECT_EQ(AddrAdd(kAt, -16), kAt - 16);
  EXPECT_EQ(AddrSub(kSfr | 0x90, kSfr | 0x80), 0x10);
  EXPECT_EQ(AddrSub(kAt, kAt + 4), -4);
}

}  // namespace
