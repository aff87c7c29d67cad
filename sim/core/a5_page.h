// The handlers of the extended opcode page behind the 0xA5 prefix: the
// 80C251 word, dword and extended-mode instructions. 62 opcodes are
// defined; the rest stop with an illegal opcode. Operands: the register
// byte behind the opcode names registers by its high (H) and low (L) nibble.
// Included once, by the run loop's file, which inlines the handlers.
#pragma once

#include <array>
#include <cstdint>

#include "sim/core/context.h"

namespace simcore {
namespace a5page {

// Raw nibbles, 0 to 15. Handlers scale them to the register size: H = 3 is R3 as a byte, WR6 as a
// word and DR12 as a dword.
struct regbyte {
  int h, l;
};
// Takes one byte from the cursor, so it must run before the other operands are fetched.
TARN_HOT regbyte fetch_regs(cursor& o) {
  uint8_t b = fetch8(o);
  return regbyte{b >> 4, b & 0xF};
}
TARN_HOT uint32_t fetch24(cursor& o) {
  // A statement of its own, because the two fetches advance the cursor and their order inside one
  // expression would not be fixed.
  uint32_t r = fetch8(o);
  return r << 16 | fetch16(o);
}

// Flag encodings.
TARN_HOT uint8_t add8(uint8_t d, uint8_t s, bool sub) {
  if (sub) {
    // The flags are kept as unreduced results: ac has the half carry or borrow in bit 4, cy the
    // carry or borrow in bit 8. 0xF0 + 0x20 gives cy = 0x110 and a result of 0x10.
    ctx.ac = uint16_t((d & 0xF) - (s & 0xF));
    set_OVN_sum(int16_t(int8_t(d) - int8_t(s)));
    ctx.cy = uint16_t(d - s);
  } else {
    ctx.ac = uint16_t((d & 0xF) + (s & 0xF));
    set_OVN_sum(int16_t(int8_t(d) + int8_t(s)));
    ctx.cy = uint16_t(d + s);
  }
  // ctx.z takes the result itself, so zero there means that the Z flag is on.
  ctx.z = uint8_t(ctx.cy);
  return uint8_t(ctx.cy);
}
TARN_HOT uint16_t add16(uint16_t d, uint16_t s, bool sub) {
  // The sum is formed twice: unsigned for the carry and signed for overflow and sign.
  uint32_t u = sub ? uint32_t(d) - s : uint32_t(d) + s;
  int32_t v = sub ? int32_t(int16_t(d)) - int16_t(s) : int32_t(int16_t(d)) + int16_t(s);
  // Shifting by 8 brings the carry from bit 16 to bit 8, where add8 leaves it. 0xFFFF + 1 gives u
  // = 0x10000 and cy = 0x100.
  ctx.cy = uint16_t(u >> 8);
  set_OVN_sum(int16_t(v >> 8));
  ctx.z = uint16_t(u);
  return uint16_t(u);
}
TARN_HOT uint32_t add32(uint32_t d, uint32_t s, bool sub) {
  uint64_t u = sub ? uint64_t(d) - s : uint64_t(d) + s;
  int64_t v = sub ? int64_t(int32_t(d)) - int32_t(s) : int64_t(int32_t(d)) + int32_t(s);
  uint32_t r = uint32_t(u);
  set_CY(u >> 32 & 1);
  // Overflow means that the exact signed sum does not survive the cut to 32 bits. 0x7FFFFFFF + 1
  // is 2147483648 but reads back as -2147483648, so OV and N are set while CY stays clear.
  set_OVN(v != int64_t(int32_t(r)), r & 0x80000000u);
  // Stores a yes or no in place of the value, so that a result such as 0x10000 cannot lose its set
  // bits in a narrower field.
  ctx.z = r != 0;
  return r;
}
TARN_HOT void logic8(uint8_t r) { set_NZ8(r); }
TARN_HOT void logic16(uint16_t r) {
  set_N(r & 0x8000);
  ctx.z = r;
}
TARN_HOT void logic32(uint32_t r) {
  set_N(r & 0x80000000u);
  ctx.z = r != 0;
}

// CMP is computed as SUB; the handlers then drop the result and keep the flags.
enum Op { ADD, SUB, CMP, ORL, ANL, XRL, MOV };

template <Op O>
TARN_HOT uint8_t op8(uint8_t d, uint8_t s) {
  // O != ADD asks for subtraction, which covers both SUB and CMP. MOV returns the source and
  // leaves the flags alone.
  if constexpr (O == ADD || O == SUB || O == CMP) return add8(d, s, O != ADD);
  else if constexpr (O == MOV) return s;
  else {
    uint8_t r = O == ORL ? d | s : O == ANL ? d & s : d ^ s;
    logic8(r);
    return r;
  }
}
template <Op O>
TARN_HOT uint16_t op16(uint16_t d, uint16_t s) {
  if constexpr (O == ADD || O == SUB || O == CMP) return add16(d, s, O != ADD);
  else if constexpr (O == MOV) return s;
  else {
    uint16_t r = uint16_t(O == ORL ? d | s : O == ANL ? d & s : d ^ s);
    logic16(r);
    return r;
  }
}
template <Op O>
TARN_HOT uint32_t op32(uint32_t d, uint32_t s) {
  if constexpr (O == ADD || O == SUB || O == CMP) return add32(d, s, O != ADD);
  else if constexpr (O == MOV) return s;
  else {
    uint32_t r = O == ORL ? d | s : O == ANL ? d & s : d ^ s;
    logic32(r);
    return r;
  }
}

// Family 1: conditional relative jumps on the signed and unsigned flags.
enum Cond { JSLE, JSG, JLE, JG, JSL, JSGE, JE, JNE };
template <Cond C>
TARN_HOT void jcond(cursor& o) {
  // Fetched whether or not the jump is taken, so the cursor ends up behind the instruction either
  // way.
  int8_t rel = int8_t(fetch8(o));
  // Signed "less than" after a compare. For 0x80 against 0x01, -128 - 1 overflows: the result 0x7F
  // has N = 0 and OV = 1, so JSL jumps. JLE does not, as 128 is above 1 unsigned.
  bool lt = N() != OV();
  bool t = C == JSLE ? (Z() || lt)
         : C == JSG  ? (!Z() && !lt)
         : C == JLE  ? (CY() || Z())
         : C == JG   ? (!CY() && !Z())
         : C == JSL  ? lt
         : C == JSGE ? !lt
         : C == JE   ? Z()
                     : !Z();
  if (t) {
    branch(o, rel);
    o.extra += 3;
  }
}

// Family 2: moves through a register plus a 16-bit displacement.
template <bool Dword, int Size, bool Store>
TARN_HOT void mov_disp(cursor& o) {
  regbyte r = fetch_regs(o);
  uint16_t dis = fetch16(o);
  // L names the pointer, H the data register. A word pointer wraps within 16 bits, so 0xFFF0 +
  // 0x20 is 0x0010; a dword pointer wraps at the address mask.
  uint32_t addr = Dword ? (DR(4 * r.l) + dis) & SIM_ADDR_MASK : uint16_t(WR(2 * r.l) + dis);
  if constexpr (Size == 1) {
    if (Store) write8(addr, R(r.h));
    else R(r.h) = read8(addr);
  } else {
    if (Store) write16(addr, WR(2 * r.h));
    else set_WR(2 * r.h, read16(addr));
  }
}

// Family 3: zero and sign extension.
template <bool Signed>
TARN_HOT void movx_ext(cursor& o) {
  regbyte r = fetch_regs(o);
  uint8_t v = R(r.l);
  // 0x80 becomes 0xFF80 when signed and 0x0080 when not.
  set_WR(2 * r.h, Signed ? uint16_t(int16_t(int8_t(v))) : v);
}

// Family 4: INC and DEC by 1, 2 or 4; word moves through @WRj and @DRk.
template <int Sign>
TARN_HOT void incdec(cursor& o) {
  regbyte r = fetch_regs(o);
  // The low two bits of L give the step and the upper two the operand size: L = 6 is a word with
  // step 4. A low part of 3 would give 8, but the switch sends those values to the illegal case.
  int by = 1 << (r.l & 3);
  switch (r.l) {
    case 0: case 1: case 2: {
      uint8_t v = uint8_t(R(r.h) + Sign * by);
      R(r.h) = v;
      logic8(v);
      o.extra += 1;
      return;
    }
    case 4: case 5: case 6: {
      uint16_t v = uint16_t(WR(2 * r.h) + Sign * by);
      set_WR(2 * r.h, v);
      logic16(v);
      o.extra += 1;
      return;
    }
    case 12: case 13: case 14: {
      // A negative step is added modulo 2^32: -4 becomes 0xFFFFFFFC.
      uint32_t v = DR(4 * r.h) + uint32_t(Sign * by);
      set_DR(4 * r.h, v);
      logic32(v);
      o.extra += 2;
      return;
    }
    case 8: case 10: {
      // H names the pointer register, the next byte's high nibble the word register.
      int data = 2 * (fetch8(o) >> 4);
      // The mask belongs to the DR branch only; a word register cannot exceed 16 bits.
      uint32_t addr = r.l == 8 ? WR(2 * r.h) : DR(4 * r.h) & SIM_ADDR_MASK;
      // The template's sign also picks the direction of the move: the INC opcode loads the word
      // register, the DEC opcode stores it.
      if (Sign > 0) {
        set_WR(data, read16(addr));
        o.extra += r.l == 8 ? 3 : 4;
      } else {
        write16(addr, WR(data));
        o.extra += r.l == 8 ? 4 : 5;
      }
      return;
    }
    default:
      illegal_here(o);
  }
}

// Family 5: shifts by one.
enum Shift { SRA, SRL, SLL };
template <Shift S>
TARN_HOT void shift(cursor& o) {
  regbyte r = fetch_regs(o);
  if (r.l == 0) {
    uint8_t v = R(r.h);
    // CY receives the bit that falls out, the top one for SLL and the lowest for the right shifts,
    // so it is taken from the value before shifting.
    set_CY(S == SLL ? v & 0x80 : v & 1);
    // SRA goes through a signed type to copy the sign bit: 0x81 becomes 0xC0 with SRA and 0x40
    // with SRL, both with CY set.
    uint8_t res = S == SLL ? uint8_t(v << 1) : S == SRL ? uint8_t(v >> 1) : uint8_t(int8_t(v) >> 1);
    R(r.h) = res;
    logic8(res);
  } else if (r.l == 4) {
    uint16_t v = WR(2 * r.h);
    set_CY(S == SLL ? v & 0x8000 : v & 1);
    uint16_t res = S == SLL ? uint16_t(v << 1)
                 : S == SRL ? uint16_t(v >> 1)
                            : uint16_t(int16_t(v) >> 1);
    set_WR(2 * r.h, res);
    logic16(res);
  } else {
    set_stop(SIM_ILLEGAL);
  }
}

// Family 6: register to register.
template <Op O>
TARN_HOT void rr8(cursor& o) {
  regbyte r = fetch_regs(o);
  uint8_t v = op8<O>(R(r.h), R(r.l));
  // For CMP the register must stay as it was; only the flags set inside op8 matter.
  if (O != CMP) R(r.h) = v;
}
template <Op O>
TARN_HOT void rr16(cursor& o) {
  regbyte r = fetch_regs(o);
  uint16_t v = op16<O>(WR(2 * r.h), WR(2 * r.l));
  if (O != CMP) set_WR(2 * r.h, v);
}
template <Op O>
TARN_HOT void rr32(cursor& o) {
  regbyte r = fetch_regs(o);
  uint32_t v = op32<O>(DR(4 * r.h), DR(4 * r.l));
  if (O != CMP) set_DR(4 * r.h, v);
}

// Family 7: extended-mode forms chosen by L, with the further states of
// each form; kIll is illegal at once, kIllAfter illegal once the operands
// have been fetched and read.
constexpr int8_t kIll = -1, kIllAfter = -2;
using ext_costs = std::array<int8_t, 16>;
// Indexed by L. The numbers are added to the base states in kPage: ADD with L = 5 takes 1 + 3 = 4.
// A negative entry is a marker and must never reach o.extra.
template <Op O>
constexpr ext_costs costs_of() {
  //             L: 0  1  2     3  4  5  6     7  8          9  10    11 12    13         14    15
  if constexpr (O == ADD || O == SUB)
    return {2, 2, kIll, 2, 3, 3, kIll, 3, kIllAfter, 2, kIll, 3, 5, kIllAfter, kIll, kIllAfter};
  else if constexpr (O == CMP)
    return {3, 3, kIll, 3, 3, 3, kIll, 3, 5, 2, kIll, 3, 5, kIll, kIll, kIll};
  else if constexpr (O == MOV)
    return {2, 2, kIll, 2, 2, 3, kIll, 3, 4, 2, kIll, 3, 4, 5, kIll, 5};
  else
    return {2, 2, kIll, 2, 3, 3, kIll, 3, kIll, 2, kIll, 3, kIll, kIll, kIll, kIll};
}

template <Op O>
TARN_HOT void ext(cursor& o) {
  constexpr ext_costs cost = costs_of<O>();
  constexpr bool keep = O == CMP;
  regbyte r = fetch_regs(o);
  int8_t extra = cost[r.l];
  // Tested before an operand is fetched, so the cursor stands just behind the register byte.
  if (extra == kIll) {
    illegal_here(o);
    return;
  }
  switch (r.l) {
    case 0: case 1: case 3: {
      // The source is an immediate byte for L = 0, a direct byte for 1 and a 16-bit address for 3.
      // Direct bytes go through read_dir, not through read8.
      uint8_t s = r.l == 0 ? fetch8(o) : r.l == 1 ? read_dir(fetch8(o)) : read8(fetch16(o));
      uint8_t v = op8<O>(R(r.h), s);
      if (!keep) R(r.h) = v;
      break;
    }
    case 4: case 5: case 7: {
      uint16_t s = r.l == 4 ? fetch16(o) : r.l == 5 ? read16(dir_addr(fetch8(o))) : read16(fetch16(o));
      uint16_t v = op16<O>(WR(2 * r.h), s);
      if (!keep) set_WR(2 * r.h, v);
      break;
    }
    case 9: case 11: {
      // H of the first byte names the pointer here, so the data register comes from the high
      // nibble of a further byte.
      int m = fetch8(o) >> 4;
      uint32_t addr = r.l == 9 ? WR(2 * r.h) : DR(4 * r.h) & SIM_ADDR_MASK;
      uint8_t v = op8<O>(R(m), read8(addr));
      if (!keep) R(m) = v;
      break;
    }
    // Only these four forms arrive here: L = 2, 6, 10 and 14 are kIll in every cost table and have
    // already returned.
    default: {  // 8 and 12: #data16 sign- or zero-extended; 13 and 15: dir8, dir16
      uint32_t s;
      // Data 0x8000 becomes 0xFFFF8000 with L = 8 and 0x00008000 with L = 12.
      if (r.l == 8) s = uint32_t(int32_t(int16_t(fetch16(o))));
      else if (r.l == 12) s = fetch16(o);
      else s = read32(r.l == 13 ? dir_addr(fetch8(o)) : fetch16(o));
      // Comes after the fetch and the read, so their effects take place, but before op32, so flags
      // and registers stay unchanged.
      if (extra == kIllAfter) {
        illegal_here(o);
        return;
      }
      uint32_t v = op32<O>(DR(4 * r.h), s);
      if (!keep) set_DR(4 * r.h, v);
      break;
    }
  }
  o.extra += uint32_t(extra);
}

// Family 8: stores in extended mode, and MOVH.
TARN_HOT void mov_store(cursor& o) {
  // The counterpart of ext<MOV>: the same L codes choose the address form, with the register as
  // source. No case changes a flag.
  regbyte r = fetch_regs(o);
  switch (r.l) {
    case 1: write_dir(fetch8(o), R(r.h)); o.extra += 3; return;
    case 3: write8(fetch16(o), R(r.h)); o.extra += 3; return;
    case 5: write16(dir_addr(fetch8(o)), WR(2 * r.h)); o.extra += 4; return;
    case 7: write16(fetch16(o), WR(2 * r.h)); o.extra += 4; return;
    case 9: {
      // As in ext, H is the pointer and the extra byte's high nibble the data register.
      int m = fetch8(o) >> 4;
      write8(WR(2 * r.h), R(m));
      o.extra += 3;
      return;
    }
    case 11: {
      int m = fetch8(o) >> 4;
      write8(DR(4 * r.h) & SIM_ADDR_MASK, R(m));
      o.extra += 4;
      return;
    }
    case 13: write32(dir_addr(fetch8(o)), DR(4 * r.h)); o.extra += 6; return;
    case 15: write32(fetch16(o), DR(4 * r.h)); o.extra += 6; return;
    case 8:
    case 12: {
      // Intel's references encode MOVH with L = 12; L = 8 is kept for code
      // written to the other encoding.
      uint16_t v = fetch16(o);
      // WR(4 * H) is the upper half of DR(4 * H). With H = 2 the data goes to WR8, the high word
      // of DR8, and WR10 keeps its value.
      set_WR(4 * r.h, v);
      o.extra += 2;
      return;
    }
    default:
      illegal_here(o);
  }
}

// Family 9: multiply and divide into the register that holds the destination.
// DIV clears CY in every case, as DIV AB does.
TARN_HOT void div8(cursor& o) {
  regbyte r = fetch_regs(o);
  // Both operands are copied first, since the results may overwrite either register.
  uint8_t d = R(r.h), s = R(r.l);
  ctx.cy = 0;
  if (!s) {
    // Division by zero reports OV, leaves the registers as they were and keeps N and Z.
    set_OVN(true, N());
    return;
  }
  uint8_t q = uint8_t(d / s), rem = uint8_t(d % s);
  // The results fill the even-odd pair that contains the destination: the remainder goes to the
  // even register, the quotient to the odd one. 100 / 7 with H = 4 or 5 leaves R4 = 2 and R5 = 14.
  R(r.h & ~1) = rem;
  R(r.h | 1) = q;
  set_OVN(false, q & 0x80);
  ctx.z = q;
}
TARN_HOT void div16(cursor& o) {
  regbyte r = fetch_regs(o);
  uint16_t d = WR(2 * r.h), s = WR(2 * r.l);
  ctx.cy = 0;
  if (!s) {
    set_OVN(true, N());
    return;
  }
  uint16_t q = uint16_t(d / s), rem = uint16_t(d % s);
  // Rounds down to the dword that contains the destination word. H = 3 is WR6, so k is 4: the
  // remainder goes to WR4 and the quotient to WR6.
  int k = 4 * (r.h / 2);
  set_WR(k, rem);
  set_WR(k + 2, q);
  set_OVN(false, q & 0x8000);
  ctx.z = q;
}
TARN_HOT void mul8(cursor& o) {
  regbyte r = fetch_regs(o);
  uint16_t p = uint16_t(R(r.h) * R(r.l));
  // The product takes the whole pair, so H = 5 writes WR4. OV tells that it needs more than a
  // byte: 0x40 * 0x08 = 0x200 sets it.
  set_WR(r.h & ~1, p);
  set_OVN(p > 0xFF, p & 0x8000);
  ctx.z = p;
  ctx.cy = 0;
}
TARN_HOT void mul16(cursor& o) {
  regbyte r = fetch_regs(o);
  // Widened before multiplying, because 0xFFFF * 0xFFFF = 0xFFFE0001 does not fit a signed int.
  uint32_t p = uint32_t(WR(2 * r.h)) * WR(2 * r.l);
  set_DR(4 * (r.h / 2), p);
  set_OVN(p > 0xFFFF, p & 0x80000000u);
  ctx.z = p != 0;
  ctx.cy = 0;
}

// Family 10: jumps and calls through registers, 24-bit targets.
TARN_HOT void push_pc24(uint32_t pc) {
  // High byte first, so the low byte ends on top, where eret expects it.
  push8(uint8_t(pc >> 16));
  push8(uint8_t(pc >> 8));
  push8(uint8_t(pc));
}
TARN_HOT void ljmp_ind(cursor& o) {
  regbyte r = fetch_regs(o);
  if (r.l == 4) {
    // A word register supplies only 16 bits; the upper byte comes from the address behind this
    // instruction, so the jump stays in the current 64K region.
    jump(o, (linear_pc(o) & 0xFF0000) | WR(2 * r.h));
    o.extra += 5;
  } else if (r.l == 8) {
    jump(o, DR(4 * r.h));
    o.extra += 6;
  } else {
    illegal_here(o);
  }
}
TARN_HOT void lcall_ind(cursor& o) {
  regbyte r = fetch_regs(o);
  // Read after the operand fetch, so that the return address is that of the next instruction.
  uint32_t pc = linear_pc(o);
  if (r.l == 4) {
    // The two-byte frame has the low byte first and the high byte on top, the reverse of
    // push_pc24. The region byte is not saved, and the target stays in the same region.
    push8(uint8_t(pc));
    push8(uint8_t(pc >> 8));
    jump(o, (pc & 0xFF0000) | WR(2 * r.h));
    o.extra += 9;
  } else if (r.l == 8) {
    push_pc24(pc);
    jump(o, DR(4 * r.h));
    o.extra += 13;
  } else {
    illegal_here(o);
  }
}
TARN_HOT void ejmp(cursor& o) { jump(o, fetch24(o)); }
TARN_HOT void ecall(cursor& o) {
  // The target must be fetched before linear_pc is read, or the return address would point into
  // the operand.
  uint32_t target = fetch24(o);
  push_pc24(linear_pc(o));
  jump(o, target);
}
TARN_HOT void eret(cursor& o) {
  // Three separate statements fix the order of the pops, which one expression would leave open.
  uint32_t lo = pop8();
  uint32_t mid = pop8();
  uint32_t hi = pop8();
  jump(o, hi << 16 | mid << 8 | lo);
}

// Family 11.
TARN_HOT void trap(cursor& o) {
  uint32_t pc = linear_pc(o);
  // With int_frame set the frame is four bytes, the PSW1 value and the region byte below the two
  // address bytes; otherwise only those two are pushed.
  if (ctx.int_frame) {
    push8(psw1_value());
    push8(uint8_t(pc >> 16));
    o.extra += 5;
  }
  push8(uint8_t(pc));
  push8(uint8_t(pc >> 8));
  jump(o, 0xFF007B);
}

// Family 12.
TARN_HOT void push_ext(cursor& o) {
  regbyte r = fetch_regs(o);
  switch (r.l) {
    case 2: push8(fetch8(o)); o.extra += 3; return;
    case 6: {
      uint16_t v = fetch16(o);
      // Multi-byte values go in from the high byte down, leaving the low byte on top; pop_ext
      // takes them back in the opposite order.
      push8(uint8_t(v >> 8));
      push8(uint8_t(v));
      o.extra += 5;
      return;
    }
    case 8: push8(R(r.h)); o.extra += 3; return;
    case 9: {
      uint16_t v = WR(2 * r.h);
      push8(uint8_t(v >> 8));
      push8(uint8_t(v));
      o.extra += 4;
      return;
    }
    case 11: {
      uint32_t v = DR(4 * r.h);
      for (int shift = 24; shift >= 0; shift -= 8) push8(uint8_t(v >> shift));
      o.extra += 8;
      return;
    }
    default:
      illegal_here(o);
  }
}
TARN_HOT void pop_ext(cursor& o) {
  regbyte r = fetch_regs(o);
  switch (r.l) {
    case 8: R(r.h) = pop8(); o.extra += 2; return;
    case 9: {
      // The low byte is popped in its own statement, before the high one, to match push_ext.
      uint16_t lo = pop8();
      set_WR(2 * r.h, uint16_t(pop8() << 8 | lo));
      o.extra += 4;
      return;
    }
    case 11: {
      uint32_t v = 0;
      for (int shift = 0; shift < 32; shift += 8) v |= uint32_t(pop8()) << shift;
      set_DR(4 * r.h, v);
      o.extra += 8;
      return;
    }
    // There is no pop into an immediate. The data bytes are still fetched, so the cursor passes
    // them before the illegal stop.
    case 2: fetch8(o); break;
    case 6: fetch16(o); break;
    default: break;
  }
  illegal_here(o);
}

// Family 13: bit instructions on any direct byte.
TARN_HOT void bit_ops(cursor& o) {
  uint8_t b = fetch8(o);
  // The high nibble selects the operation, the low three bits the bit number: 0xD3 is operation
  // 13, set bit, with mask 0x08.
  int sub = b >> 4;
  uint8_t mask = uint8_t(1 << (b & 7));
  // Undefined operations are refused before the address byte is fetched and the direct byte read.
  if (sub == 0 || (sub >= 4 && sub <= 6)) {
    illegal_here(o);
    return;
  }
  uint8_t addr = fetch8(o);
  // Read for every defined operation, including the stores: they change one bit and write the
  // other seven back.
  uint8_t v = read_dir(addr);
  bool set = v & mask;
  switch (sub) {
    case 1: {
      int8_t rel = int8_t(fetch8(o));
      // Jump if set, then clear: the byte is written only when the bit was set. The cost is the
      // same whether or not the jump is taken.
      if (set) {
        write_dir(addr, uint8_t(v & ~mask));
        branch(o, rel);
      }
      o.extra += 6;
      return;
    }
    case 2:
    case 3: {
      int8_t rel = int8_t(fetch8(o));
      // Operation 2 jumps on a set bit, operation 3 on a clear one.
      if (set == (sub == 2)) branch(o, rel);
      o.extra += 3;
      return;
    }
    // ORL into carry can only turn CY on, so a clear bit leaves it alone; the ANL forms can only
    // turn it off. Operations 14 and 15 do the same with the inverted bit.
    case 7: if (set) set_CY(true); o.extra += 2; return;
    case 8: if (!set) set_CY(false); o.extra += 2; return;
    case 9: write_dir(addr, uint8_t(CY() ? v | mask : v & ~mask)); o.extra += 3; return;
    case 10: set_CY(set); o.extra += 2; return;
    case 11: write_dir(addr, uint8_t(v ^ mask)); o.extra += 3; return;
    case 12: write_dir(addr, uint8_t(v & ~mask)); o.extra += 3; return;
    case 13: write_dir(addr, uint8_t(v | mask)); o.extra += 3; return;
    case 14: if (!set) set_CY(true); o.extra += 2; return;
    case 15: if (set) set_CY(false); o.extra += 2; return;
  }
}

// states is the base cost; what depends on the operand form or on a taken jump is added by the
// handler through o.extra.
struct entry {
  uint8_t opcode;
  handler run;
  uint8_t states;
};
constexpr entry kPage[] = {
    {0x08, jcond<JSLE>, 2},         {0x09, mov_disp<false, 1, false>, 6},
    {0x0A, movx_ext<false>, 2},     {0x0B, incdec<1>, 1},
    {0x0E, shift<SRA>, 2},          {0x18, jcond<JSG>, 2},
    {0x19, mov_disp<false, 1, true>, 6}, {0x1A, movx_ext<true>, 2},
    {0x1B, incdec<-1>, 1},          {0x1E, shift<SRL>, 2},
    {0x28, jcond<JLE>, 2},          {0x29, mov_disp<false, 2, false>, 7},
    {0x2C, rr8<ADD>, 2},            {0x2D, rr16<ADD>, 3},
    {0x2E, ext<ADD>, 1},            {0x2F, rr32<ADD>, 5},
    {0x38, jcond<JG>, 2},           {0x39, mov_disp<false, 2, true>, 7},
    {0x3E, shift<SLL>, 2},          {0x48, jcond<JSL>, 2},
    {0x49, mov_disp<true, 1, false>, 7}, {0x4C, rr8<ORL>, 2},
    {0x4D, rr16<ORL>, 3},           {0x4E, ext<ORL>, 1},
    {0x58, jcond<JSGE>, 2},         {0x59, mov_disp<true, 1, true>, 7},
    {0x5C, rr8<ANL>, 2},            {0x5D, rr16<ANL>, 3},
    {0x5E, ext<ANL>, 1},            {0x68, jcond<JE>, 2},
    {0x69, mov_disp<true, 2, false>, 8}, {0x6C, rr8<XRL>, 2},
    {0x6D, rr16<XRL>, 3},           {0x6E, ext<XRL>, 1},
    {0x78, jcond<JNE>, 2},          {0x79, mov_disp<true, 2, true>, 8},
    {0x7A, mov_store, 1},           {0x7C, rr8<MOV>, 2},
    {0x7D, rr16<MOV>, 2},           {0x7E, ext<MOV>, 1},
    {0x7F, rr32<MOV>, 3},           {0x89, ljmp_ind, 1},
    {0x8A, ejmp, 6},                {0x8C, div8, 11},
    {0x8D, div16, 21},              {0x99, lcall_ind, 1},
    {0x9A, ecall, 14},              {0x9C, rr8<SUB>, 2},
    {0x9D, rr16<SUB>, 3},           {0x9E, ext<SUB>, 1},
    {0x9F, rr32<SUB>, 5},           {0xA9, bit_ops, 1},
    {0xAA, eret, 10},               {0xAC, mul8, 6},
    {0xAD, mul16, 12},              {0xB9, trap, 11},
    {0xBC, rr8<CMP>, 2},            {0xBD, rr16<CMP>, 3},
    {0xBE, ext<CMP>, 1},            {0xBF, rr32<CMP>, 5},
    {0xCA, push_ext, 1},            {0xDA, pop_ext, 1},
};
// Catches a lost or extra entry, but not a repeated opcode: make_table would keep the last one,
// while at() returns the first.
static_assert(sizeof kPage / sizeof kPage[0] == 62);

constexpr optable make_table() {
  optable t{};
  // Every slot starts as illegal, and the defined opcodes then overwrite theirs.
  for (auto& d : t) d = opdesc{kIllegal, 0, 2, 2};
  for (const entry& e : kPage) t[e.opcode] = opdesc{uint16_t(kA5 + e.opcode), 0, e.states, 2};
  return t;
}
constexpr optable table = make_table();

// The handler of an opcode; illegal for the undefined ones.
constexpr handler at(int opcode) {
  // Searches the same list that make_table reads, so the handler and the table entry of an opcode
  // come from one place.
  for (const entry& e : kPage)
    if (e.opcode == opcode) return e.run;
  return illegal;
}

}  // namespace a5page
}  // namespace simcore
