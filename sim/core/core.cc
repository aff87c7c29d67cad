// The run loop with the handlers of both opcode pages, the slow access
// paths, the stop setters and the reset with its table exchanges (CPU mode
// by whole tables, source/binary arrangement by columns 6..F).
#include <utility>

#include "sim/core/a5_page.h"
#include "sim/core/base_page.h"
#include "sim/core/context.h"

namespace simcore {

constinit context ctx{};
tables op{basepage::table, a5page::table, {}, {}};

void load_page(uint32_t addr) {
  addr &= SIM_ADDR_MASK;
  const sim_page& p = ctx.pages[addr >> 11];
  uint32_t off = addr & 0x7FF;
  ctx.page_base = addr & 0xFFF800;
  ctx.attr_page = p.attr;
  ctx.data_page = p.data;
  ctx.off = off;
}

// The PC's attribute byte is not zero: a page end, a mark, no memory.
uint8_t sim_fetch_code() {
  uint32_t addr = linear_pc(ctx.off);
  load_page(addr);
  return ctx.attr_page[ctx.off] ? sim_read_code_slow(addr) : ctx.data_page[ctx.off];
}

namespace {

uint8_t attr_at(uint32_t addr) {
  return ctx.state->bus[(addr >> 11) & (SIM_PAGES - 1)].attr[addr & 0x7FF];
}

constexpr uint8_t kNoMemory = SIM_NOBUS | SIM_NOHOST;

// Table exchanges.
void swap_dispatch_tables(optable& first, optable& second) { std::swap(first, second); }

void swap_source_binary(optable& base, optable& a5) {
  for (int i = 0; i < 256; ++i) {
    if (!base[i].column) continue;
    opdesc& b = base[i];
    opdesc& e = a5[i];
    std::swap(b.id, e.id);
    opdesc old_b = b, old_e = e;
    b.states = uint16_t(old_e.states - 1);
    b.other = uint16_t(old_e.other - 1);
    e.states = uint16_t(old_b.states + 1);
    e.other = uint16_t(old_b.other + 1);
  }
}

// The handler of each number, as one switch; its cases are inlined. False,
// but true for the prefix, whose handler is the extended page's.
template <int Id>
constexpr handler handler_of() {
  if constexpr (Id < kA5) return basepage::pick<Id>();
  else if constexpr (Id < kIllegal) return a5page::at(Id - kA5);
  else return illegal;
}
#define TARN_CASE(n) \
  case n:                   \
    if constexpr (n == 0xA5) \
      return true;          \
    handler_of<n>()(c);     \
    return false;
#define TARN_CASE4(n) TARN_CASE(n) TARN_CASE(n + 1) TARN_CASE(n + 2) TARN_CASE(n + 3)
#define TARN_CASE16(n) TARN_CASE4(n) TARN_CASE4(n + 4) TARN_CASE4(n + 8) TARN_CASE4(n + 12)
#define TARN_CASE64(n) TARN_CASE16(n) TARN_CASE16(n + 16) TARN_CASE16(n + 32) TARN_CASE16(n + 48)
#define TARN_CASE256(n) TARN_CASE64(n) TARN_CASE64(n + 64) TARN_CASE64(n + 128) TARN_CASE64(n + 192)
TARN_HOT bool dispatch(uint16_t id, cursor& c) {
  switch (id) {
    TARN_CASE256(0)
    TARN_CASE256(256)
    TARN_CASE(512)
    default: __builtin_unreachable();  // the tables hold no other number
  }
}
#undef TARN_CASE256
#undef TARN_CASE64
#undef TARN_CASE16
#undef TARN_CASE4
#undef TARN_CASE

// The run loop: PC offset and state counter in registers, one compare
// against the bound for the state limit and a stop (the bound is the limit
// plus one, 0 once a stop is set); a counter that passes 32 bits is taken
// back by 2^32 and compared again, as a 32-bit counter wraps.
template <bool Trace>
void run_loop(sim_state* s) {
  // Only what every instruction needs stays live across the handler call.
  uint32_t* tp = s->trace_pos;
  uint32_t* const tend = s->trace_end;
  int32_t adjust = 0;
  context& c = ctx;
  uint64_t states = c.states;
  uint32_t o = c.off;
  c.bound = c.stop == SIM_RUNNING ? uint64_t(s->limit) + 1 : 0;
  while (c.bound) {
    uint8_t opcode;
    if (c.attr_page[o]) {
      c.off = o;
      opcode = sim_fetch_code();
      o = c.off;
      if (c.stop != SIM_RUNNING) break;
    } else {
      opcode = c.data_page[o];
    }
    if constexpr (Trace) {
      *tp = c.page_base + o;
      if (++tp == tend) {
        ++s->trace_wraps;
        tp = s->trace_begin;
      }
    }
    ++o;
    const opdesc* d = &op.base[opcode];
    adjust += d->column;
    cursor next{o, 0};
    for (;;) {
      states += d->states;
      if (!dispatch(d->id, next)) break;
      d = &op.a5[fetch8(next)];
      --adjust;
    }
    o = next.off;
    states += next.extra;
    if (states >= c.bound) {
      if (c.stop != SIM_RUNNING || states < (uint64_t(1) << 32)) break;
      states -= uint64_t(1) << 32;
      if (states >= c.bound) break;
    }
  }
  c.off = o;
  s->other_states += uint32_t(states - c.states) + uint32_t(adjust);
  c.states = uint32_t(states);
  if constexpr (Trace) s->trace_pos = tp;
}

}  // namespace
}  // namespace simcore

using namespace simcore;

void sim_stop_debugger() {
  if (ctx.running)
    set_stop(SIM_STOPPED);
  else if (ctx.state)
    ctx.state->stop = SIM_STOPPED;
}

void sim_stop_invalid_access(uint32_t addr, uint16_t kind) {
  ctx.fault_addr = addr;
  ctx.fault_kind = kind;
  set_stop(SIM_INVALID);
  if (!ctx.running && ctx.state) {
    ctx.state->fault_addr = addr;
    ctx.state->fault_kind = kind;
    ctx.state->stop = SIM_INVALID;
  }
}

uint8_t sim_read_data_slow(uint32_t addr) {
  sim_state* s = ctx.state;
  if (!s) return 0xFF;  // no state has run yet
  uint8_t a = attr_at(addr);
  if ((a & SIM_MARKS) && s->read_hit) return s->read_hit(addr, a & SIM_MARKS);
  if (!(a & SIM_IO) && (a & kNoMemory)) sim_stop_invalid_access(addr, SIM_ACCESS_READ);
  uint8_t v;
  sim_read_bytes(s, addr, &v, 1);
  return v;
}

void sim_write_data_slow(uint32_t addr, uint8_t value) {
  sim_state* s = ctx.state;
  if (!s) return;
  uint8_t a = attr_at(addr);
  if ((a & SIM_MARKS) && s->write_hit) {
    s->write_hit(addr, a & SIM_MARKS, value);
    return;
  }
  if (!(a & SIM_IO) && (a & kNoMemory)) sim_stop_invalid_access(addr, SIM_ACCESS_WRITE);
  sim_write_bytes(s, addr, &value, 1);
}

uint8_t sim_read_code_slow(uint32_t addr) {
  sim_state* s = ctx.state;
  if (!s) return 0xFF;
  uint8_t a = attr_at(addr);
  if ((a & SIM_MARKS) && s->fetch_hit) return s->fetch_hit(addr, a & SIM_MARKS);
  if (a & (kNoMemory | SIM_IO)) sim_stop_invalid_access(addr, SIM_ACCESS_FETCH);
  uint8_t v;
  sim_read_bytes(s, addr, &v, 1);
  return v;
}

void sim_set_cpu_mode(sim_state* s, int mode) { s->cpu_mode = mode ? 1 : 0; }

void sim_core_reset(sim_state* s) {
  if (!op.built) {
    for (int i = 0; i < 256; ++i) {
      const opdesc& b = op.base[i];
      op.base51[i] = opdesc{b.id, 0, b.other, b.states};
      op.a551[i] = opdesc{kIllegal, 0, 2, 2};
      uint16_t column = (i & 0xF) > 5;
      op.base[i].column = op.a5[i].column = op.base51[i].column = op.a551[i].column = column;
    }
    op.built = 1;
  }
  ctx.state = s;
  uint8_t config[2];
  sim_read_bytes(s, 0xFF0080, config, 2);
  bool mcs251 = s->cpu_mode == 1;
  uint16_t binary = (config[0] & 1) && mcs251 ? 0 : 1;
  s->p2_off = !(config[0] & 2) && mcs251 ? 1 : 0;
  s->int_frame = (config[1] & 0x10) && mcs251 ? 1 : 0;
  if (s->reset_pending) {
    s->table_mode = op.mode;
    s->binary = op.binary;
  }
  if (s->table_mode != s->cpu_mode) {
    swap_dispatch_tables(op.base, op.base51);
    swap_dispatch_tables(op.a5, op.a551);
  }
  if (s->binary != binary) {
    swap_source_binary(op.base, op.a5);
    swap_source_binary(op.base51, op.a551);
  }
  s->reset_pending = 0;
  s->table_mode = op.mode = s->cpu_mode;
  s->binary = op.binary = binary;
  s->pc = 0xFF0000;
  s->stop = SIM_RUNNING;
  for (const special_reg& r : special_regs)
    if (r.has_reset) sim_write_bytes(s, r.addr, &r.reset, 1);
}

void sim_execute(sim_state* s) {
  ctx.state = s;
  ctx.fault_addr = s->fault_addr;
  ctx.fault_kind = s->fault_kind;
  ctx.stop = s->stop;
  ctx.pages = s->bus;
  ctx.states = s->states;
  ctx.int_frame = s->int_frame;
  ctx.timing251 = s->table_mode == 1 ? 3 : 0;
  ctx.running = true;
  io_refresh(s);
  s->pc &= SIM_ADDR_MASK;
  load_page(s->pc);
  bool trace = s->trace_loop && s->trace_pos && s->trace_begin && s->trace_begin < s->trace_end &&
               s->trace_pos >= s->trace_begin && s->trace_pos < s->trace_end;
  if (trace)
    run_loop<true>(s);
  else
    run_loop<false>(s);
  ctx.running = false;
  s->fault_addr = ctx.fault_addr;
  s->fault_kind = ctx.fault_kind;
  s->stop = ctx.stop;
  s->states = ctx.states;
  s->pc = linear_pc(ctx.off) & SIM_ADDR_MASK;
}

uint8_t sim_core_reg(int n) { return R(n & 63); }
void sim_core_set_reg(int n, uint8_t value) { R(n & 63) = value; }
