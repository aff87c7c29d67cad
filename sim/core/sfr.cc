// The special registers as the memory model reaches them: the register
// banks at data 0x00-0x1F, the register file at 0x400008-0x40003F, SP, DPL,
// DPH, P2, PSW, PSW1, ACC and B, and the plain SFR store behind every other
// address of S:0x80-0xFF. PSW and PSW1 are composed from the lazy flags.
#include "sim/core/context.h"

namespace simcore {
namespace {

// ctx.bank is the byte offset of the live bank (0, 8, 0x10 or 0x18), not its number. The live
// registers are in ctx.rf, so they must be saved under the old offset before ctx.bank changes, or
// they would overwrite another bank. Selecting the current bank copies the bytes out and back
// unchanged.
void switch_bank(uint8_t bank) {
  std::memcpy(ctx.banks + ctx.bank, ctx.rf, 8);
  ctx.bank = bank;
  std::memcpy(ctx.rf, ctx.banks + ctx.bank, 8);
}

// What PSW and PSW1 writes share: CY, AC, OV (N kept) and the bank.
void store_common(uint8_t v) {
  // The lazy flags sit at carry positions, CY and OV in bit 8 and AC in bit 4. A write of 0x84
  // gives cy and ov 0x100 and ac 0.
  ctx.ov = (v & 0x04) ? 0x100 : 0;
  ctx.ac = (v & 0x40) ? 0x10 : 0;
  ctx.cy = (v & 0x80) ? 0x100 : 0;
  switch_bank(v & 0x18);
}

uint8_t bank_reg_read(sim_state*, uint32_t a) {
  uint8_t bank = a & 0x18;
  // The stored copy of the live bank is stale until the next switch, so its addresses go to R
  // instead. In a stored bank register n sits at offset n ^ 3: with bank 0 live, address 0x0A is
  // register 2 of bank 8 and reads ctx.banks[9].
  return bank == ctx.bank ? R(a & 7) : ctx.banks[bank + ((a & 7) ^ 3)];
}
void bank_reg_write(sim_state*, uint32_t a, uint8_t v) {
  uint8_t bank = a & 0x18;
  (bank == ctx.bank ? R(a & 7) : ctx.banks[bank + ((a & 7) ^ 3)]) = v;
}

uint8_t regfile_read(sim_state*, uint32_t a) { return R(a & 0x3F); }
void regfile_write(sim_state*, uint32_t a, uint8_t v) { R(a & 0x3F) = v; }

// SP, DPL, DPH, ACC and B are register-file bytes.
template <int N>
uint8_t alias_read(sim_state*, uint32_t) {
  return R(N);
}
template <int N>
void alias_write(sim_state*, uint32_t, uint8_t v) {
  R(N) = v;
}

// Each alias is its own template instance because kind_of tells the registers apart by handler
// address.
constexpr sim_io_read sp_read = alias_read<63>, dpl_read = alias_read<59>,
                      dph_read = alias_read<58>, acc_read = alias_read<11>, b_read = alias_read<10>;
constexpr sim_io_write sp_write = alias_write<63>, dpl_write = alias_write<59>,
                       dph_write = alias_write<58>, acc_write = alias_write<11>,
                       b_write = alias_write<10>;

uint8_t p2_read(sim_state*, uint32_t) { return uint8_t(ctx.p2_base >> 8); }
void p2_write(sim_state* s, uint32_t, uint8_t v) {
  // The base keeps the written byte in bits 8-15, where p2_read finds it: 0xFF gives 0x1FF00.
  // While p2_off is set the byte is dropped and P2 reads 0.
  ctx.p2_base = s->p2_off ? 0x10000 : 0x10000 + uint32_t(v) * 256;
}

uint8_t psw_read(sim_state*, uint32_t) { return psw_value(); }
void psw_write(sim_state*, uint32_t, uint8_t v) {
  store_common(v);
  // Bits 5 and 1 have no lazy flag and are kept as written. Bit 0 is not stored, since psw_value
  // takes the parity from ACC.
  ctx.f0ud = v & 0x22;
}

uint8_t psw1_read(sim_state*, uint32_t) { return psw1_value(); }
void psw1_write(sim_state*, uint32_t, uint8_t v) { psw1_store(v); }

uint8_t sfr_store_read(sim_state*, uint32_t a) { return ctx.sfr[a & 0x7F]; }
void sfr_store_write(sim_state*, uint32_t a, uint8_t v) { ctx.sfr[a & 0x7F] = v; }

// The size is 32 bank bytes, 56 register-file bytes and 8 named registers. The SP, DPL, DPH, ACC
// and B entries carry no reset value, because the register-file entries for the same bytes (63,
// 59, 58, 11 and 10) already do.
constexpr std::array<special_reg, 96> make_special_regs() {
  std::array<special_reg, 96> t{};
  int i = 0;
  for (uint32_t a = 0; a < 0x20; ++a) t[i++] = {a, bank_reg_read, bank_reg_write, false, 0};
  for (uint32_t r = 8; r < 64; ++r) {
    bool has_reset = r == 10 || r == 11 || r >= 56;
    uint8_t value = r == 57 ? 0x01 : r == 63 ? 0x07 : 0x00;
    t[i++] = {0x400000 + r, regfile_read, regfile_write, has_reset, value};
  }
  t[i++] = {0x400081, sp_read, sp_write, false, 0};
  t[i++] = {0x400082, dpl_read, dpl_write, false, 0};
  t[i++] = {0x400083, dph_read, dph_write, false, 0};
  t[i++] = {0x4000A0, p2_read, p2_write, true, 0xFF};
  t[i++] = {0x4000D0, psw_read, psw_write, true, 0x00};
  t[i++] = {0x4000D1, psw1_read, psw1_write, true, 0x00};
  t[i++] = {0x4000E0, acc_read, acc_write, false, 0};
  t[i++] = {0x4000F0, b_read, b_write, false, 0};
  return t;
}

// The I/O bytes of on-chip data 0x00-0xFF and of S:0x00-0xFF as the memory
// model holds them: the core's own registers by kind, so that an access
// needs no search and no call; other handlers by their pointers.
enum io_kind : uint8_t { kSlow, kForeign, kBank, kRegfile, kStore, kAcc, kB, kSp, kDpl, kDph, kPsw };
struct io_slot {
  io_kind kind;
  sim_io_read read;
  sim_io_write write;
};
struct io_cache {
  const sim_state* state = nullptr;
  uint32_t changes = 0;
  std::array<io_slot, 512> slot;
};
// Valid for one state and one value of its io_changes; io_refresh rebuilds it when either differs.
io_cache io;

constexpr uint32_t kNoSlot = ~0u;
uint32_t slot_index(uint32_t addr) {
  // Data 0x00-0xFF takes slots 0-0xFF and 0x400000-0x4000FF takes 0x100-0x1FF, so ACC at 0x4000E0
  // is slot 0x1E0.
  return addr < 0x100 ? addr : (addr ^ 0x400000) < 0x100 ? 0x100 + (addr & 0xFF) : kNoSlot;
}

io_kind kind_of(sim_io_read r, sim_io_write w) {
  struct own {
    sim_io_read r;
    sim_io_write w;
    io_kind kind;
  };
  static constexpr own kOwn[] = {
      {bank_reg_read, bank_reg_write, kBank}, {regfile_read, regfile_write, kRegfile},
      {sfr_store_read, sfr_store_write, kStore}, {acc_read, acc_write, kAcc},
      {b_read, b_write, kB}, {sp_read, sp_write, kSp}, {dpl_read, dpl_write, kDpl},
      {dph_read, dph_write, kDph}, {psw_read, psw_write, kPsw}};
  // Both pointers must match, so replacing just the read or the write handler makes the slot
  // foreign. P2 and PSW1 are not listed and are foreign too; a pair with a null pointer is slow.
  for (const own& o : kOwn)
    if (o.r == r && o.w == w) return o.kind;
  return r && w ? kForeign : kSlow;
}

}  // namespace

constexpr std::array<special_reg, 96> special_regs = make_special_regs();

void io_refresh(sim_state* s) {
  // Taken on every call, before the early return, because the page's attributes can change without
  // a change of handlers.
  ctx.sfr_attr = s->bus[0x400000 >> 11].attr;
  if (io.state == s && io.changes == s->io_changes) return;
  for (uint32_t i = 0; i < io.slot.size(); ++i) {
    uint32_t addr = i < 0x100 ? i : 0x400000 + (i & 0xFF);
    io.slot[i] = io_slot{kSlow, nullptr, nullptr};
    // The scan does not stop at a match, so the last entry for an address wins.
    for (const sim_io_entry& e : s->io[addr & 0xFF])
      if (e.addr == addr) io.slot[i] = io_slot{kind_of(e.read, e.write), e.read, e.write};
  }
  ctx.banks_direct = true;
  // One bank byte with another handler turns direct access off for all 32.
  for (uint32_t a = 0; a < 0x20; ++a) ctx.banks_direct &= io.slot[a].kind == kBank;
  for (uint32_t d = 0x80; d < 0x100; ++d) {
    uint8_t*& b = ctx.sfr_byte[d & 0x7F];
    switch (io.slot[0x100 + d].kind) {
      case kStore: b = &ctx.sfr[d & 0x7F]; break;
      case kAcc: b = &ACC(); break;
      case kB: b = &B(); break;
      case kSp: b = &R(63); break;
      case kDpl: b = &R(59); break;
      case kDph: b = &R(58); break;
      // PSW, foreign and slow slots have no plain byte behind them, so they get null.
      default: b = nullptr;
    }
  }
  io.state = s;
  io.changes = s->io_changes;
}

uint8_t read_special(uint32_t addr, uint8_t attr) {
  uint32_t i = slot_index(addr);
  // The cached slots serve an access only if SIM_IO is set and no SIM_MARKS bit is; marked bytes
  // take the slow path.
  if ((attr & (SIM_IO | SIM_MARKS)) != SIM_IO || i == kNoSlot) return sim_read_data_slow(addr);
  const io_slot& e = io.slot[i];
  switch (e.kind) {
    case kBank: return bank_reg_read(nullptr, addr);
    case kRegfile: return R(addr & 0x3F);
    case kStore: return ctx.sfr[addr & 0x7F];
    case kAcc: return ACC();
    case kB: return B();
    case kSp: return R(63);
    case kDpl: return R(59);
    case kDph: return R(58);
    case kPsw: return psw_value();
    case kForeign: return e.read(ctx.state, addr);
    case kSlow: break;
  }
  return sim_read_data_slow(addr);
}

void write_special(uint32_t addr, uint8_t attr, uint8_t v) {
  uint32_t i = slot_index(addr);
  if ((attr & (SIM_IO | SIM_MARKS)) != SIM_IO || i == kNoSlot) return sim_write_data_slow(addr, v);
  const io_slot& e = io.slot[i];
  switch (e.kind) {
    case kBank: return bank_reg_write(nullptr, addr, v);
    case kRegfile: R(addr & 0x3F) = v; return;
    case kStore: ctx.sfr[addr & 0x7F] = v; return;
    case kAcc: ACC() = v; return;
    case kB: B() = v; return;
    case kSp: R(63) = v; return;
    case kDpl: R(59) = v; return;
    case kDph: R(58) = v; return;
    case kPsw: return psw_write(nullptr, addr, v);
    case kForeign: return e.write(ctx.state, addr, v);
    case kSlow: break;
  }
  sim_write_data_slow(addr, v);
}

uint8_t psw_value() {
  // ctx.bank already sits in bits 3-4, so it needs no shift: CY with bank 0x18 and nothing else
  // set gives 0x98, plus the parity bit.
  return uint8_t((CY() << 7) | (AC() << 6) | (ctx.f0ud & 0x22) | ctx.bank | (OV() << 2) |
                 sim_parity[ACC()]);
}

uint8_t psw1_value() {
  return uint8_t((CY() << 7) | (AC() << 6) | (N() << 5) | ctx.bank | (OV() << 2) | (Z() << 1));
}

void psw1_store(uint8_t v) {
  store_common(v);
  // ctx.z works like a result value: zero means that Z is set.
  ctx.z = (v & 0x02) ? 0 : 1;
  set_N(v & 0x20);
}

}  // namespace simcore

using namespace simcore;

int sim_core_init(sim_state* s) {
  std::memset(ctx.sfr, 0, sizeof ctx.sfr);
  // The plain store goes in first for all 128 addresses, so that the special registers added next
  // can take over theirs.
  for (uint32_t a = 0x400080; a <= 0x4000FF; ++a)
    if (sim_add_io_handler(s, a, sfr_store_read, sfr_store_write) != 0) return -1;
  for (const special_reg& r : special_regs)
    if (sim_add_io_handler(s, r.addr, r.read, r.write) != 0) return -1;
  return 0;
}
