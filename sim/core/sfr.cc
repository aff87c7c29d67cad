// The special registers as the memory model reaches them: the register
// banks at data 0x00-0x1F, the register file at 0x400008-0x40003F, SP, DPL,
// DPH, P2, PSW, PSW1, ACC and B, and the plain SFR store behind every other
// address of S:0x80-0xFF. PSW and PSW1 are composed from the lazy flags.
#include "sim/core/context.h"

namespace simcore {
namespace {

void switch_bank(uint8_t bank) {
  std::memcpy(ctx.banks + ctx.bank, ctx.rf, 8);
  ctx.bank = bank;
  std::memcpy(ctx.rf, ctx.banks + ctx.bank, 8);
}

// What PSW and PSW1 writes share: CY, AC, OV (N kept) and the bank.
void store_common(uint8_t v) {
  bool n = N();
  ctx.ov = int16_t((v & 0x04) ? (n ? 0x80 : 0x100) : (n ? -1 : 0));
  ctx.ac = (v & 0x40) ? 0x10 : 0;
  ctx.cy = (v & 0x80) ? 0x100 : 0;
  switch_bank(v & 0x18);
}

uint8_t bank_reg_read(sim_state*, uint32_t a) {
  uint8_t bank = a & 0x18;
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

constexpr sim_io_read sp_read = alias_read<63>, dpl_read = alias_read<59>,
                      dph_read = alias_read<58>, acc_read = alias_read<11>, b_read = alias_read<10>;
constexpr sim_io_write sp_write = alias_write<63>, dpl_write = alias_write<59>,
                       dph_write = alias_write<58>, acc_write = alias_write<11>,
                       b_write = alias_write<10>;

uint8_t p2_read(sim_state*, uint32_t) { return uint8_t(ctx.p2_base >> 8); }
void p2_write(sim_state* s, uint32_t, uint8_t v) {
  ctx.p2_base = s->p2_off ? 0x10000 : 0x10000 + uint32_t(v) * 256;
}

uint8_t psw_read(sim_state*, uint32_t) { return psw_value(); }
void psw_write(sim_state*, uint32_t, uint8_t v) {
  store_common(v);
  ctx.f0ud = v & 0x22;
}

uint8_t psw1_read(sim_state*, uint32_t) { return psw1_value(); }
void psw1_write(sim_state*, uint32_t, uint8_t v) { psw1_store(v); }

uint8_t sfr_store_read(sim_state*, uint32_t a) { return ctx.sfr[a & 0x7F]; }
void sfr_store_write(sim_state*, uint32_t a, uint8_t v) { ctx.sfr[a & 0x7F] = v; }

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

}  // namespace

constexpr std::array<special_reg, 96> special_regs = make_special_regs();

uint8_t psw_value() {
  return uint8_t((CY() << 7) | (AC() << 6) | (ctx.f0ud & 0x22) | ctx.bank | (OV() << 2) |
                 sim_parity[ACC()]);
}

uint8_t psw1_value() {
  return uint8_t((CY() << 7) | (AC() << 6) | (N() << 5) | ctx.bank | (OV() << 2) | (Z() << 1));
}

void psw1_store(uint8_t v) {
  store_common(v);
  ctx.z = (v & 0x02) ? 0 : 1;
  set_N(v & 0x20);
}

}  // namespace simcore

using namespace simcore;

int sim_core_init(sim_state* s) {
  std::memset(ctx.sfr, 0, sizeof ctx.sfr);
  for (uint32_t a = 0x400080; a <= 0x4000FF; ++a)
    if (sim_add_io_handler(s, a, sfr_store_read, sfr_store_write) != 0) return -1;
  for (const special_reg& r : special_regs)
    if (sim_add_io_handler(s, r.addr, r.read, r.write) != 0) return -1;
  return 0;
}
