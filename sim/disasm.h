// The 80C251/8051 disassembler: machine code in target memory as assembler
// text, and the decoding that stepping needs (is it a call, where does
// straight-line code end). The opcode arrangement is the core's since its
// last reset (binary or source mode); in MCS51 mode only the 8051 forms
// exist and 0xA5 is an undefined opcode. Bytes are read with ee_read_byte.
#pragma once

#include <cstdint>
#include <string>

// Flag byte of a decoded instruction.
enum : uint8_t {
  kInsnLength1 = 0x01,  // the highest length bit wins; none means 1
  kInsnLength2 = 0x02,
  kInsnLength3 = 0x04,
  kInsnLength4 = 0x08,
  kInsnCall = 0x10,
  kInsnNotBit = 0x20,    // the bit operand is complemented ("/bit")
  kInsnRelative = 0x40,  // a relative target follows the other operands
  kInsnTransfer = 0x80,  // the instruction may go elsewhere than behind it
};

struct DecodedInsn {
  uint8_t mnemonic = 0;  // index into the mnemonic table
  uint8_t kind = 0;      // operand kind, 0 for an undefined opcode
  uint8_t flags = 0;
  uint8_t opcode = 0;    // the byte after the prefix when there is one
  uint8_t prefix = 0;    // 1 when the first byte is 0xA5
  uint8_t length = 1;    // in bytes, prefix included; never 0
};

// Decodes the instruction at a code address. An undefined opcode has kind
// 0 and length 1 (2 behind the prefix).
DecodedInsn DecodeInsn(uint32_t addr);

// The assembler text of the instruction at addr: the mnemonic in 8
// columns, then the operands separated by ','; "** Undefined Opcode **"
// for an undefined one. Code targets, direct addresses below 0x80 and wide
// immediates are named by the program's symbols while $symbols is on.
std::string DisasmText(uint32_t addr, int* length = nullptr);
// With print set, writes that text through CmdPrintf. Gives the length,
// which is also kept as the last disassembled length.
int Disasm(uint32_t addr, bool print);
void DisasmFAddr(uint32_t addr);
int LastDisasmLength();

// 1 when the instruction at addr is a call, with the address behind it.
int CallRetAddr(uint32_t addr, uint32_t* ret);

// Counts the instructions from addr up to the first one that may transfer
// control (or is undefined), one at a breakpoint (the stop hooks'
// code_break_at; the first instruction is not checked), or one outside
// [low, high); low and high both all ones mean no limit, and then the scan
// ends at the end of addr's 64 KB region. count is the number of
// instructions before that point, end its address. 0 when count < 2.
int CountStraight(uint32_t addr, uint32_t low, uint32_t high, long* count, uint32_t* end);

// Where a disassembly of `lines` lines before addr starts: from a known
// start no more than 200 bytes back (and in the same 64 KB region), the
// instruction that many lines before addr; without one (start == addr)
// "Disassembly startaddress may be incorrect" and 4 bytes a line back.
uint32_t DisasmBackStart(uint32_t addr, uint32_t start, int lines);
// 1 when addr lies at or after start and at most n/2 words beyond it.
int AddrInSpan(uint32_t start, uint32_t addr, int n);
// A byte count added inside the address's space, and the difference of
// two addresses of one space.
uint32_t AddrAdd(uint32_t addr, long count);
long AddrSub(uint32_t a, uint32_t b);
