// The disassembler; see disasm.h. Four descriptor tables after Intel's
// MCS-51 and MCS 251 opcode maps: columns 0-5 (with or without the
// prefix), columns 6-F in the 80C251 forms and in the 8051 register forms,
// and the bit instructions behind 0xA9 in the 80C251 forms.
#include "sim/disasm.h"

#include <array>
#include <cstdio>
#include <vector>

#include "kernel/output.h"
#include "kernel/startup.h"
#include "program/process.h"
#include "program/symtab.h"
#include "sim/ee.h"
#include "sim/regs.h"
#include "sim/target_addr.h"

namespace {

// Mnemonics by index.
enum Mn : uint8_t {
  // Each value is an index into kMnemonics, so a new mnemonic must go in at the same position in
  // both lists. MOVC2 is a second index with the same text as MOVC.
  mnNone, ACALL, ADD, ADDC, AJMP, ANL, CJNE, CLR, CPL, DA, DEC, DIV, DJNZ, INC, JB, JBC, JC, JMP, JNB,
  JNC, JNZ, JZ, LCALL, LJMP, MOV, MOVC, MOVC2, MOVX, NOP, MUL, ORL, POP, PUSH, RET, RETI, RL, RLC, RR,
  RRC, SETB, SJMP, SUBB, SWAP, XCH, XCHD, XRL, mnNone2, BIT, CMP, CMPO, JE, JG, JLE, JNE, JSG, JSGE,
  JSL, JSLE, MOVS, MOVZ, SLL, SRL, SRA, TRAP, MOVH, EJMP, ECALL, ERET, CMPZ, MOVO, SUB,
};
constexpr std::array<const char*, 71> kMnemonics = {
    "",     "ACALL", "ADD",  "ADDC", "AJMP", "ANL",  "CJNE", "CLR",  "CPL",   "DA",   "DEC",  "DIV",
    "DJNZ", "INC",   "JB",   "JBC",  "JC",   "JMP",  "JNB",  "JNC",  "JNZ",   "JZ",   "LCALL", "LJMP",
    "MOV",  "MOVC",  "MOVC", "MOVX", "NOP",  "MUL",  "ORL",  "POP",  "PUSH",  "RET",  "RETI", "RL",
    "RLC",  "RR",    "RRC",  "SETB", "SJMP", "SUBB", "SWAP", "XCH",  "XCHD",  "XRL",  "",     "BIT",
    "CMP",  "CMPO",  "JE",   "JG",   "JLE",  "JNE",  "JSG",  "JSGE", "JSL",   "JSLE", "MOVS", "MOVZ",
    "SLL",  "SRL",   "SRA",  "TRAP", "MOVH", "EJMP", "ECALL", "ERET", "CMPZ", "MOVO", "SUB",
};

// Operand kinds. Register forms of the 8051 table take the register from
// the opcode (columns 6 and 7 @R0 and @R1, 8-F R0-R7); the 80C251 forms
// from the register byte behind the opcode (high nibble H, low nibble L).
enum Kind : uint8_t {
  kUndef, kNone, kA, kDir, kAddr11, kAddr16, kBitOp, kAImm, kADir, kRel, kDirA, kDirImm, kCBit,
  kAtADptr, kAPc, kAB, kDirDir, kDptrImm, kBitC, kADptr, kDptr, kBit, kC, kAAtDptr, kAtDptrA, kR, kAR,
  kRImm, kDirR, kRDir, kRA, kMovxARi, kMovxRiA,
  // 80C251 forms.
  kDisp, kExtend, kIncDec, kShift, kRR8, kRR16, kRR32, kOp2, kStore, kJmpInd, kAddr24, kBit251,
  kCBit251, kBit251C, kStack,
};

// One flag byte carries the base length and the properties of an instruction. LengthCorrection may
// add to the length, and the prefix is counted separately.
constexpr uint8_t L1 = kInsnLength1, L2 = kInsnLength2, L3 = kInsnLength3, L4 = kInsnLength4;
constexpr uint8_t T = kInsnTransfer, C = kInsnCall, R = kInsnRelative, N = kInsnNotBit;

// mn indexes kMnemonics, kind selects the operand printer's case, and flags holds the length and
// transfer bits.
struct Desc {
  uint8_t mn, kind, flags;
};
constexpr Desc U = {0, kUndef, 0};

// Columns 0-5.
constexpr Desc kLow[16][6] = {
    {{NOP, kNone, L1}, {AJMP, kAddr11, L2 | T}, {LJMP, kAddr16, L3 | T}, {RR, kA, L1}, {INC, kA, L1},
     {INC, kDir, L2}},
    {{JBC, kBitOp, L3 | T | R}, {ACALL, kAddr11, L2 | T | C}, {LCALL, kAddr16, L3 | T | C}, {RRC, kA, L1},
     {DEC, kA, L1}, {DEC, kDir, L2}},
    {{JB, kBitOp, L3 | T | R}, {AJMP, kAddr11, L2 | T}, {RET, kNone, L1 | T}, {RL, kA, L1},
     {ADD, kAImm, L2}, {ADD, kADir, L2}},
    {{JNB, kBitOp, L3 | T | R}, {ACALL, kAddr11, L2 | T | C}, {RETI, kNone, L1 | T}, {RLC, kA, L1},
     {ADDC, kAImm, L2}, {ADDC, kADir, L2}},
    {{JC, kRel, L2 | T | R}, {AJMP, kAddr11, L2 | T}, {ORL, kDirA, L2}, {ORL, kDirImm, L3},
     {ORL, kAImm, L2}, {ORL, kADir, L2}},
    {{JNC, kRel, L2 | T | R}, {ACALL, kAddr11, L2 | T | C}, {ANL, kDirA, L2}, {ANL, kDirImm, L3},
     {ANL, kAImm, L2}, {ANL, kADir, L2}},
    {{JZ, kRel, L2 | T | R}, {AJMP, kAddr11, L2 | T}, {XRL, kDirA, L2}, {XRL, kDirImm, L3},
     {XRL, kAImm, L2}, {XRL, kADir, L2}},
    {{JNZ, kRel, L2 | T | R}, {ACALL, kAddr11, L2 | T | C}, {ORL, kCBit, L2}, {JMP, kAtADptr, L1 | T},
     {MOV, kAImm, L2}, {MOV, kDirImm, L3}},
    {{SJMP, kRel, L2 | T | R}, {AJMP, kAddr11, L2 | T}, {ANL, kCBit, L2}, {MOVC, kAPc, L1},
     {DIV, kAB, L1}, {MOV, kDirDir, L3}},
    {{MOV, kDptrImm, L3}, {ACALL, kAddr11, L2 | T | C}, {MOV, kBitC, L2}, {MOVC2, kADptr, L1},
     {SUBB, kAImm, L2}, {SUBB, kADir, L2}},
    {{ORL, kCBit, L2 | N}, {AJMP, kAddr11, L2 | T}, {MOV, kCBit, L2}, {INC, kDptr, L1}, {MUL, kAB, L1},
     U},
    {{ANL, kCBit, L2 | N}, {ACALL, kAddr11, L2 | T | C}, {CPL, kBit, L2}, {CPL, kC, L1},
     {CJNE, kAImm, L3 | T | R}, {CJNE, kADir, L3 | T | R}},
    {{PUSH, kDir, L2}, {AJMP, kAddr11, L2 | T}, {CLR, kBit, L2}, {CLR, kC, L1}, {SWAP, kA, L1},
     {XCH, kADir, L2}},
    {{POP, kDir, L2}, {ACALL, kAddr11, L2 | T | C}, {SETB, kBit, L2}, {SETB, kC, L1}, {DA, kA, L1},
     {DJNZ, kDir, L3 | T | R}},
    {{MOVX, kAAtDptr, L1}, {AJMP, kAddr11, L2 | T}, {MOVX, kMovxARi, L1}, {MOVX, kMovxARi, L1},
     {CLR, kA, L1}, {MOV, kADir, L2}},
    {{MOVX, kAtDptrA, L1}, {ACALL, kAddr11, L2 | T | C}, {MOVX, kMovxRiA, L1}, {MOVX, kMovxRiA, L1},
     {CPL, kA, L1}, {MOV, kDirA, L2}},
};

// Columns 6-F, 8051 register forms: one descriptor per row for @Ri
// (columns 6, 7) and one for Rn (8-F).
constexpr Desc kReg51[16][2] = {
    {{INC, kR, L1}, {INC, kR, L1}},
    {{DEC, kR, L1}, {DEC, kR, L1}},
    {{ADD, kAR, L1}, {ADD, kAR, L1}},
    {{ADDC, kAR, L1}, {ADDC, kAR, L1}},
    {{ORL, kAR, L1}, {ORL, kAR, L1}},
    {{ANL, kAR, L1}, {ANL, kAR, L1}},
    {{XRL, kAR, L1}, {XRL, kAR, L1}},
    {{MOV, kRImm, L2}, {MOV, kRImm, L2}},
    {{MOV, kDirR, L2}, {MOV, kDirR, L2}},
    {{SUBB, kAR, L1}, {SUBB, kAR, L1}},
    {{MOV, kRDir, L2}, {MOV, kRDir, L2}},
    {{CJNE, kRImm, L3 | T | R}, {CJNE, kRImm, L3 | T | R}},
    {{XCH, kAR, L1}, {XCH, kAR, L1}},
    {{XCHD, kAR, L1}, {DJNZ, kR, L2 | T | R}},
    {{MOV, kAR, L1}, {MOV, kAR, L1}},
    {{MOV, kRA, L1}, {MOV, kRA, L1}},
};

// Columns 6-F, 80C251 forms (columns 6 and 7 hold nothing).
constexpr Desc k251[16][10] = {
    {U, U, {JSLE, kRel, L2 | T | R}, {MOV, kDisp, L4}, {MOVZ, kExtend, L2}, {INC, kIncDec, L2}, U, U,
     {SRA, kShift, L2}, U},
    {U, U, {JSG, kRel, L2 | T | R}, {MOV, kDisp, L4}, {MOVS, kExtend, L2}, {DEC, kIncDec, L2}, U, U,
     {SRL, kShift, L2}, U},
    {U, U, {JLE, kRel, L2 | T | R}, {MOV, kDisp, L4}, U, U, {ADD, kRR8, L2}, {ADD, kRR16, L2},
     {ADD, kOp2, L3}, {ADD, kRR32, L2}},
    {U, U, {JG, kRel, L2 | T | R}, {MOV, kDisp, L4}, U, U, U, U, {SLL, kShift, L2}, U},
    {U, U, {JSL, kRel, L2 | T | R}, {MOV, kDisp, L4}, U, U, {ORL, kRR8, L2}, {ORL, kRR16, L2},
     {ORL, kOp2, L3}, U},
    {U, U, {JSGE, kRel, L2 | T | R}, {MOV, kDisp, L4}, U, U, {ANL, kRR8, L2}, {ANL, kRR16, L2},
     {ANL, kOp2, L3}, U},
    {U, U, {JE, kRel, L2 | T | R}, {MOV, kDisp, L4}, U, U, {XRL, kRR8, L2}, {XRL, kRR16, L2},
     {XRL, kOp2, L3}, U},
    {U, U, {JNE, kRel, L2 | T | R}, {MOV, kDisp, L4}, {MOV, kStore, L3}, U, {MOV, kRR8, L2},
     {MOV, kRR16, L2}, {MOV, kOp2, L3}, {MOV, kRR32, L2}},
    {U, U, U, {LJMP, kJmpInd, L2 | T}, {EJMP, kAddr24, L4 | T}, U, {DIV, kRR8, L2}, {DIV, kRR16, L2}, U,
     U},
    {U, U, U, {LCALL, kJmpInd, L2 | T | C}, {ECALL, kAddr24, L4 | T | C}, U, {SUB, kRR8, L2},
     {SUB, kRR16, L2}, {SUB, kOp2, L3}, {SUB, kRR32, L2}},
    {U, U, U, {BIT, kBit251, L3}, {ERET, kNone, L1 | T}, U, {MUL, kRR8, L2}, {MUL, kRR16, L2}, U, U},
    {U, U, U, {TRAP, kNone, L1 | T | C}, U, U, {CMP, kRR8, L2}, {CMP, kRR16, L2}, {CMP, kOp2, L3},
     {CMP, kRR32, L2}},
    {U, U, U, U, {PUSH, kStack, L2}, U, U, U, U, U},
    {U, U, U, U, {POP, kStack, L2}, U, U, U, U, U},
    {U, U, U, U, U, U, U, U, U, U},
    {U, U, U, U, U, U, U, U, U, U},
};

// 0xA9 in the 80C251 forms, by the high nibble of the byte behind it:
// the bit instructions on any directly addressed byte.
constexpr Desc kA9[16] = {
    U,
    {JBC, kBit251, L4 | T | R},
    {JB, kBit251, L4 | T | R},
    {JNB, kBit251, L4 | T | R},
    U,
    U,
    U,
    {ORL, kCBit251, L3},
    {ANL, kCBit251, L3},
    {MOV, kBit251C, L3},
    {MOV, kCBit251, L3},
    {CPL, kBit251, L3},
    {CLR, kBit251, L3},
    {SETB, kBit251, L3},
    {ORL, kCBit251, L3 | N},
    {ANL, kCBit251, L3 | N},
};

uint8_t Byte(uint32_t addr) { return ee_read_byte(addr); }

// Tests the longest length first; flags with no length bit count as one byte.
int LengthFFlags(uint8_t flags) {
  if (flags & L4) return 4;
  if (flags & L3) return 3;
  if (flags & L2) return 2;
  return 1;
}

// The register byte's low nibble L for the forms that it selects.
bool ValidForm(const Desc& d, uint8_t opcode, uint8_t next) {
  int l = next & 0xF;
  switch (d.kind) {
    case kIncDec:
      // L 8 and 10 are the MOV forms through @WR and @DR. In the others the low two bits encode
      // the step, 0 to 2 for 1, 2 or 4, so 3 is invalid; L 0-2 is a byte register, 4-6 a word and
      // 12-14 a double word.
      return l == 8 || l == 10 || ((l & 3) != 3 && (l < 8 || l >= 12));
    case kShift:
      // 0 selects a byte register and 4 a word register.
      return l == 0 || l == 4;
    case kOp2:
      if (l == 2 || l == 6 || l == 10 || l == 14) return false;
      // Immediates to a DR register exist just for these four operations, and direct operands with
      // a DR register just for MOV. ORL, ANL and XRL therefore stop at word size.
      if (l == 8 || l == 12) return d.mn == ADD || d.mn == SUB || d.mn == CMP || d.mn == MOV;
      if (l == 13 || l == 15) return d.mn == MOV;
      return true;
    case kStore:
      // L 8 and 12 pass although they are no stores; Text prints them as MOVH.
      return l != 0 && l != 2 && l != 4 && l != 6 && l != 10 && l != 14;
    case kJmpInd:
      return l == 4 || l == 8;
    case kStack:
      // The whole byte is compared here, because 0xCA followed by 2 or 6 pushes an immediate and
      // names no register.
      if (opcode == 0xCA && (next == 2 || next == 6)) return true;
      return l == 8 || l == 9 || l == 11;
    default:
      return true;
  }
}

// Length corrections of the 80C251 forms by the byte behind the opcode.
int LengthCorrection(uint8_t opcode, uint8_t next) {
  int row = opcode >> 4, l = next & 0xF;
  bool op2 = (opcode & 0xF) == 0xE && (row == 2 || (row >= 4 && row <= 0xB));
  // These values of L carry a 16-bit address or immediate where the base length of 3 allows for
  // one byte. 0x2E 0x44 is ADD WR8 with a 16-bit immediate and takes 4 bytes.
  if (op2 || opcode == 0x7A)
    return l == 3 || l == 4 || l == 7 || l == 8 || l == 0xC || l == 0xF ? 1 : 0;
  // Matches L 8 to 11, of which ValidForm passes 8 and 10: the MOV forms need one more byte for
  // the data register.
  if (opcode == 0x0B || opcode == 0x1B) return ((next >> 2) & 3) == 2 ? 1 : 0;
  // An immediate push has one or two data bytes behind the selector byte, giving 3 or 4 bytes in
  // all.
  if (opcode == 0xCA) return next == 2 ? 1 : next == 6 ? 2 : 0;
  return 0;
}

// Set by Disasm alone; DecodeInsn and DisasmText leave it as it is.
int last_length = 0;

// The operand printer: the instruction's bytes behind the opcode, its
// address and length.
class Operands {
 public:
  Operands(uint32_t addr, const DecodedInsn& d) : addr_(addr), d_(d) {
    uint32_t at = addr + d.prefix + 1u;
    // Reads just the bytes that belong to the instruction, so no memory behind it is touched; the
    // rest of b_ stays 0. The prefix is skipped, which makes b_[0] the byte behind the opcode in
    // either case.
    for (int i = 0; i + d.prefix + 1 < d.length && i < 4; ++i) b_[i] = Byte(at + uint32_t(i));
  }

  // The operand text; the mnemonic when the operands choose it.
  std::string Text(const char** mnemonic);
  // The target of the relative displacement, the instruction's last byte.
  std::string Relative() const {
    uint32_t next = Next();
    // The displacement is the last byte; the index leaves out the prefix, the opcode and the step
    // from length to index.
    int8_t rel = int8_t(b_[d_.length - d_.prefix - 2]);
    // The target wraps inside the 64K region of the next instruction. 0x80 0xFE at 0xFF0010 has
    // next address 0xFF0012 and displacement -2, so it jumps to itself.
    return Code((next & ~0xFFFFu) | ((next + uint32_t(int32_t(rel))) & 0xFFFFu));
  }

 private:
  uint8_t b(int i) const { return b_[i]; }
  int H() const { return b_[0] >> 4; }
  int L() const { return b_[0] & 0xF; }
  uint32_t Next() const { return addr_ + d_.length; }
  // Words in the code are stored high byte first.
  uint16_t Word(int i) const { return uint16_t(b_[i] << 8 | b_[i + 1]); }

  static std::string Fmt(const char* format, int n) {
    // Room for short register and bit texts; snprintf cuts anything longer.
    char text[16];
    std::snprintf(text, sizeof text, format, n);
    return text;
  }
  static std::string Rb(int n) { return Fmt("R%d", n); }
  // The nibble counts registers, while the name gives the first byte: nibble 5 is WR10, and as a
  // double word nibble 15 is DR60.
  static std::string Wr(int n) { return Fmt("WR%d", 2 * n); }
  static std::string Dr(int n) { return Fmt("DR%d", 4 * n); }

  // A name from the program's symbols while $symbols is on, else null.
  static const char* Symbol(uint32_t addr) {
    return vfSymbolicAsm && ProgramLoaded() ? NameFAddr(addr) : nullptr;
  }
  static std::string Code(uint32_t target) {
    const char* name = Symbol(target);
    return name ? name : SzFAddr(target);
  }
  static std::string Imm8(uint32_t v) { return std::string("#") + SzFAddrNum(v); }
  static std::string ImmWide(uint32_t v) {
    const char* name = Symbol(v);
    return std::string("#") + (name ? name : SzFAddrNum(v));
  }
  // A direct address: below 0x80 (or any 16-bit one) in data memory,
  // else an SFR by its register name.
  static std::string Direct(uint32_t a, bool dir16 = false) {
    // The same number can mean two places: 0x90 as an 8-bit address is an SFR, as a 16-bit address
    // it is data memory.
    if (a >= 0x80 && !dir16) {
      uint32_t sfr = AddrFSpace(kSpaceSfr, a);
      const char* name = RegNameFOperand(sfr, -1, nullptr);
      return name ? name : SzFAddr(sfr);
    }
    const char* name = Symbol(a);
    return name ? name : SzFAddr(a);
  }
  // Bit `bit` of a direct byte: the bit's register name, or the byte and
  // the bit number.
  std::string BitOf(uint32_t byte, int bit) const {
    std::string text = d_.flags & kInsnNotBit ? "/" : "";
    if (byte >= 0x80) {
      // kind starts at 1 and must come back 0 for the name to stand for the bit itself. Otherwise
      // the name is ignored and the text is the byte with the bit number behind it.
      int kind = 1;
      const char* name = RegNameFOperand(AddrFSpace(kSpaceSfr, byte), bit, &kind);
      if (name && kind == 0) return text + name;
    }
    return text + Direct(byte) + Fmt(".%d", bit);
  }
  // An 8051 bit number: the bit area below 0x80, else an SFR's bit.
  std::string Bit51(uint8_t n) const { return n < 0x80 ? BitOf(0x20u + n / 8u, n & 7) : BitOf(n & 0xF8u, n & 7); }
  std::string Reg51() const {
    int col = d_.opcode & 0xF;
    // Columns 6 and 7 differ in bit 0, which is the pointer register; columns 8-F give R0-R7 in
    // the low three bits.
    return col < 8 ? Fmt("@R%d", col & 1) : Rb(col & 7);
  }
  std::string Op2() const;
  std::string Store() const;

  uint32_t addr_;
  const DecodedInsn& d_;
  uint8_t b_[4] = {};
};

// L selects the size of the register and the form of the source. The default stands for 15 alone,
// because ValidForm has already refused the values not listed.
std::string Operands::Op2() const {
  int h = H();
  switch (L()) {
    case 0: return Rb(h) + "," + Imm8(b(1));
    case 1: return Rb(h) + "," + Direct(b(1));
    case 3: return Rb(h) + "," + Direct(Word(1), true);
    case 4: return Wr(h) + "," + ImmWide(Word(1));
    case 5: return Wr(h) + "," + Direct(b(1));
    case 7: return Wr(h) + "," + Direct(Word(1), true);
    case 8:
    case 12: return Dr(h) + "," + ImmWide(Word(1));
    // In the indirect forms H is the pointer, so the data register comes from the high nibble of
    // the next byte.
    case 9: return Rb(b(1) >> 4) + ",@" + Wr(h);
    case 11: return Rb(b(1) >> 4) + ",@" + Dr(h);
    case 13: return Dr(h) + "," + Direct(b(1));
    default: return Dr(h) + "," + Direct(Word(1), true);  // 15
  }
}

// Mirrors Op2 with the destination printed first. L 8 and 12 must not get here, as the default
// would print them as a direct store; Text takes them out before.
std::string Operands::Store() const {
  int h = H();
  switch (L()) {
    case 1: return Direct(b(1)) + "," + Rb(h);
    case 3: return Direct(Word(1), true) + "," + Rb(h);
    case 5: return Direct(b(1)) + "," + Wr(h);
    case 7: return Direct(Word(1), true) + "," + Wr(h);
    case 9: return "@" + Wr(h) + "," + Rb(b(1) >> 4);
    case 11: return "@" + Dr(h) + "," + Rb(b(1) >> 4);
    case 13: return Direct(b(1)) + "," + Dr(h);
    default: return Direct(Word(1), true) + "," + Dr(h);  // 15
  }
}

// Gives the operands without a relative target, which DisasmText appends; that is why kRel is
// empty here. *mnemonic is replaced where the register byte, not the opcode, decides the
// instruction.
std::string Operands::Text(const char** mnemonic) {
  uint8_t op = d_.opcode;
  switch (d_.kind) {
    case kNone:
    case kRel: return "";
    case kA: return "A";
    case kDir: return Direct(b(0));
    // The upper bits come from the next instruction's address and bits 8-10 from the top of the
    // opcode. 0x61 0x20 at 0xFF0800 gives 0xFF0800 + 0x300 + 0x20, or 0xFF0B20.
    case kAddr11: return Code((Next() & ~0x7FFu) | uint32_t((op >> 5) << 8) | b(0));
    case kAddr16: return Code((Next() & ~0xFFFFu) | Word(0));
    case kBitOp:
    // A bit number below 0x80 counts through the bytes from 0x20, so 0x0B is bit 3 of 0x21. Above
    // that the number holds the SFR address, so 0xD7 is bit 7 of 0xD0.
    case kBit: return Bit51(b(0));
    case kAImm: return "A," + Imm8(b(0));
    case kADir: return "A," + Direct(b(0));
    case kDirA: return Direct(b(0)) + ",A";
    case kDirImm: return Direct(b(0)) + "," + Imm8(b(1));
    case kCBit: return "C," + Bit51(b(0));
    case kAtADptr: return "@A+DPTR";
    case kAPc: return "A,@A+PC";
    case kAB: return "AB";
    // The source byte comes first in the code, but the destination is printed first.
    case kDirDir: return Direct(b(1)) + "," + Direct(b(0));
    case kDptrImm: return "DPTR," + ImmWide(Word(0));
    case kBitC: return Bit51(b(0)) + ",C";
    case kADptr: return "A,@A+DPTR";
    case kDptr: return "DPTR";
    case kC: return "C";
    case kAAtDptr: return "A,@DPTR";
    case kAtDptrA: return "@DPTR,A";
    case kR: return Reg51();
    case kAR: return "A," + Reg51();
    case kRImm: return Reg51() + "," + Imm8(b(0));
    case kDirR: return Direct(b(0)) + "," + Reg51();
    case kRDir: return Reg51() + "," + Direct(b(0));
    case kRA: return Reg51() + ",A";
    case kMovxARi: return Fmt("A,@R%d", op & 1);
    case kMovxRiA: return Fmt("@R%d,A", op & 1);
    case kDisp: {
      // Rows 0-7: bit 0 of the row a store, bit 1 a word, bit 2 through DRk.
      int row = op >> 4;
      std::string data = row & 2 ? Wr(H()) : Rb(H());
      std::string at = "@" + (row & 4 ? Dr(L()) : Wr(L())) + "+" + SzFAddrNum(Word(1));
      return row & 1 ? at + "," + data : data + "," + at;
    }
    case kExtend: return Wr(H()) + "," + Rb(L());
    case kIncDec: {
      int l = L();
      // Not an increment but a word move, a load for 0x0B and a store for 0x1B. 0x0B 0x28 0x30
      // prints as MOV WR6,@WR4.
      if (l == 8) {
        *mnemonic = "MOV";
        return op == 0x0B ? Wr(b(1) >> 4) + ",@" + Wr(H()) : "@" + Wr(H()) + "," + Wr(b(1) >> 4);
      }
      if (l == 10) {
        *mnemonic = "MOV";
        return op == 0x0B ? Wr(b(1) >> 4) + ",@" + Dr(H()) : "@" + Dr(H()) + "," + Wr(b(1) >> 4);
      }
      std::string reg = l < 4 ? Rb(H()) : l < 8 ? Wr(H()) : Dr(H());
      // The low two bits of L are the power of two to step by: a register byte of 0x25 gives
      // WR4,#2.
      return reg + "," + Imm8(1u << (l & 3));
    }
    case kShift: return L() == 0 ? Rb(H()) : Wr(H());
    case kRR8: return Rb(H()) + "," + Rb(L());
    case kRR16: return Wr(H()) + "," + Wr(L());
    case kRR32: return Dr(H()) + "," + Dr(L());
    case kOp2: return Op2();
    case kStore:
      if (L() == 8 || L() == 12) {
        *mnemonic = "MOVH";
        return Dr(H()) + "," + ImmWide(Word(1));
      }
      return Store();
    case kJmpInd:
      // A DR register holds a full target address, so this form is an extended jump or call
      // although the table says LJMP or LCALL.
      if (L() == 8) {
        *mnemonic = op == 0x89 ? "EJMP" : "ECALL";
        return "@" + Dr(H());
      }
      return "@" + Wr(H());
    // The 24-bit address is stored highest byte first: FF 12 34 is 0xFF1234.
    case kAddr24: return Code(uint32_t(b(0)) << 16 | Word(1));
    // The first byte holds the bit number in its low three bits, and the second is the direct
    // address of the byte.
    case kBit251: return BitOf(b(1), b(0) & 7);
    case kCBit251: return "C," + BitOf(b(1), b(0) & 7);
    case kBit251C: return BitOf(b(1), b(0) & 7) + ",C";
    case kStack:
      if (op == 0xCA && b(0) == 2) return Imm8(b(1));
      if (op == 0xCA && b(0) == 6) return ImmWide(Word(1));
      return L() == 8 ? Rb(H()) : L() == 9 ? Wr(H()) : Dr(H());
    default: return "";
  }
}

}  // namespace

DecodedInsn DecodeInsn(uint32_t addr) {
  DecodedInsn d;
  uint8_t op = Byte(addr);
  bool mcs51 = ee_mcs51() != 0;
  // One prefix at most is taken. A second 0xA5 becomes the opcode and decodes as undefined, and in
  // MCS51 mode a single 0xA5 does so too.
  if (op == 0xA5 && !mcs51) {
    d.prefix = 1;
    op = Byte(addr + 1);
  }
  d.opcode = op;
  uint8_t next = Byte(addr + d.prefix + 1u);
  int row = op >> 4, col = op & 0xF;
  Desc desc;
  bool form251 = false;
  if (col < 6) {
    desc = kLow[row][col];
  } else if (!mcs51 && (ee_is_binary_mode() != 0) == (d.prefix != 0)) {
    form251 = true;
    // 0xA9 covers a group of bit instructions, so the next byte's high nibble picks the
    // descriptor.
    desc = op == 0xA9 ? kA9[next >> 4] : k251[row][col - 6];
  } else {
    desc = kReg51[row][col < 8 ? 0 : 1];
  }
  if (desc.kind == kUndef || !ValidForm(desc, op, next)) {
    // An undefined opcode still has a length of 1, or 2 with the prefix, so that a caller walking
    // through code moves on.
    d.length = uint8_t(1 + d.prefix);
    return d;
  }
  d.mnemonic = desc.mn;
  d.kind = desc.kind;
  d.flags = desc.flags;
  // The correction applies to the 80C251 forms only, since the same opcode in the 8051 forms has a
  // fixed length. 0xA5 0x2E 0x44 in binary mode is 3 + 1, plus 1 for the prefix.
  int length = LengthFFlags(desc.flags) + (form251 ? LengthCorrection(op, next) : 0);
  d.length = uint8_t(length + d.prefix);
  return d;
}

std::string DisasmText(uint32_t addr, int* length) {
  DecodedInsn d = DecodeInsn(addr);
  if (length) *length = d.length;
  if (d.kind == kUndef) return "** Undefined Opcode **";
  const char* mnemonic = kMnemonics[d.mnemonic];
  Operands operands(addr, d);
  // Must run before the mnemonic is used, because it may replace it.
  std::string text = operands.Text(&mnemonic);
  // The comma is left out when the target is the only operand, as in JZ, and added after operands,
  // as in CJNE.
  if (d.flags & kInsnRelative) text += (text.empty() ? "" : ",") + operands.Relative();
  if (text.empty()) return mnemonic;
  char head[16];
  std::snprintf(head, sizeof head, "%-8s", mnemonic);
  return head + text;
}

// The length is returned and remembered whether or not the text is printed.
int Disasm(uint32_t addr, bool print) {
  int length = 1;
  std::string text = DisasmText(addr, &length);
  if (print) CmdPrintf("%s", text.c_str());
  last_length = length;
  return length;
}

void DisasmFAddr(uint32_t addr) { Disasm(addr, true); }

int LastDisasmLength() { return last_length; }

int CallRetAddr(uint32_t addr, uint32_t* ret) {
  DecodedInsn d = DecodeInsn(addr);
  // TRAP carries the call flag too. For anything else *ret is left untouched.
  if (!(d.flags & kInsnCall)) return 0;
  if (ret) *ret = addr + d.length;
  return 1;
}

// Counts the instructions from addr that run in sequence, and reports where the run ends.
int CountStraight(uint32_t addr, uint32_t low, uint32_t high, long* count, uint32_t* end) {
  // Both bounds at 0xFFFFFFFF mean no range; the run is then held to the 64K region of addr.
  // Otherwise high itself is outside the range.
  bool limited = !(low == 0xFFFFFFFF && high == 0xFFFFFFFF);
  uint32_t region = addr & ~0xFFFFu;
  auto at_break = ee_stop_hooks().code_break_at;
  long n = 0;
  uint32_t a = addr;
  for (;;) {
    if (limited ? (a < low || a >= high) : (a & ~0xFFFFu) != region) break;
    // A breakpoint on the first instruction does not end the run, so one can begin where execution
    // has stopped.
    if (n > 0 && at_break && at_break(a)) break;
    DecodedInsn d = DecodeInsn(a);
    // The transfer or undefined opcode is not counted, and *end points at it.
    if (d.kind == kUndef || (d.flags & kInsnTransfer)) break;
    ++n;
    a += d.length;
  }
  if (count) *count = n;
  if (end) *end = a;
  // A run of one instruction gives 0, though count and end are filled in all the same.
  return n >= 2 ? 1 : 0;
}

uint32_t DisasmBackStart(uint32_t addr, uint32_t start, int lines) {
  // start equal to addr means that no earlier instruction start is known. The result is then a
  // guess of 4 bytes a line, kept inside the 64K region: 3 lines before 0xFF0006 would be 12
  // bytes, but just 6 are there, giving 0xFF0000.
  if (start == addr) {
    CmdPrintf("Disassembly startaddress may be incorrect\n");
    long back = 4L * (lines > 0 ? lines : 0);
    long room = AddrSub(addr, addr & ~0xFFFFu);
    return AddrAdd(addr, -(back < room ? back : room));
  }
  // A start behind addr, more than 200 bytes before it or in another region is not used, and addr
  // itself comes back.
  if (start > addr || addr - start > 200 || (start & ~0xFFFFu) != (addr & ~0xFFFFu)) return addr;
  // The instruction starts from the known start up to addr; the one
  // `lines` before addr.
  std::vector<uint32_t> starts;
  // Code can be decoded forwards only, so the boundaries are collected from the known start.
  for (uint32_t a = start; a < addr; a += uint32_t(DecodeInsn(a).length)) starts.push_back(a);
  if (lines <= 0 || starts.empty()) return addr;
  // With 5 starts and 2 lines the result is the fourth; asking for more lines than there are gives
  // the first.
  return size_t(lines) >= starts.size() ? starts.front() : starts[starts.size() - size_t(lines)];
}

int AddrInSpan(uint32_t start, uint32_t addr, int n) {
  if (SpaceFAddr(addr) != SpaceFAddr(start) || addr < start) return 0;
  // n is rounded down to an even number and the end is included: n = 5 accepts distances 0 to 4.
  return AddrSub(addr, start) <= long(n / 2) * 2 ? 1 : 0;
}

uint32_t AddrAdd(uint32_t addr, long count) {
  // Just the offset is changed and it wraps, so the space bits never take a carry. A negative
  // count works through unsigned wrap-around.
  return (addr & ~kAddrOffsetMask) | ((addr + uint32_t(count)) & kAddrOffsetMask);
}

// The spaces are ignored, so a caller must compare them first, as AddrInSpan does.
long AddrSub(uint32_t a, uint32_t b) { return long(OffsetFAddr(a)) - long(OffsetFAddr(b)); }
