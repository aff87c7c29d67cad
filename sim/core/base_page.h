// The 256 handlers of the base opcode page (the 8051 opcode map) with the
// 80C251 semantics of flags, stack and program counter, and the page's
// descriptor table: states in force (80C251) and the 8051 states. Included
// once, by the run loop's file, which inlines the handlers.
#pragma once

#include <type_traits>
#include <utility>

#include "sim/core/context.h"

namespace simcore {
namespace basepage {

// Operands of the register columns 6..F and of columns 4 and 5.
template <int I>
struct Ind {  // @Ri: on-chip data 0x00-0xFF
  // The cursor goes unused here and in Reg; it is in the signature so that these operands fit the
  // same handler templates as Imm and Dir, whose get fetches a byte. The pointer is an 8-bit
  // register, so the access cannot leave 0x00-0xFF.
  TARN_HOT static uint8_t get(cursor& o) { return read8(R(I)); }
  static void set(uint8_t v) { write8(R(I), v); }
};
template <int N>
struct Reg {  // Rn
  TARN_HOT static uint8_t get(cursor& o) { return R(N); }
  static void set(uint8_t v) { R(N) = v; }
};
struct Imm {
  TARN_HOT static uint8_t get(cursor& o) { return fetch8(o); }
};
// Has no set: each get consumes an operand byte, so handlers that write a direct byte back fetch
// its address once and keep it.
struct Dir {
  TARN_HOT static uint8_t get(cursor& o) { return read_dir(fetch8(o)); }
};
// The operand of a register-column opcode: @R0/@R1 in columns 6/7, Rn in 8..F.
template <int Op>
using Col = std::conditional_t<((Op & 0xF) < 8), Ind<Op & 1>, Reg<Op & 7>>;

// Arithmetic.
template <bool Carry>
TARN_HOT void add(uint8_t s) {
  uint8_t a = ACC();
  // The old carry must be taken before ctx.cy is overwritten below. The flags are stored as raw
  // sums and decoded when read: AC from bit 4 of the nibble sum, CY from bit 8 of the unsigned
  // sum, OV from the range of the signed sum. With A = 0x7F, s = 0x01 and no carry these are 0x10,
  // 0x80 and 128, so AC, OV and N are set and CY is clear.
  int c = Carry ? CY() : 0;
  ctx.ac = uint16_t((s & 0xF) + (a & 0xF) + c);
  set_OVN_sum(int16_t(int8_t(s) + int8_t(a) + c));
  ctx.cy = uint16_t(s + a + c);
  ACC() = uint8_t(ctx.cy);
  ctx.z = ACC();
}
TARN_HOT void subb(uint8_t s) {
  uint8_t a = ACC();
  int c = CY();
  // A borrow makes the difference negative, and its wrap to 16 bits sets the bit the flag is read
  // from. With A = 0x10, s = 0x01 and CY clear, the nibbles give -1 = 0xFFFF, so AC is set, while
  // the bytes give 0x000F and CY stays clear.
  ctx.ac = uint16_t((a & 0xF) - (s & 0xF) - c);
  set_OVN_sum(int16_t(int8_t(a) - int8_t(s) - c));
  ctx.cy = uint16_t(a - s - c);
  ACC() = uint8_t(ctx.cy);
  ctx.z = ACC();
}
template <class S>
TARN_HOT void add_a(cursor& o) {
  add<false>(S::get(o));
}
template <class S>
TARN_HOT void addc_a(cursor& o) {
  add<true>(S::get(o));
}
template <class S>
TARN_HOT void subb_a(cursor& o) {
  subb(S::get(o));
}

enum Logic { ORL, ANL, XRL };
template <Logic L>
TARN_HOT uint8_t logic(uint8_t a, uint8_t b) {
  return L == ORL ? a | b : L == ANL ? a & b : a ^ b;
}
// Sets N and Z only; CY, AC and OV keep their values, as in the two direct-address forms below.
template <Logic L, class S>
TARN_HOT void logic_a(cursor& o) {
  uint8_t r = logic<L>(ACC(), S::get(o));
  ACC() = r;
  set_NZ8(r);
}
template <Logic L>
TARN_HOT void logic_dir_a(cursor& o) {
  uint8_t d = fetch8(o);
  uint8_t r = logic<L>(read_dir(d), ACC());
  write_dir(d, r);
  set_NZ8(r);
}
template <Logic L>
TARN_HOT void logic_dir_imm(cursor& o) {
  uint8_t d = fetch8(o);
  uint8_t v = read_dir(d);
  uint8_t r = logic<L>(v, fetch8(o));
  write_dir(d, r);
  set_NZ8(r);
}

// INC and DEC.
template <int Delta>
TARN_HOT void inc_a(cursor& o) {
  // CY, AC and OV are not touched, so an increment from 0xFF to 0x00 shows in Z alone.
  ACC() = uint8_t(ACC() + Delta);
  set_NZ8(ACC());
}
template <int Delta>
TARN_HOT void inc_dir(cursor& o) {
  uint8_t d = fetch8(o);
  uint8_t r = uint8_t(read_dir(d) + Delta);
  write_dir(d, r);
  set_NZ8(r);
}
template <int Delta, class O>
TARN_HOT void inc_op(cursor& o) {
  uint8_t r = uint8_t(O::get(o) + Delta);
  O::set(r);
  set_NZ8(r);
}
TARN_HOT void inc_dptr(cursor& o) {
  uint16_t r = uint16_t(DPTR() + 1);
  set_DPTR(r);
  // N and Z describe the whole word: 0x00FF becomes 0x0100, which is not zero although its low
  // byte is.
  set_N(r & 0x8000);
  ctx.z = r;
}

TARN_HOT void mul_ab(cursor& o) {
  uint16_t p = uint16_t(ACC() * B());
  ACC() = uint8_t(p);
  B() = uint8_t(p >> 8);
  ctx.z = p;
  // OV tells that B holds a significant high byte, and N is bit 15 of the product. 0x50 * 0xA0 =
  // 0x3200 leaves A = 0x00, B = 0x32, OV set and N clear.
  set_OVN(p > 255, p & 0x8000);
  ctx.cy = 0;
}
TARN_HOT void div_ab(cursor& o) {
  uint8_t b = B();
  if (b) {
    uint8_t q = uint8_t(ACC() / b);
    // The remainder goes first, while ACC still holds the dividend; the divisor is already saved
    // in b. 251 / 18 leaves A = 13 and B = 17.
    B() = uint8_t(ACC() % b);
    ACC() = q;
    ctx.z = q;
    set_OVN_sum(int8_t(q));
  } else {
    // A zero divisor leaves A, B and Z alone too. 0x100 lies outside -128..127, so OV reads as
    // set.
    ctx.ov = 0x100;  // N kept
  }
  ctx.cy = 0;
}
TARN_HOT void da_a(cursor& o) {
  // The carry joins as bit 8, so a sum that already passed 0xFF gets the high correction as well.
  // A = 0x7D with CY and AC clear becomes 0x83; A = 0x9A becomes 0xA0, then 0x100, which leaves A
  // = 0x00 and CY set.
  uint32_t v = ACC() | (CY() ? 0x100u : 0u);
  if ((ACC() & 0xF) > 9 || AC()) v += 6;
  if ((v & 0xF0) > 0x90 || v > 0xFF) v += 0x60;
  ACC() = uint8_t(v);
  // CY is only ever set here, never cleared. OV and AC stay as they were.
  if (v > 0xFF) ctx.cy = 0x100;
  set_NZ8(ACC());
}

// Rotates, CLR, CPL, SWAP.
TARN_HOT void rr_a(cursor& o) {
  uint8_t a = ACC();
  ACC() = uint8_t(a >> 1 | a << 7);
  set_NZ8(ACC());
}
TARN_HOT void rl_a(cursor& o) {
  uint8_t a = ACC();
  ACC() = uint8_t(a << 1 | a >> 7);
  set_NZ8(ACC());
}
TARN_HOT void rrc_a(cursor& o) {
  uint8_t a = ACC();
  // The old carry enters bit 7, so the result is formed before set_CY replaces the carry with bit
  // 0.
  uint8_t r = uint8_t((CY() ? 0x80 : 0) | a >> 1);
  set_CY(a & 1);
  ACC() = r;
  set_NZ8(r);
}
TARN_HOT void rlc_a(cursor& o) {
  uint8_t a = ACC();
  // The nine-bit result serves as both: bit 8 is the old bit 7 and the new carry. A = 0x81 with CY
  // set gives 0x103, so A = 0x03 and CY is set.
  ctx.cy = uint16_t(a << 1 | (CY() ? 1 : 0));
  ACC() = uint8_t(ctx.cy);
  set_NZ8(ACC());
}
TARN_HOT void clr_a(cursor& o) {
  ACC() = 0;
  set_NZ8(0);
}
TARN_HOT void cpl_a(cursor& o) {
  ACC() = uint8_t(~ACC());
  set_NZ8(ACC());
}
// Changes no flags, unlike the rotates; the same holds for the moves and exchanges below.
TARN_HOT void swap_a(cursor& o) { ACC() = uint8_t(ACC() << 4 | ACC() >> 4); }

// Moves.
TARN_HOT void mov_a_imm(cursor& o) { ACC() = fetch8(o); }
TARN_HOT void mov_a_dir(cursor& o) { ACC() = read_dir(fetch8(o)); }
TARN_HOT void mov_dir_a(cursor& o) { write_dir(fetch8(o), ACC()); }
TARN_HOT void mov_dir_imm(cursor& o) {
  uint8_t d = fetch8(o);
  write_dir(d, fetch8(o));
}
TARN_HOT void mov_dir_dir(cursor& o) {
  // The source address comes first in the code, the destination second.
  uint8_t src = fetch8(o);
  uint8_t dst = fetch8(o);
  write_dir(dst, read_dir(src));
}
template <class O>
TARN_HOT void mov_op_imm(cursor& o) {
  O::set(fetch8(o));
}
template <class O>
TARN_HOT void mov_dir_op(cursor& o) {
  write_dir(fetch8(o), O::get(o));
}
template <class O>
TARN_HOT void mov_op_dir(cursor& o) {
  O::set(read_dir(fetch8(o)));
}
template <class O>
TARN_HOT void mov_a_op(cursor& o) {
  ACC() = O::get(o);
}
template <class O>
TARN_HOT void mov_op_a(cursor& o) {
  O::set(ACC());
}
TARN_HOT void mov_dptr_imm(cursor& o) { set_DPTR(fetch16(o)); }
template <class O>
TARN_HOT void xch_op(cursor& o) {
  uint8_t v = O::get(o);
  O::set(ACC());
  ACC() = v;
}
TARN_HOT void xch_dir(cursor& o) {
  uint8_t d = fetch8(o);
  uint8_t v = read_dir(d);
  write_dir(d, ACC());
  ACC() = v;
}
template <int I>
TARN_HOT void xchd(cursor& o) {
  // Only the low nibbles trade places: A = 0x12 and a byte of 0x34 become A = 0x14 and 0x32. ACC
  // must change last, since its old low nibble goes into the byte.
  uint8_t v = Ind<I>::get(o);
  Ind<I>::set(uint8_t((v & 0xF0) | (ACC() & 0x0F)));
  ACC() = uint8_t((ACC() & 0xF0) | (v & 0x0F));
}

// Bits 23:16 of the PC behind the bytes fetched so far, so callers fetch their operands first.
TARN_HOT uint32_t region(cursor& o) { return linear_pc(o) & 0xFF0000; }
// The cast wraps the sum at 16 bits and so keeps the read in the code region: DPTR = 0xFFFF and A
// = 2 read offset 0x0001. The sums in movc_pc and jmp_a_dptr wrap the same way.
TARN_HOT void movc_dptr(cursor& o) { ACC() = read8(region(o) + uint16_t(DPTR() + ACC())); }
TARN_HOT void movc_pc(cursor& o) { ACC() = read8(region(o) + uint16_t(linear_pc(o) + ACC())); }
// External data is region 01 of the linear address space.
TARN_HOT void movx_a_dptr(cursor& o) { ACC() = read8(0x10000u + DPTR()); }
TARN_HOT void movx_dptr_a(cursor& o) { write8(0x10000u + DPTR(), ACC()); }
template <int I>
TARN_HOT void movx_a_ind(cursor& o) {
  ACC() = read8(ctx.p2_base + R(I));
}
template <int I>
TARN_HOT void movx_ind_a(cursor& o) {
  write8(ctx.p2_base + R(I), ACC());
}

TARN_HOT void push_dir(cursor& o) {
  // Read before push8 moves SP, so a direct byte that is part of SP is pushed with its old value.
  uint8_t v = read_dir(fetch8(o));
  push8(v);
}
TARN_HOT void pop_dir(cursor& o) {
  uint8_t d = fetch8(o);
  // pop8 lowers SP before the write, so a value popped into a byte of SP stays in force.
  write_dir(d, pop8());
}

// Bits.
struct Bit {
  uint8_t dir;  // direct address of the bit's byte
  uint8_t mask;
  [[gnu::always_inline]] static Bit at(uint8_t n) {
    return Bit{uint8_t(sim_bit_table[n].byte), sim_bit_table[n].mask};
  }
  [[gnu::always_inline]] uint8_t read() const { return read_dir(dir); }
  [[gnu::always_inline]] void write(uint8_t v) const { write_dir(dir, v); }
  [[gnu::always_inline]] bool get() const { return read() & mask; }
  [[gnu::always_inline]] void set(bool v) const {
    // The whole byte is read and written back even if the bit already has the value, so the byte's
    // handlers see both accesses.
    uint8_t b = read();
    write(uint8_t(v ? b | mask : b & ~mask));
  }
  // One read and one write, as for every read-modify-write instruction.
  [[gnu::always_inline]] void flip() const { write(uint8_t(read() ^ mask)); }
};
TARN_HOT void orl_c_bit(cursor& o) {
  // CY | 0 is CY, so a clear bit needs no store. The bit is read whatever CY holds; the three
  // handlers below follow the same pattern.
  if (Bit::at(fetch8(o)).get()) set_CY(true);
}
TARN_HOT void anl_c_bit(cursor& o) {
  if (!Bit::at(fetch8(o)).get()) set_CY(false);
}
TARN_HOT void orl_c_nbit(cursor& o) {
  if (!Bit::at(fetch8(o)).get()) set_CY(true);
}
TARN_HOT void anl_c_nbit(cursor& o) {
  if (Bit::at(fetch8(o)).get()) set_CY(false);
}
TARN_HOT void mov_c_bit(cursor& o) { set_CY(Bit::at(fetch8(o)).get()); }
TARN_HOT void mov_bit_c(cursor& o) { Bit::at(fetch8(o)).set(CY()); }
TARN_HOT void cpl_bit(cursor& o) { Bit::at(fetch8(o)).flip(); }
TARN_HOT void clr_bit(cursor& o) { Bit::at(fetch8(o)).set(false); }
TARN_HOT void setb_bit(cursor& o) { Bit::at(fetch8(o)).set(true); }
TARN_HOT void cpl_c(cursor& o) { set_CY(!CY()); }
TARN_HOT void clr_c(cursor& o) { set_CY(false); }
TARN_HOT void setb_c(cursor& o) { set_CY(true); }

// Jumps and calls.
TARN_HOT void nop(cursor& o) {}
template <int Op>
TARN_HOT void ajmp(cursor& o) {
  uint8_t lo = fetch8(o);
  // The target lies in the 2 KB block of the next instruction, with opcode bits 7:5 as address
  // bits 10:8. Opcode 0x41 with low byte 0x34 and a following PC of 0xFF0802 jumps to 0xFF0A34.
  jump(o, (linear_pc(o) & 0xFFF800) + uint32_t(Op >> 5) * 256 + lo);
}
TARN_HOT void push_pc16(cursor& o) {
  // The operands must be fetched by now, since the cursor position is the return address. The low
  // byte goes first, so the high byte ends on top, where pop_pc16 takes it first. The region is
  // not saved.
  uint32_t pc = linear_pc(o);
  push8(uint8_t(pc));
  push8(uint8_t(pc >> 8));
}
template <int Op>
TARN_HOT void acall(cursor& o) {
  uint8_t lo = fetch8(o);
  push_pc16(o);
  jump(o, (linear_pc(o) & 0xFFF800) + uint32_t(Op >> 5) * 256 + lo);
}
TARN_HOT void ljmp(cursor& o) {
  uint16_t a = fetch16(o);
  jump(o, region(o) + a);
}
TARN_HOT void lcall(cursor& o) {
  uint16_t a = fetch16(o);
  push_pc16(o);
  jump(o, region(o) + a);
}
TARN_HOT uint16_t pop_pc16() {
  // A statement of its own fixes the order of the two pops, which a single expression would leave
  // open.
  uint16_t hi = pop8();
  return uint16_t(hi << 8 | pop8());
}
TARN_HOT void ret(cursor& o) {
  // Only 16 bits come off the stack, so the return stays in the region of the RET itself.
  uint16_t a = pop_pc16();
  jump(o, region(o) + a);
}
TARN_HOT void reti(cursor& o) {
  uint16_t a = pop_pc16();
  // With int_frame set the frame is four bytes: below the 16-bit PC lie its region byte and then
  // PSW1, so RETI can return to another region and restores the flags. Otherwise it pops two bytes
  // like RET.
  if (ctx.int_frame) {
    uint8_t r = pop8();
    psw1_store(pop8());
    // The states for the longer frame, on top of the table entry.
    o.extra += 5;
    jump(o, uint32_t(r) << 16 | a);
  } else {
    jump(o, region(o) + a);
  }
}
TARN_HOT void jmp_a_dptr(cursor& o) { jump(o, region(o) + uint16_t(DPTR() + ACC())); }
// Uses branch and not cond_branch: the jump is not conditional, and its table entry already covers
// it.
TARN_HOT void sjmp(cursor& o) { branch(o, int8_t(fetch8(o))); }

template <int Kind>  // 0 JBC, 1 JB, 2 JNB
TARN_HOT void jbit(cursor& o) {
  Bit b = Bit::at(fetch8(o));
  int8_t rel = int8_t(fetch8(o));
  // One read serves both the test and the JBC write, and that write happens only if the bit was
  // set.
  uint8_t v = b.read();
  bool set = v & b.mask;
  if (Kind == 0 && set) b.write(uint8_t(v & ~b.mask));
  cond_branch(o, Kind == 2 ? !set : set, rel);
}
// The displacement is fetched even when the jump is not taken, which moves the cursor to the next
// instruction. Being an argument, it is fetched before the branch starts, so a taken jump counts
// from there.
TARN_HOT void jc(cursor& o) { cond_branch(o, CY(), int8_t(fetch8(o))); }
TARN_HOT void jnc(cursor& o) { cond_branch(o, !CY(), int8_t(fetch8(o))); }
TARN_HOT void jz(cursor& o) { cond_branch(o, ACC() == 0, int8_t(fetch8(o))); }
TARN_HOT void jnz(cursor& o) { cond_branch(o, ACC() != 0, int8_t(fetch8(o))); }

TARN_HOT void cjne(cursor& o, uint8_t first, uint8_t second, int8_t rel) {
  // An unsigned first < second wraps and sets bit 8, the borrow: 0x10 against 0x20 gives 0xFFF0,
  // so CY and N are set. AC and OV are kept.
  ctx.cy = uint16_t(first - second);
  set_NZ8(uint8_t(ctx.cy));
  cond_branch(o, first != second, rel);
}
TARN_HOT void cjne_a_imm(cursor& o) {
  uint8_t v = fetch8(o);
  cjne(o, ACC(), v, int8_t(fetch8(o)));
}
TARN_HOT void cjne_a_dir(cursor& o) {
  uint8_t v = read_dir(fetch8(o));
  cjne(o, ACC(), v, int8_t(fetch8(o)));
}
template <class O>
TARN_HOT void cjne_op_imm(cursor& o) {
  uint8_t first = O::get(o);
  uint8_t v = fetch8(o);
  cjne(o, first, v, int8_t(fetch8(o)));
}
TARN_HOT void djnz_dir(cursor& o) {
  uint8_t d = fetch8(o);
  // The decrement comes before the test, so a start value of 0 becomes 0xFF and a loop runs 256
  // times. The same goes for djnz_reg.
  uint8_t r = uint8_t(read_dir(d) - 1);
  write_dir(d, r);
  set_NZ8(r);
  cond_branch(o, r != 0, int8_t(fetch8(o)));
}
template <int N>
TARN_HOT void djnz_reg(cursor& o) {
  uint8_t r = uint8_t(R(N) - 1);
  R(N) = r;
  set_NZ8(r);
  cond_branch(o, r != 0, int8_t(fetch8(o)));
}

// The prefix never reaches its handler.
TARN_HOT void prefix(cursor& o) {}

// The handler of each opcode, by row (high nibble) and column (low nibble).
template <int Op>
constexpr handler pick() {
  // Resolved at compile time; the constexpr branches instantiate only the register-column handler
  // that this opcode needs.
  constexpr int row = Op >> 4, col = Op & 0xF;
  if constexpr (col == 1) {
    // Column 1 is AJMP in even rows and ACALL in odd ones; both take the high target bits from Op.
    return (row & 1) ? acall<Op> : ajmp<Op>;
  } else if constexpr (col >= 6) {
    using O = Col<Op>;
    if constexpr (row == 0x0) return inc_op<1, O>;
    else if constexpr (row == 0x1) return inc_op<-1, O>;
    else if constexpr (row == 0x2) return add_a<O>;
    else if constexpr (row == 0x3) return addc_a<O>;
    else if constexpr (row == 0x4) return logic_a<ORL, O>;
    else if constexpr (row == 0x5) return logic_a<ANL, O>;
    else if constexpr (row == 0x6) return logic_a<XRL, O>;
    else if constexpr (row == 0x7) return mov_op_imm<O>;
    else if constexpr (row == 0x8) return mov_dir_op<O>;
    else if constexpr (row == 0x9) return subb_a<O>;
    else if constexpr (row == 0xA) return mov_op_dir<O>;
    else if constexpr (row == 0xB) return cjne_op_imm<O>;
    else if constexpr (row == 0xC) return xch_op<O>;
    else if constexpr (row == 0xD) {
      if constexpr (col < 8) return xchd<Op & 1>;
      else return djnz_reg<Op & 7>;
    } else if constexpr (row == 0xE) return mov_a_op<O>;
    else return mov_op_a<O>;
  } else {
    // Columns 0 and 2 to 5 have no pattern to compute from, so they are listed. Column 1 is left
    // out because it was handled above.
    constexpr handler rows[16][5] = {
        // x0, x2, x3, x4, x5
        {nop, ljmp, rr_a, inc_a<1>, inc_dir<1>},
        {jbit<0>, lcall, rrc_a, inc_a<-1>, inc_dir<-1>},
        {jbit<1>, ret, rl_a, add_a<Imm>, add_a<Dir>},
        {jbit<2>, reti, rlc_a, addc_a<Imm>, addc_a<Dir>},
        {jc, logic_dir_a<ORL>, logic_dir_imm<ORL>, logic_a<ORL, Imm>, logic_a<ORL, Dir>},
        {jnc, logic_dir_a<ANL>, logic_dir_imm<ANL>, logic_a<ANL, Imm>, logic_a<ANL, Dir>},
        {jz, logic_dir_a<XRL>, logic_dir_imm<XRL>, logic_a<XRL, Imm>, logic_a<XRL, Dir>},
        {jnz, orl_c_bit, jmp_a_dptr, mov_a_imm, mov_dir_imm},
        {sjmp, anl_c_bit, movc_pc, div_ab, mov_dir_dir},
        {mov_dptr_imm, mov_bit_c, movc_dptr, subb_a<Imm>, subb_a<Dir>},
        {orl_c_nbit, mov_c_bit, inc_dptr, mul_ab, prefix},
        {anl_c_nbit, cpl_bit, cpl_c, cjne_a_imm, cjne_a_dir},
        {push_dir, clr_bit, clr_c, swap_a, xch_dir},
        {pop_dir, setb_bit, setb_c, da_a, djnz_dir},
        {movx_a_dptr, movx_a_ind<0>, movx_a_ind<1>, clr_a, mov_a_dir},
        {movx_dptr_a, movx_ind_a<0>, movx_ind_a<1>, cpl_a, mov_dir_a},
    };
    // Closes the gap of column 1: column 0 maps to index 0 and columns 2..5 to 1..4, so opcode
    // 0x84 finds div_ab at rows[8][3].
    return rows[row][col == 0 ? 0 : col - 1];
  }
}

// States: 80C251 in force / 8051 (6 per machine cycle).
constexpr uint8_t kStates251[16][16] = {
    {1, 4, 5, 1, 1, 2, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1},
    {5, 9, 9, 1, 1, 2, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 4, 7, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 9, 7, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 4, 2, 2, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 9, 2, 2, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 4, 2, 2, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 9, 1, 5, 1, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1},
    {4, 4, 1, 6, 10, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 9, 2, 6, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 4, 1, 1, 5, 0, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 9, 2, 1, 2, 2, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2},
    {4, 4, 2, 1, 2, 3, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2},
    {3, 9, 2, 1, 1, 3, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2},
    {5, 4, 4, 4, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1},
    {5, 9, 4, 4, 1, 2, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1},
};
// In machine cycles; make_table turns them into states. Conditional jumps need no further states
// here, as ctx.timing251 is 0 outside 80C251 timing, while kStates251 lists them as not taken.
constexpr uint8_t kCycles8051[16][16] = {
    {1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 1, 2, 4, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 1, 1, 1, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

template <size_t... I>
constexpr optable make_table(std::index_sequence<I...>) {
  // The position in the table is the opcode and also the handler number, so the order of the
  // sequence matters. Opcode 0x84 gets id 0x84, 10 states in force and 6 * 4 = 24 for the 8051.
  return optable{opdesc{uint16_t(I), 0, kStates251[I >> 4][I & 15],
                        uint16_t(6 * kCycles8051[I >> 4][I & 15])}...};
}
constexpr optable table = make_table(std::make_index_sequence<256>{});

}  // namespace basepage
}  // namespace simcore
