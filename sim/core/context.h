// The core context and the steps that every opcode handler shares: operand
// fetch, jumps, the fast data path with its fall into the slow paths, the
// register file views and the lazily kept flags. Internal to sim/core.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "sim/core/core.h"

namespace simcore {

// The run loop inlines every handler and the helpers they share; the
// compiler would stop short of that in a function of its size.
#define TARN_HOT [[gnu::always_inline]] inline

// What a handler works on: the fetch position behind its opcode, left at
// the next instruction, and the states it takes beyond its table entry.
// The run loop keeps it in registers: the PC offset with the page under it
// (its linear base, attribute and data bytes), which only a page change
// reloads from the context (ctx.off and the context's page are only
// current in the slow paths).
struct cursor {
  uint64_t off;  // as wide as an index, so that it needs no extension
  uint64_t extra;
  uint32_t base;
  const uint8_t* attr;
  const uint8_t* data;
};
using handler = void (*)(cursor& c);

// One opcode: its handler's number (base page 0..255, A5 page 256..511,
// kIllegal), column flag (low nibble above 5), states in force and states
// of the other CPU mode. The run loop switches on the number, so that the
// compiler inlines every handler into the loop.
struct opdesc {
  uint16_t id;
  uint16_t column;
  uint16_t states;
  uint16_t other;
};
constexpr uint16_t kA5 = 256, kIllegal = 512;
using optable = std::array<opdesc, 256>;

// The dispatch tables and their arrangement; shared by every state.
struct tables {
  optable base;    // active base page
  optable a5;      // active A5 page
  optable base51;  // inactive pair: MCS51 while MCS251 is in force, or the reverse
  optable a551;
  uint16_t built = 0;
  uint16_t mode = 1;    // CPU mode the active tables hold
  uint16_t binary = 1;  // arrangement of all four
};
extern tables op;


struct context {
  // Register file R0..R63: byte Rn at n ^ 3, WRj at j ^ 2, DRk at k (host
  // little-endian words, lower-numbered register most significant).
  alignas(8) uint8_t rf[64];
  uint8_t banks[32];  // R0..R7 of each bank, same byte order
  uint8_t bank;       // PSW bits 4:3
  uint8_t f0ud;       // PSW bits 5 and 1
  uint16_t cy;        // CY is bit 8
  uint16_t ac;        // AC is bit 4
  int16_t ov;         // OV when outside -128..127
  uint16_t n;         // N is bit 7
  uint16_t z;         // Z when 0
  uint32_t p2_base;   // xdata page of MOVX @Ri
  uint8_t sfr[128];   // S:0x80..S:0xFF without special handlers
  // Direct SFR access: the attribute bytes of S:0x00-0xFF, and for each
  // SFR the byte that holds it when reading and writing it has no other
  // effect (a store byte or a register-file byte), else null.
  const uint8_t* sfr_attr;
  uint8_t* sfr_byte[128];
  bool banks_direct;  // data 0x00-0x1F are the core's register banks

  // Working copies for one run. A stop sets `bound` to 0: the run loop
  // ends when the state counter reaches the bound, one compare for both.
  sim_state* state;
  uint16_t stop;
  uint64_t bound;
  uint32_t states;
  uint32_t fault_addr;
  uint16_t fault_kind;
  uint16_t int_frame;
  uint16_t timing251;  // more states of a taken conditional jump: 3 under 80C251 timing, else 0
  bool running;

  // Fetch position: the PC is page_base + off (off 0..2048; 2048 is the
  // sentinel behind the page), except that one past 0xFFFFFF is 0xFF0000.
  // The attribute and data bytes under the PC are attr_page[off] and
  // data_page[off].
  sim_page* pages;
  uint32_t page_base;
  uint32_t off;
  uint8_t* attr_page;
  uint8_t* data_page;
};
extern context ctx;

// Sets the stop cause; the run loop ends behind the current instruction.
TARN_HOT void set_stop(uint16_t cause) {
  ctx.stop = cause;
  ctx.bound = 0;
}
TARN_HOT void illegal(cursor&) { set_stop(SIM_ILLEGAL); }

uint8_t sim_fetch_code();
void load_page(uint32_t addr);

// Registers.
TARN_HOT uint8_t& R(int n) { return ctx.rf[n ^ 3]; }
TARN_HOT uint8_t& ACC() { return R(11); }
TARN_HOT uint8_t& B() { return R(10); }
TARN_HOT uint16_t WR(int j) {
  uint16_t v;
  std::memcpy(&v, ctx.rf + (j ^ 2), 2);
  return v;
}
TARN_HOT void set_WR(int j, uint16_t v) { std::memcpy(ctx.rf + (j ^ 2), &v, 2); }
TARN_HOT uint32_t DR(int k) {
  uint32_t v;
  std::memcpy(&v, ctx.rf + k, 4);
  return v;
}
TARN_HOT void set_DR(int k, uint32_t v) { std::memcpy(ctx.rf + k, &v, 4); }
TARN_HOT uint16_t DPTR() { return WR(58); }
TARN_HOT void set_DPTR(uint16_t v) { set_WR(58, v); }
TARN_HOT uint16_t SP() { return WR(62); }
TARN_HOT void set_SP(uint16_t v) { set_WR(62, v); }

// Flags.
TARN_HOT bool CY() { return ctx.cy & 0x100; }
TARN_HOT bool AC() { return ctx.ac & 0x10; }
TARN_HOT bool OV() { return uint16_t(ctx.ov + 128) > 255; }
TARN_HOT bool N() { return ctx.n & 0x80; }
TARN_HOT bool Z() { return ctx.z == 0; }
TARN_HOT void set_CY(bool c) { ctx.cy = c ? 0x100 : 0; }
// N from a result's sign, OV kept.
TARN_HOT void set_N(bool negative) { ctx.n = negative ? 0x80 : 0; }
TARN_HOT void set_NZ8(uint8_t r) {
  ctx.n = r;
  ctx.z = r;
}
// OV and N explicitly, or both from a signed sum: OV when it leaves the
// byte's range, N its bit 7.
TARN_HOT void set_OVN(bool o, bool negative) {
  ctx.ov = o ? 0x100 : 0;
  set_N(negative);
}
TARN_HOT void set_OVN_sum(int16_t sum) {
  ctx.ov = sum;
  ctx.n = uint16_t(sum);
}

// Program counter and code fetch, from the fetch offset `o` of the page at
// `base`.
TARN_HOT uint32_t linear_pc(uint32_t base, uint32_t o) {
  uint32_t pc = base + o;
  return pc == 0x1000000 ? 0xFF0000 : pc;
}
// The context's page into the cursor, after a slow path moved it.
TARN_HOT void take_page(cursor& c) {
  c.off = ctx.off;
  c.base = ctx.page_base;
  c.attr = ctx.attr_page;
  c.data = ctx.data_page;
}
// The byte under the cursor, which stays on it; a byte whose attribute is
// not zero through the slow path.
TARN_HOT uint8_t peek8_slow(cursor& c) {
  ctx.off = uint32_t(c.off);
  uint8_t b = sim_fetch_code();
  take_page(c);
  return b;
}
TARN_HOT uint8_t peek8(cursor& c) { return c.attr[c.off] ? peek8_slow(c) : c.data[c.off]; }
TARN_HOT uint8_t fetch8(cursor& c) {
  uint8_t b = peek8(c);
  ++c.off;
  return b;
}
TARN_HOT uint16_t fetch16(cursor& c) {
  uint16_t hi = fetch8(c);
  return uint16_t(hi << 8 | fetch8(c));
}
TARN_HOT uint32_t linear_pc(const cursor& c) { return linear_pc(c.base, uint32_t(c.off)); }
TARN_HOT void jump(cursor& c, uint32_t target) {
  target &= SIM_ADDR_MASK;
  if ((target & 0xFFF800) == c.base) {
    c.off = target & 0x7FF;
  } else {
    load_page(target);
    take_page(c);
  }
}
// Relative jump from the PC behind the instruction; within the page it
// only moves the offset. Taken conditional jumps cost 3 more states under
// 80C251 timing.
TARN_HOT void branch(cursor& c, int8_t rel) {
  uint64_t t = c.off + uint64_t(int64_t(rel));
  if ((t | c.off) < SIM_PAGE_SIZE) [[likely]]  // both within the page
    c.off = t;
  else
    jump(c, linear_pc(c) + uint32_t(int32_t(rel)));
}
TARN_HOT void cond_branch(cursor& c, bool taken, int8_t rel) {
  if (taken) {
    branch(c, rel);
    c.extra += ctx.timing251;
  }
}

// Bytes whose attribute is not zero: the core's own I/O registers without
// marks directly, everything else through the slow paths. `io_refresh`
// takes the memory model's handlers over at the start of a run.
uint8_t read_special(uint32_t addr, uint8_t attr);
void write_special(uint32_t addr, uint8_t attr, uint8_t v);
void io_refresh(sim_state* s);

// Data access: plain bytes directly, all others out of line.
// A register-bank byte (data 0x00-0x1F) without marks, while the banks
// have no other handlers: the register file for the current bank, else the
// bank store.
TARN_HOT uint8_t* bank_byte(uint32_t addr, uint8_t attr) {
  if (addr >= 0x20 || (attr & (SIM_IO | SIM_MARKS)) != SIM_IO || !ctx.banks_direct) return nullptr;
  return (addr & 0x18) == ctx.bank ? &ctx.rf[(addr & 7) ^ 3] : &ctx.banks[addr ^ 3];
}
TARN_HOT uint8_t read8(uint32_t addr) {
  const sim_page& p = ctx.pages[(addr >> 11) & (SIM_PAGES - 1)];
  uint32_t off = addr & 0x7FF;
  uint8_t a = p.attr[off];
  if (!a) [[likely]]
    return p.data[off];
  if (uint8_t* b = bank_byte(addr, a)) return *b;
  return read_special(addr & SIM_ADDR_MASK, a);
}
TARN_HOT void write8(uint32_t addr, uint8_t v) {
  const sim_page& p = ctx.pages[(addr >> 11) & (SIM_PAGES - 1)];
  uint32_t off = addr & 0x7FF;
  uint8_t a = p.attr[off];
  if (!a) [[likely]]
    p.data[off] = v;
  else if (uint8_t* b = bank_byte(addr, a))
    *b = v;
  else
    write_special(addr & SIM_ADDR_MASK, a, v);
}
// Words and dwords: most significant byte at the lowest address.
TARN_HOT uint16_t read16(uint32_t addr) {
  uint16_t hi = read8(addr);
  return uint16_t(hi << 8 | read8(addr + 1));
}
TARN_HOT void write16(uint32_t addr, uint16_t v) {
  write8(addr, uint8_t(v >> 8));
  write8(addr + 1, uint8_t(v));
}
TARN_HOT uint32_t read32(uint32_t addr) {
  uint32_t hi = read16(addr);
  return hi << 16 | read16(addr + 2);
}
TARN_HOT void write32(uint32_t addr, uint32_t v) {
  write16(addr, uint16_t(v >> 16));
  write16(addr + 2, uint16_t(v));
}

// An 8-bit direct address: on-chip data below 0x80, SFRs from 0x80, which
// are read and written in their bytes unless they carry marks or their
// handlers do more.
TARN_HOT uint32_t dir_addr(uint8_t d) { return d < 0x80 ? d : 0x400000u + d; }
TARN_HOT uint8_t read_dir(uint8_t d) {
  if (d < 0x80) return read8(d);
  uint8_t a = ctx.sfr_attr[d];
  uint8_t* b = ctx.sfr_byte[d & 0x7F];
  if (b && (a & (SIM_IO | SIM_MARKS)) == SIM_IO) return *b;
  return read_special(0x400000u + d, a);
}
TARN_HOT void write_dir(uint8_t d, uint8_t v) {
  if (d < 0x80) return write8(d, v);
  uint8_t a = ctx.sfr_attr[d];
  uint8_t* b = ctx.sfr_byte[d & 0x7F];
  if (b && (a & (SIM_IO | SIM_MARKS)) == SIM_IO)
    *b = v;
  else
    write_special(0x400000u + d, a, v);
}

// Stack in region 00 through the 16-bit SP.
TARN_HOT void push8(uint8_t v) {
  uint16_t sp = uint16_t(SP() + 1);
  set_SP(sp);
  write8(sp, v);
}
TARN_HOT uint8_t pop8() {
  uint16_t sp = SP();
  uint8_t v = read8(sp);
  set_SP(uint16_t(sp - 1));
  return v;
}

// Illegal inside a handler: stop cause 1 and one more state.
TARN_HOT void illegal_here(cursor& c) {
  set_stop(SIM_ILLEGAL);
  c.extra += 1;
}

// The special registers: handlers, and the values that reset writes.
struct special_reg {
  uint32_t addr;
  sim_io_read read;
  sim_io_write write;
  bool has_reset;
  uint8_t reset;
};
extern const std::array<special_reg, 96> special_regs;

// PSW and PSW1 as the special registers compose and take them.
uint8_t psw_value();
uint8_t psw1_value();
void psw1_store(uint8_t v);

}  // namespace simcore
