// 80C251 behaviour that no open simulator checks, from Intel's MCS 251
// instruction-set reference: hand-encoded instructions with their register,
// flag, memory, PC and state results. Every row runs in binary mode and,
// re-encoded, in source mode, where each instruction of columns 6..F
// changes its prefix and so costs one state less or more.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/sim/machine.h"

using simtest::Machine;

namespace {

using Bytes = std::vector<uint8_t>;
using simtest::Code;
using simtest::flat;
using simtest::to_source;

// Rows use designated initializers, which C++ accepts only in declaration order. A new field needs
// a default that means "not used", since the rows leave out what they do not check.
struct Row {
  const char* name = "";
  // One inner vector per instruction, because to_source() looks only at the front of each vector.
  // {0x78, 0x11} becomes {0xA5, 0x78, 0x11} and {0xA5, 0x2C, 0x01} becomes {0x2C, 0x01}; of two
  // instructions joined in one vector, the second would stay as it was.
  Code code = {};
  // Written after `mem_in`, so these win where both reach the same byte. Words lie high byte
  // first: in "div word", bytes 2 and 3 hold 0x03 and 0xE8, the dividend 1000.
  std::vector<std::pair<int, uint8_t>> regs_in = {};      // register file bytes
  // Also places code that is not re-encoded, such as the RET (0x22) that "lcall and ret" puts at
  // 0xFF0020. External data carries its offset of 0x010000, so XDATA 0x1234 is 0x011234.
  std::vector<std::pair<uint32_t, uint8_t>> mem_in = {};  // linear addresses (SFRs at 0x4000xx)
  // Bytes 62 and 63 are the stack pointer, high byte first: a push at SP 0xFF must leave 0x01 and
  // 0x00 there.
  std::vector<std::pair<int, uint8_t>> regs_out = {};
  std::vector<std::pair<uint32_t, uint8_t>> mem_out = {};
  // Held as int so that 0 remains a value to check, as PSW1 in "div byte". For 0x64 + 0x64 = 0xC8,
  // PSW is 0x05 (OV, and P because 0xC8 has three bits set) and PSW1 is 0x24 (N and OV).
  int psw = -1, psw1 = -1;  // -1: not checked
  // For source mode run_row() corrects the count once per prefix gained or lost in `code`. A row
  // that checks states there must therefore run each instruction that changes its prefix exactly
  // once, neither skipped nor looped.
  int states = -1;          // in binary mode
  // The address behind the code differs between the modes, so 0 leaves it to run_row(). Jumps give
  // their target: 0x80 0xFC at 0xFF0000 goes to 0xFF0002 - 4 = 0xFEFFFE.
  uint32_t end = 0;         // where the run stops at a code mark (0: behind the code)
  // With SIM_ILLEGAL the PC is still compared with `end`, so it has to stand behind the illegal
  // instruction.
  uint16_t stop = SIM_STOPPED;
  // Moved where an instruction has to meet a 64 KB border. From 0xFEFFFC, MOVC A,@A+PC has
  // 0xFEFFFF as its next PC, and adding 0x10 must give 0xFE000F, not 0xFF000F.
  uint32_t start = 0xFF0000;
  // 0xFC turns P2 paging off: with P2 = 0x12 and R0 = 0x34, MOVX @R0 then writes 0x010034 instead
  // of 0x011234.
  uint8_t config0 = simtest::kConfigBinary;  // source mode adds bit 0
  // 0xFF selects 4-byte interrupt frames, which cost 5 states more in the TRAP and RETI rows.
  uint8_t config1 = simtest::kConfig1;
  // Losing a prefix shortens the code and moves the return address. The ecall row fills 8 bytes
  // from 0xFEFFF8 and pushes 0xFF0000; in source mode it would have 7 bytes and push 0xFEFFFF.
  bool binary_only = false;  // the results hold code addresses
  // Re-encoded like `code`, but its prefixes do not enter the expected state count, so a row whose
  // further code changes prefixes can check states only in binary mode.
  std::vector<std::pair<uint32_t, Code>> more = {};  // further code elsewhere
};

// Built on the first call and shared by both tests. A row is written once, in binary-mode terms,
// and run_row() derives the source-mode case from it.
const std::vector<Row>& rows() {
  static const std::vector<Row> r = {
      // Base page under 80C251 rules: N and Z, timing, 16-bit SP, banks.
      {.name = "add sets OV and N", .code = {{0x74, 0x64}, {0x24, 0x64}},
       .mem_out = {{0x4000E0, 0xC8}}, .psw = 0x05, .psw1 = 0x24, .states = 2},
      {.name = "subb borrows", .code = {{0x74, 0x00}, {0xC3}, {0x94, 0x01}},
       .mem_out = {{0x4000E0, 0xFF}}, .psw = 0xC0, .psw1 = 0xE0, .states = 3},
      {.name = "inc keeps CY and OV", .code = {{0x74, 0xFF}, {0xD3}, {0x04}},
       .mem_out = {{0x4000E0, 0x00}}, .psw = 0x80, .psw1 = 0x82, .states = 3},
      {.name = "div by zero", .code = {{0x74, 0x09}, {0x75, 0xF0, 0x00}, {0x84}},
       .mem_out = {{0x4000E0, 0x09}, {0x4000F0, 0x00}}, .psw = 0x04, .states = 14},
      {.name = "mul overflow", .code = {{0x74, 0x80}, {0x75, 0xF0, 0x02}, {0xA4}},
       .mem_out = {{0x4000E0, 0x00}, {0x4000F0, 0x01}}, .psw = 0x04, .psw1 = 0x04, .states = 9},
      {.name = "da after add", .code = {{0x74, 0x99}, {0x24, 0x99}, {0xD4}},
       .mem_out = {{0x4000E0, 0x98}}, .psw = 0xC5},
      {.name = "jz tests ACC, not Z", .code = {{0x74, 0x01}, {0x04}, {0x74, 0x00}, {0x60, 0x01},
                                               {0x00}},
       .psw1 = 0x00, .states = 8},
      {.name = "taken jc costs 3 more", .code = {{0xD3}, {0x40, 0x00}}, .states = 1 + 1 + 3},
      {.name = "sjmp borrows from the region", .code = {{0x80, 0xFC}}, .states = 4,
       .end = 0xFEFFFE},
      {.name = "push sp pushes the old SP", .code = {{0x75, 0x81, 0x40}, {0xC0, 0x81}},
       .mem_out = {{0x41, 0x40}, {0x400081, 0x41}}},
      {.name = "pop sp keeps the popped byte", .code = {{0x75, 0x81, 0x41}, {0xD0, 0x81}},
       .mem_in = {{0x41, 0x55}}, .mem_out = {{0x400081, 0x55}}},
      {.name = "push past 0xff uses SPH", .code = {{0x75, 0x81, 0xFF}, {0xC0, 0xE0}},
       .mem_in = {{0x4000E0, 0x3C}}, .regs_out = {{62, 0x01}, {63, 0x00}},
       .mem_out = {{0x100, 0x3C}}},
      {.name = "movx @r0 uses P2", .code = {{0x75, 0xA0, 0x12}, {0x78, 0x34}, {0x74, 0x5A}, {0xF2}},
       .mem_out = {{0x011234, 0x5A}}},
      {.name = "movx @r0 with P2 paging off", .code = {{0x75, 0xA0, 0x12}, {0x78, 0x34},
                                                       {0x74, 0x5A}, {0xF2}},
       .mem_out = {{0x010034, 0x5A}, {0x4000A0, 0x00}}, .config0 = 0xFC},
      {.name = "movc @a+dptr wraps within the region", .code = {{0x90, 0xFF, 0xF0}, {0x74, 0x12},
                                                                {0x93}},
       .mem_out = {{0x4000E0, 0xF0}}},
      {.name = "movc @a+pc wraps within the region", .code = {{0x74, 0x10}, {0x83}},
       .mem_in = {{0xFE000F, 0x6B}}, .mem_out = {{0x4000E0, 0x6B}}, .start = 0xFEFFFC},
      {.name = "movx @dptr", .code = {{0x90, 0x12, 0x34}, {0xE0}}, .mem_in = {{0x011234, 0x77}},
       .mem_out = {{0x4000E0, 0x77}}},
      {.name = "bank switch by setb", .code = {{0x78, 0x11}, {0xD2, 0xD3}, {0x78, 0x22}},
       .regs_out = {{0, 0x22}}, .mem_out = {{0x00, 0x11}, {0x08, 0x22}}},
      {.name = "bank switch by cpl and jbc", .code = {{0xB2, 0xD4}, {0x78, 0x33},
                                                      {0x10, 0xD4, 0x00}},
       .mem_out = {{0x10, 0x33}, {0x4000D0, 0x00}}},
      {.name = "bank switch by clr and mov bit,c",
       .code = {{0x75, 0xD0, 0x18}, {0xC2, 0xD4}, {0x78, 0x44}, {0xD3}, {0x92, 0xD4}, {0x78, 0x55}},
       .mem_out = {{0x08, 0x44}, {0x18, 0x55}}, .psw = 0x98},
      {.name = "psw byte write keeps the parity of A",
       .code = {{0x74, 0x01}, {0x75, 0xD0, 0x00}, {0x85, 0xD0, 0x30}},
       .mem_out = {{0x30, 0x01}}},
      {.name = "reti with a 4-byte frame", .code = {{0x75, 0x81, 0x44}, {0x32}},
       .mem_in = {{0x41, 0xC8}, {0x42, 0xFF}, {0x43, 0x10}, {0x44, 0x00}},
       .mem_out = {{0x400081, 0x40}}, .psw = 0xC8, .psw1 = 0xC8, .states = 3 + 7 + 5,
       .end = 0xFF0010, .config1 = 0xFF},
      {.name = "reti with a 2-byte frame", .code = {{0x75, 0x81, 0x42}, {0x32}},
       .mem_in = {{0x41, 0x10}, {0x42, 0x00}}, .mem_out = {{0x400081, 0x40}},
       .states = 3 + 7, .end = 0xFF0010},
      {.name = "lcall and ret", .code = {{0x75, 0x81, 0x40}, {0x12, 0x00, 0x20}},
       .mem_in = {{0xFF0020, 0x22}}, .mem_out = {{0x41, 0x06}, {0x42, 0x00}, {0x400081, 0x40}},
       .states = 3 + 9 + 7},

      // The A5 page.
      {.name = "reserved opcode", .code = {{0xA5, 0x00}}, .states = 2, .stop = SIM_ILLEGAL},
      {.name = "add byte registers", .code = {{0xA5, 0x2C, 0x01}},
       .regs_in = {{0, 0x7F}, {1, 0x01}}, .regs_out = {{0, 0x80}}, .psw = 0x44, .psw1 = 0x64,
       .states = 2},
      {.name = "inc dword wraps to zero", .code = {{0xD3}, {0xA5, 0x0B, 0x0C}},
       .regs_in = {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}},
       .regs_out = {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, .psw1 = 0x82, .states = 1 + 1 + 2},
      {.name = "ecall and eret across a 64 KB boundary",
       .code = {{0x75, 0x81, 0x40}, {0xA5, 0x9A, 0xFF, 0x01, 0x00}},
       .mem_out = {{0x41, 0xFF}, {0x42, 0x00}, {0x43, 0x00}, {0x400081, 0x40}},
       .states = 3 + 14 + 10, .end = 0xFF0000, .start = 0xFEFFF8, .binary_only = true,
       .more = {{0xFF0100, {{0xA5, 0xAA}}}}},
      {.name = "ejmp through a dword register", .code = {{0xA5, 0x89, 0x18}},
       .regs_in = {{4, 0x00}, {5, 0xFE}, {6, 0x12}, {7, 0x34}}, .states = 1 + 6,
       .end = 0xFE1234},
      {.name = "trap with a 4-byte frame", .code = {{0x75, 0x81, 0x40}, {0xA5, 0xB9}},
       .mem_out = {{0x41, 0x00}, {0x42, 0xFF}, {0x43, 0x05}, {0x44, 0x00}, {0x400081, 0x44}},
       .states = 3 + 11 + 5, .end = 0xFF007B, .config1 = 0xFF, .binary_only = true},
      {.name = "trap with a 2-byte frame", .code = {{0x75, 0x81, 0x40}, {0xA5, 0xB9}},
       .mem_out = {{0x41, 0x05}, {0x42, 0x00}, {0x400081, 0x42}}, .states = 3 + 11,
       .end = 0xFF007B, .binary_only = true},
      {.name = "lcall through a word register", .code = {{0x75, 0x81, 0x40}, {0xA5, 0x99, 0x04}},
       .regs_in = {{0, 0x00}, {1, 0x30}}, .mem_out = {{0x41, 0x06}, {0x42, 0x00}},
       .states = 3 + 1 + 9, .end = 0xFF0030, .binary_only = true},
      {.name = "div byte by zero clears CY", .code = {{0xD3}, {0xA5, 0x8C, 0x01}},
       .regs_in = {{0, 0x09}, {1, 0x00}}, .regs_out = {{0, 0x09}, {1, 0}}, .psw1 = 0x04,
       .states = 1 + 11},
      {.name = "div word by zero clears CY", .code = {{0xD3}, {0xA5, 0x8D, 0x01}},
       .regs_in = {{0, 0x12}, {1, 0x34}, {2, 0}, {3, 0}}, .regs_out = {{0, 0x12}, {1, 0x34}},
       .psw1 = 0x04},
      {.name = "div byte", .code = {{0xA5, 0x8C, 0x12}}, .regs_in = {{1, 100}, {2, 7}},
       .regs_out = {{0, 2}, {1, 14}}, .psw1 = 0x00},
      {.name = "div word", .code = {{0xA5, 0x8D, 0x12}},
       .regs_in = {{2, 0x03}, {3, 0xE8}, {4, 0x00}, {5, 0x07}},
       .regs_out = {{0, 0x00}, {1, 0x06}, {2, 0x00}, {3, 0x8E}}, .psw1 = 0x00, .states = 21},
      {.name = "mul word", .code = {{0xA5, 0xAD, 0x01}},
       .regs_in = {{0, 0x12}, {1, 0x34}, {2, 0x01}, {3, 0x00}},
       .regs_out = {{0, 0x00}, {1, 0x12}, {2, 0x34}, {3, 0x00}}, .psw1 = 0x04, .states = 12},
      {.name = "mul byte", .code = {{0xA5, 0xAC, 0x23}}, .regs_in = {{2, 0x10}, {3, 0x10}},
       .regs_out = {{2, 0x01}, {3, 0x00}}, .psw1 = 0x04, .states = 6},
      {.name = "bit set on an SFR switches the bank", .code = {{0xA5, 0xA9, 0xD3, 0xD0},
                                                               {0x78, 0x44}},
       .mem_out = {{0x08, 0x44}, {0x4000D0, 0x08}}, .states = 1 + 3 + 1},
      {.name = "bit clear on a register byte", .code = {{0xA5, 0xA9, 0xC0, 0x05}},
       .regs_in = {{5, 0xFF}}, .regs_out = {{5, 0xFE}}},
      {.name = "bit jump", .code = {{0xA5, 0xA9, 0x20, 0x30, 0x01}, {0x00}},
       .mem_in = {{0x30, 0x01}}, .states = 1 + 3},
      {.name = "movh", .code = {{0xA5, 0x7A, 0x08, 0x12, 0x34}}, .regs_out = {{0, 0x12}, {1, 0x34}},
       .states = 1 + 2},
      {.name = "movh in Intel's encoding", .code = {{0xA5, 0x7A, 0x1C, 0x12, 0x34}},
       .regs_out = {{4, 0x12}, {5, 0x34}}, .states = 1 + 2},
      {.name = "mov word immediate", .code = {{0xA5, 0x7E, 0x14, 0x80, 0x00}},
       .regs_out = {{2, 0x80}, {3, 0x00}}},
      {.name = "mov dword sign-extended", .code = {{0xA5, 0x7E, 0x18, 0xFF, 0xFE}},
       .regs_out = {{4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 0xFE}}, .states = 1 + 4},
      {.name = "mov dword zero-extended", .code = {{0xA5, 0x7E, 0x1C, 0xFF, 0xFE}},
       .regs_out = {{4, 0x00}, {5, 0x00}, {6, 0xFF}, {7, 0xFE}}},
      {.name = "cmp words borrows", .code = {{0xA5, 0xBD, 0x01}},
       .regs_in = {{0, 0}, {1, 1}, {2, 0}, {3, 2}}, .regs_out = {{0, 0}, {1, 1}}, .psw1 = 0xA0,
       .states = 3},
      {.name = "sub dwords overflows", .code = {{0xA5, 0x9F, 0x01}},
       .regs_in = {{0, 0x80}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 1}},
       .regs_out = {{0, 0x7F}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}}, .psw1 = 0x04},
      {.name = "add dword immediate carries", .code = {{0xA5, 0x2E, 0x0C, 0x00, 0x01}},
       .regs_in = {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}},
       .regs_out = {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, .psw = 0x80, .psw1 = 0x82, .states = 1 + 5},
      {.name = "add word", .code = {{0xA5, 0x2D, 0x01}},
       .regs_in = {{0, 0x7F}, {1, 0xFF}, {2, 0x00}, {3, 0x01}}, .regs_out = {{0, 0x80}, {1, 0x00}},
       .psw1 = 0x24, .states = 3},
      {.name = "push and pop a dword", .code = {{0x75, 0x81, 0x40}, {0xA5, 0xCA, 0x0B},
                                                {0xA5, 0xDA, 0x1B}},
       .regs_in = {{0, 0x11}, {1, 0x22}, {2, 0x33}, {3, 0x44}},
       .regs_out = {{4, 0x11}, {5, 0x22}, {6, 0x33}, {7, 0x44}},
       .mem_out = {{0x41, 0x11}, {0x42, 0x22}, {0x43, 0x33}, {0x44, 0x44}, {0x400081, 0x40}},
       .states = 3 + 9 + 9},
      {.name = "push immediate word", .code = {{0x75, 0x81, 0x40}, {0xA5, 0xCA, 0x06, 0x12, 0x34}},
       .mem_out = {{0x41, 0x12}, {0x42, 0x34}}},
      {.name = "load through a register and displacement", .code = {{0xA5, 0x09, 0x01, 0x00, 0x10}},
       .regs_in = {{2, 0x00}, {3, 0x30}}, .mem_in = {{0x40, 0x5C}}, .regs_out = {{0, 0x5C}},
       .states = 6},
      {.name = "store a word through a dword register",
       .code = {{0xA5, 0x79, 0x12, 0x00, 0x02}},
       .regs_in = {{2, 0xBE}, {3, 0xEF}, {8, 0x00}, {9, 0x01}, {10, 0x20}, {11, 0x00}},
       .mem_out = {{0x012002, 0xBE}, {0x012003, 0xEF}}, .states = 8},
      {.name = "store a byte through @WRj", .code = {{0xA5, 0x7A, 0x19, 0x30}},
       .regs_in = {{2, 0x00}, {3, 0x50}}, .mem_out = {{0x50, 0x50}}, .states = 1 + 3},
      {.name = "sra keeps the sign", .code = {{0xA5, 0x0E, 0x00}}, .regs_in = {{0, 0x81}},
       .regs_out = {{0, 0xC0}}, .psw1 = 0xA0},
      {.name = "sll word", .code = {{0xA5, 0x3E, 0x04}}, .regs_in = {{0, 0x80}, {1, 0x01}},
       .regs_out = {{0, 0x00}, {1, 0x02}}, .psw1 = 0x80},
      {.name = "movs sign-extends", .code = {{0xA5, 0x1A, 0x05}}, .regs_in = {{5, 0x80}},
       .regs_out = {{0, 0xFF}, {1, 0x80}}},
      {.name = "je taken after an equal cmp", .code = {{0xA5, 0xBC, 0x01}, {0xA5, 0x68, 0x01},
                                                       {0x00}},
       .regs_in = {{0, 5}, {1, 5}}, .psw1 = 0x02, .states = 2 + 2 + 3},
      {.name = "jsl on N != OV", .code = {{0xA5, 0xBC, 0x01}, {0xA5, 0x48, 0x01}, {0x00}},
       .regs_in = {{0, 1}, {1, 2}}, .states = 2 + 2 + 3},
      {.name = "extended add from dir8", .code = {{0xA5, 0x2E, 0x01, 0x30}},
       .regs_in = {{0, 0x10}}, .mem_in = {{0x30, 0x22}}, .regs_out = {{0, 0x32}},
       .states = 1 + 2},
      {.name = "extended mov dword from dir16", .code = {{0xA5, 0x7E, 0x0F, 0x01, 0x00}},
       .mem_in = {{0x100, 1}, {0x101, 2}, {0x102, 3}, {0x103, 4}},
       .regs_out = {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, .states = 1 + 5},
      {.name = "extended illegal form", .code = {{0xA5, 0x4E, 0x0C}}, .states = 2,
       .stop = SIM_ILLEGAL},
  };
  return r;
}

// Uses a fresh machine for each row, so no memory, flag or register carries over to the next. The
// checks are EXPECTs, so one wrong flag does not hide the other results.
void run_row(const Row& row, bool source) {
  SCOPED_TRACE(std::string(row.name) + (source ? " (source mode)" : " (binary mode)"));
  // `moved` has to start at 0, because to_source() is not called in binary mode and the state
  // check adds it in both.
  int moved = 0, unused = 0;
  Bytes code = flat(source ? to_source(row.code, moved) : row.code);
  // Bit 0 of the first configuration byte selects source mode: 0xFE becomes 0xFF, and 0xFC becomes
  // 0xFD.
  Machine m(1, uint8_t(row.config0 | (source ? 1 : 0)), row.config1);
  // The Machine constructor maps no region at 0xFE0000, but some rows start, jump or read there.
  // Host memory from 0x030000 is the first behind the constructor's own blocks.
  m.map(0xFE0000, 0xFEFFFF, 0x030000);
  m.poke(row.start, code);
  for (const auto& [addr, more] : row.more) m.poke(addr, flat(source ? to_source(more, unused) : more));
  // Registers, memory and PC are set after this reset, so that it cannot put them back to their
  // reset values.
  sim_core_reset(m.s);
  m.s->pc = row.start;
  for (auto [addr, v] : row.mem_in) m.poke(addr, {v});
  // Takes no sim_state, unlike the calls around it, so this relies on `m` being the one machine in
  // use.
  for (auto [r, v] : row.regs_in) sim_core_set_reg(r, v);
  // Uses the size after re-encoding: a row with just {0xA5, 0x2C, 0x01} ends at 0xFF0003 in binary
  // mode and at 0xFF0002 in source mode.
  uint32_t end = row.end ? row.end : row.start + uint32_t(code.size());
  // The mark stops the run before the byte at `end` is executed, so whatever lies there adds no
  // states. The limit of 1000 states ends a run that misses `end`, and the checks below then fail.
  m.run_to(end, 1000);
  EXPECT_EQ(m.s->stop, row.stop);
  EXPECT_EQ(m.s->pc, end);
  for (auto [r, v] : row.regs_out) EXPECT_EQ(sim_core_reg(r), v) << "R" << r;
  for (auto [addr, v] : row.mem_out) EXPECT_EQ(m.peek(addr), v) << std::hex << addr;
  if (row.psw >= 0) {
    EXPECT_EQ(m.sfr(0xD0), row.psw);
  }
  if (row.psw1 >= 0) {
    EXPECT_EQ(m.sfr(0xD1), row.psw1);
  }
  if (row.states >= 0) {
    // No start value is taken off, so the reset must leave the counter at 0. "bit set on an SFR"
    // loses one prefix and gains one, keeping its 5 states; "push and pop a dword" loses two and
    // drops from 21 to 19.
    EXPECT_EQ(int(m.s->states), row.states + moved);
  }
}

// Includes the `binary_only` rows, which have no other run.
TEST(Mcs251Table, BinaryMode) {
  for (const Row& row : rows()) run_row(row, false);
}

TEST(Mcs251Table, SourceMode) {
  // The rows left out would fail on the code addresses they expect, not on the behaviour of the
  // instruction.
  for (const Row& row : rows())
    if (!row.binary_only) run_row(row, true);
}

}  // namespace
