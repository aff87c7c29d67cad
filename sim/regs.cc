// Register access, the register dump and register names; see regs.h.
#include "sim/regs.h"

#include <cstdio>

#include "kernel/ctype.h"
#include "kernel/output.h"
#include "program/process.h"
#include "program/symtab.h"
#include "sim/cpumode.h"
#include "sim/ee.h"
#include "sim/regfile.h"
#include "sim/target_addr.h"

namespace {

// Reads and writes registers by number, names them, and walks the stack. Sized fetches and
// assignments look up a register's flags and then go through RegRead and RegWrite, which keep the
// process record's pc and stack in step with the execution environment. The name and address
// lookups scan the register table, where bit registers hold bit addresses and the others byte
// addresses. A stack walk keeps its position between calls, so UnwindReset must come before the
// first UnwindFrame of a new walk.
constexpr uint32_t kSfrSpace = 11u << 27;

// A number outside the table yields no flags, so RegAddr and RegAddrText report no address for it
// and never index the entries with it.
uint8_t Flags(int n) {
  const RegTable& r = Regs();
  return n >= 0 && n < r.count ? r.entries[size_t(n)].flags : 0;
}
bool IsBank8(int n) { return (Flags(n) & (kRegKindMask | kRegWord | kRegLong)) == kRegKindBank; }
bool IsBank(int n) { return (Flags(n) & kRegKindMask) == kRegKindBank; }

// Gives an empty string rather than null, because RegDump passes the result straight to %s.
const char* Bare(int n) {
  const RegTable& r = Regs();
  return n >= 0 && n < r.count ? r.bare[size_t(n)] : "";
}

}  // namespace

uint32_t RegRead(int n) {
  if (n == kRegFrame) return CurProcess()->stack - 2;
  return ee_read_register(n);
}

void RegWrite(int n, uint32_t value) {
  if (n == kRegFrame) return;
  // The pc and the stack value live in the process record as well; UnwindFrame starts from the
  // record's stack, so both sides must change together.
  if (n == kRegPc) CurProcess()->pc = value;
  if (n == kRegStackByte) CurProcess()->stack = value;
  ee_write_register(n, value);
}

uint32_t RegReadSized(uint32_t* out, int n, int size) {
  uint32_t v;
  uint8_t f = Flags(n);
  if (size == vrgTargetTypeSize[ttChar]) {
    v = RegRead(n) & 0xFF;
  } else if (size == vrgTargetTypeSize[ttShort] || size == vrgTargetTypeSize[ttInt]) {
    // A bank byte register supplies the high half: R0 = 0x12 and R1 = 0x34 give 0x1234. Other
    // registers supply their own low 16 bits.
    v = IsBank8(n) ? (RegRead(n) & 0xFF) << 8 | (RegRead(n + 1) & 0xFF) : RegRead(n) & 0xFFFF;
  } else if (IsBank(n) && !(f & kRegLong)) {
    // Word registers give two halves and byte registers four bytes, highest first: 0x12, 0x34,
    // 0x56, 0x78 read as 0x12345678.
    if (f & kRegWord) {
      v = (RegRead(n) & 0xFFFF) << 16 | (RegRead(n + 1) & 0xFFFF);
    } else {
      v = 0;
      for (int i = 0; i < 4; ++i) v = v << 8 | (RegRead(n + i) & 0xFF);
    }
  } else {
    v = RegRead(n);
  }
  if (out) *out = v;
  return v;
}

void RegAssign(const Se& x, const Se& y) {
  int n = int(x.value);
  // The width must come from y, because v is coerced to unsigned long below and no longer tells
  // how many registers to fill.
  int size = TypeSize(y);
  Se v = y;
  Coerce(BasicType(btULong, true), v);
  uint32_t value = v.Get<uint32_t>();
  uint8_t f = Flags(n);
  bool bank = IsBank(n);
  if (size == 4) {
    if (f & kRegLong) {
      RegWrite(n, value);
    } else if (f & kRegWord) {
      if (bank) {
        RegWrite(n, value >> 16);
        RegWrite(n + 1, value & 0xFFFF);
      } else {
        RegWrite(n, value & 0xFFFF);
      }
    } else if (bank) {
      // Shifts of 24, 16, 8 and 0 put the top byte into the lowest-numbered register.
      for (int i = 0; i < 4; ++i) RegWrite(n + i, (value >> (24 - 8 * i)) & 0xFF);
    } else {
      RegWrite(n, value & 0xFF);
    }
  } else if (size == 2) {
    if (f & kRegLong)
      RegWrite(n, value);
    else if (f & kRegWord)
      RegWrite(n, value & 0xFFFF);
    else if (bank) {
      RegWrite(n, (value >> 8) & 0xFF);
      RegWrite(n + 1, value & 0xFF);
    } else {
      RegWrite(n, value & 0xFF);
    }
  } else {
    RegWrite(n, value & 0xFF);
  }
}

const char* RegName(int n) {
  const RegTable& t = Regs();
  return n >= 0 && n < int(t.count) ? t.bare[size_t(n)] : nullptr;
}

void RegDump() {
  uint32_t r[61] = {};
  int count = Regs().count;
  // Numbers past the end of the table show as 0 with an empty name, so the layout does not depend
  // on the table's size.
  for (int n = 0; n < 61; ++n) r[n] = n < count ? RegRead(n) : 0;
  auto flag = [](uint32_t word, int bit, const char* name, const char* clear) {
    return (word >> bit) & 1 ? name : clear;
  };
  uint32_t psw = r[kRegPsw], psw1 = r[kRegPsw1];
  CmdPrintf("%2s=%06lX  %3s=%04lX    %1s=%02X      %1s=%02X   %4s=%04X   RS=%02X %s %s %s %s %s %s %s\n",
            Bare(3), (unsigned long)r[3], Bare(4), (unsigned long)r[4], Bare(0), r[0] & 0xFF, Bare(56),
            r[56] & 0xFF, Bare(2), r[2] & 0xFFFF, (psw >> 3) & 3, flag(psw, 7, "CY", "--"),
            flag(psw, 6, "AC", "--"), flag(psw, 5, "F0", "--"), flag(psw, 2, "O", "-"),
            flag(psw, 0, "P", "-"), flag(psw1, 5, "N", "-"), flag(psw1, 1, "Z", "-"));
  CmdPrintf("  %2s=%02X     %2s=%02X     %2s=%02X     %2s=%02X     %2s=%02X     %2s=%02X     %2s=%02X     %2s=%02X\n",
            Bare(8), r[8] & 0xFF, Bare(9), r[9] & 0xFF, Bare(10), r[10] & 0xFF, Bare(11), r[11] & 0xFF,
            Bare(12), r[12] & 0xFF, Bare(13), r[13] & 0xFF, Bare(14), r[14] & 0xFF, Bare(15), r[15] & 0xFF);
  CmdPrintf("  %2s=%02X     %2s=%02X    %3s=%02X    %3s=%02X    %3s=%02X    %3s=%02X    %3s=%02X    %3s=%02X\n",
            Bare(22), r[22] & 0xFF, Bare(23), r[23] & 0xFF, Bare(24), r[24] & 0xFF, Bare(25), r[25] & 0xFF,
            Bare(26), r[26] & 0xFF, Bare(27), r[27] & 0xFF, Bare(28), r[28] & 0xFF, Bare(29), r[29] & 0xFF);
  CmdPrintf("%4s=%04X %4s=%04X %4s=%04X %4s=%04X %4s=%04X %4s=%04X %4s=%04X %4s=%04X\n", Bare(34),
            r[34] & 0xFFFF, Bare(35), r[35] & 0xFFFF, Bare(36), r[36] & 0xFFFF, Bare(37), r[37] & 0xFFFF,
            Bare(38), r[38] & 0xFFFF, Bare(39), r[39] & 0xFFFF, Bare(40), r[40] & 0xFFFF, Bare(41),
            r[41] & 0xFFFF);
  CmdPrintf("%4s=%08lX       %4s=%08lX       %4s=%08lX       %4s=%08lX\n", Bare(48),
            (unsigned long)r[48], Bare(49), (unsigned long)r[49], Bare(6), (unsigned long)r[6], Bare(7),
            (unsigned long)r[7]);
}

const char* RegPswText(int heading) {
  // The next call overwrites this buffer, so a caller that keeps the text must copy it.
  static char text[80];
  uint32_t psw = heading ? 0xFFFFFFFF : RegRead(kRegPsw);
  uint32_t psw1 = heading ? 0xFFFFFFFF : RegRead(kRegPsw1);
  auto flag = [](uint32_t word, int bit, const char* name, const char* clear) {
    return (word >> bit) & 1 ? name : clear;
  };
  // For example, psw 0x90 with psw1 0x02 gives "CY -- -- BANK2 -- -- - - Z".
  std::snprintf(text, sizeof text, "%s %s %s BANK%d %s %s %s %s %s", flag(psw, 7, "CY", "--"),
                flag(psw, 6, "AC", "--"), flag(psw, 5, "F0", "--"), int((psw >> 3) & 3),
                flag(psw, 2, "OV", "--"), flag(psw, 1, "UD", "--"), flag(psw, 0, "P", "-"),
                flag(psw1, 5, "N", "-"), flag(psw1, 1, "Z", "-"));
  return text;
}

const char* RegNameFAddr(uint32_t addr) {
  const RegTable& r = Regs();
  for (size_t k = 0; k < r.count; ++k) {
    const RegEntry& e = r.entries[k];
    // A bit register's address counts bits, so comparing it with a byte address could match the
    // wrong register.
    if ((e.flags & kRegBit) || !(e.flags & kRegHasAddr)) continue;
    if (e.addr == addr || ((e.flags & kRegWord) && e.addr == addr - 1)) return r.bare[k];
  }
  return nullptr;
}

const char* RegNameFOperand(uint32_t byte_addr, int bit, int* kind) {
  const RegTable& r = Regs();
  if (bit >= 0) {
    // Bit addresses are the byte offset times 8 plus the bit: offset 0xD0, bit 7 gives 0x687,
    // hence 0x58000687. The 24-bit mask keeps the product clear of the space number.
    uint32_t want = kSfrSpace | ((byte_addr & 0xFFFFFF) * 8 + uint32_t(bit & 7));
    for (size_t k = 0; k < r.count; ++k) {
      const RegEntry& e = r.entries[k];
      if ((e.flags & (kRegHasAddr | kRegBit)) == (kRegHasAddr | kRegBit) && e.addr == want) {
        if (kind) *kind = 0;
        return r.bare[k];
      }
    }
  }
  if (kind) *kind = 1;
  return RegNameFAddr(byte_addr);
}

const char* SzFBitAddr(uint32_t bit_addr) {
  static char text[80];
  // Undoes the packing in RegNameFOperand: 0x58000687 leaves 0x687, which is byte offset 0xD0 and
  // bit 7.
  uint32_t byte = kSfrSpace | (((bit_addr & 0x07FFFFFF) >> 3) & 0xFFFFFF);
  const char* name = RegNameFAddr(byte);
  if (name)
    std::snprintf(text, sizeof text, "$%s.%d", name, int(bit_addr & 7));
  else
    std::snprintf(text, sizeof text, "%s.%d", SzFAddr(byte), int(bit_addr & 7));
  return text;
}

const char* RegAddrText(int n) {
  uint8_t f = Flags(n);
  if (!(f & kRegHasAddr)) return nullptr;
  uint32_t addr = Regs().entries[size_t(n)].addr;
  return f & kRegBit ? SzFBitAddr(addr) : SzFAddr(addr);
}

uint32_t RegAddr(int n) {
  uint8_t f = Flags(n);
  if (!(f & kRegHasAddr) || (f & kRegBit)) return 0xFFFFFFFF;
  return Regs().entries[size_t(n)].addr;
}

uint32_t BreakAddrFAddr(uint32_t addr) { return addr; }

uint32_t EntryAddrFAddr(uint32_t addr) {
  long ipd = IpdFAddr(addr);
  // Both a missing procedure and a procedure without an entry address end as kNoAddr, and then
  // addr is returned unchanged.
  uint32_t entry = ipd < 0 ? kNoAddr : EntryAddrFIpd(ipd);
  return entry == kNoAddr ? addr : entry;
}

namespace {

// The walk's stack value; restarted from the stop by UnwindReset.
uint32_t vWalkStack = 0;
bool vWalkStarted = false;

// A frame at or below the stack begin is the bottom one: the stack value
// less the frame kept by the procedure at code is the stack pointer at its
// entry (the frame link under the frame-link model, which grows down).
bool AtBottom(uint32_t stack, uint32_t code) {
  const Process& p = *CurProcess();
  // With no known stack begin there is nothing to stop at, so every frame counts as the bottom
  // one.
  if (p.stack_begin == kNoAddr) return true;
  uint32_t limit = p.stack_begin & kAddrOffsetMask;
  if (vfFrameLinkModel) return (stack & kAddrOffsetMask) >= limit;
  return ((stack - FrameSizeFAddr(code)) & kAddrOffsetMask) <= limit;
}

}  // namespace

void UnwindReset() { vWalkStarted = false; }

int UnwindFrame(uint32_t* stack, uint32_t* stack_copy, uint32_t* code) {
  const Process& p = *CurProcess();
  if (!vWalkStarted) {
    vWalkStack = vfFrameLinkModel ? p.frame : p.stack;
    vWalkStarted = true;
  }
  // No caller: *stack_copy and *code keep what the caller passed in.
  if (AtBottom(vWalkStack, *code)) {
    *stack = 0;
    return 0;
  }
  // With stack value 0x120 and frame size 0x10 the base is 0x110; the return address is read there
  // and the caller's stack value becomes 0x10E.
  uint32_t base = vfFrameLinkModel ? vWalkStack : vWalkStack - FrameSizeFAddr(*code);
  uint32_t ret = StackWordFAddr(base);
  // Looked up before *code is overwritten, since the result describes the frame being left, not
  // its caller.
  uint32_t flags = FrameFlagsFIpd(IpdFAddr(*code));
  vWalkStack = vfFrameLinkModel ? LinFAddr(AddrFSpace(kSpaceXdat, ee_read_word(vWalkStack))) : base - 2;
  *stack = *stack_copy = vWalkStack;
  *code = ret;
  // Clears just *stack; *stack_copy and vWalkStack keep the real value, so a further call finds
  // the bottom at its first test.
  if (AtBottom(vWalkStack, ret)) *stack = 0;
  return flags & kFrameInterrupt ? 2 : 0;
}

void RegVarHook(int, int, int, int) {}
