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
  uint32_t addr = linear_pc(ctx.page_base, ctx.off);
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

// The handler of each number; the run loop inlines each behind a label.
template <int Id>
constexpr handler handler_of() {
  if constexpr (Id < kA5) return basepage::pick<Id>();
  else if constexpr (Id < kIllegal) return a5page::at(Id - kA5);
  else return illegal;
}

// The column flag of the opcode byte that dispatched handler Id (its low
// nibble above 5): a handler's number has the low nibble of every byte that
// selects it, kIllegal excepted.
template <int Id>
TARN_HOT int32_t column(uint32_t opcode) {
  return ((Id == kIllegal ? opcode : Id) & 0xF) > 5;
}

// Labels and their table by hex digits: handler 0xHML runs at label LHML.
#define TARN_ADDR(h, m, l) &&L##h##m##l,
#define TARN_ADDR16(h, m)                                                                       \
  TARN_ADDR(h, m, 0) TARN_ADDR(h, m, 1) TARN_ADDR(h, m, 2) TARN_ADDR(h, m, 3) TARN_ADDR(h, m, 4) \
  TARN_ADDR(h, m, 5) TARN_ADDR(h, m, 6) TARN_ADDR(h, m, 7) TARN_ADDR(h, m, 8) TARN_ADDR(h, m, 9) \
  TARN_ADDR(h, m, A) TARN_ADDR(h, m, B) TARN_ADDR(h, m, C) TARN_ADDR(h, m, D) TARN_ADDR(h, m, E) \
  TARN_ADDR(h, m, F)
#define TARN_CASE(h, m, l)                        \
  L##h##m##l:                                     \
  if constexpr (0x##h##m##l == 0xA5) {            \
    goto prefix;                                  \
  } else {                                        \
    adjust += column<0x##h##m##l>(opcode);        \
    handler_of<0x##h##m##l>()(c);                 \
    TARN_NEXT;                                    \
  }
#define TARN_CASE16(h, m)                                                                       \
  TARN_CASE(h, m, 0) TARN_CASE(h, m, 1) TARN_CASE(h, m, 2) TARN_CASE(h, m, 3) TARN_CASE(h, m, 4) \
  TARN_CASE(h, m, 5) TARN_CASE(h, m, 6) TARN_CASE(h, m, 7) TARN_CASE(h, m, 8) TARN_CASE(h, m, 9) \
  TARN_CASE(h, m, A) TARN_CASE(h, m, B) TARN_CASE(h, m, C) TARN_CASE(h, m, D) TARN_CASE(h, m, E) \
  TARN_CASE(h, m, F)
#define TARN_PAGE(X, h)                                                                \
  X(h, 0) X(h, 1) X(h, 2) X(h, 3) X(h, 4) X(h, 5) X(h, 6) X(h, 7) X(h, 8) X(h, 9) X(h, A) \
  X(h, B) X(h, C) X(h, D) X(h, E) X(h, F)

// The run loop, threaded: every handler ends in its own copy of the next
// instruction's dispatch (TARN_NEXT), so each has its own indirect jump.
// PC offset, page and state counter stay in registers; one compare against
// the bound covers the state limit and a stop (the bound is the limit plus
// one, 0 once a stop is set); a counter that passes 32 bits is taken back
// by 2^32 and compared again, as a 32-bit counter wraps.
template <bool Trace>
void run_loop(sim_state* s) {
  static void* const labels[] = {TARN_PAGE(TARN_ADDR16, 0) TARN_PAGE(TARN_ADDR16, 1) &&L200};
  uint32_t* tp = s->trace_pos;
  uint32_t* const tend = s->trace_end;
  int32_t adjust = 0;
  uint64_t states = ctx.states;
  cursor c{ctx.off, 0, ctx.page_base, ctx.attr_page, ctx.data_page};
  uint32_t opcode;  // the byte that selected the handler
  const opdesc* d;
  ctx.bound = ctx.stop == SIM_RUNNING ? uint64_t(s->limit) + 1 : 0;
  if (!ctx.bound) goto out;

// The instruction under the cursor (a byte whose attribute is not zero
// through the slow path, which can stop), decoded and dispatched.
#define TARN_DECODE                  \
  if constexpr (Trace) {             \
    *tp = c.base + uint32_t(c.off);  \
    if (++tp == tend) [[unlikely]] { \
      ++s->trace_wraps;              \
      tp = s->trace_begin;           \
    }                                \
  }                                  \
  ++c.off;                           \
  d = &op.base[opcode];              \
  c.extra = 0;                       \
  states += d->states;               \
  goto* labels[d->id]
#define TARN_NEXT                                        \
  states += c.extra;                                     \
  if (states >= ctx.bound) [[unlikely]] goto limit;      \
  if (c.attr[c.off]) [[unlikely]] goto fetch;            \
  opcode = c.data[c.off];                                \
  TARN_DECODE

fetch:
  if (c.attr[c.off]) {
    opcode = peek8_slow(c);
    if (ctx.stop != SIM_RUNNING) goto out;
  } else {
    opcode = c.data[c.off];
  }
  TARN_DECODE;

prefix:  // 0xA5: the handler is the extended page's; its column flag does not count
  opcode = fetch8(c);
  adjust -= 1 + ((opcode & 0xF) > 5);
  d = &op.a5[opcode];
  states += d->states;
  goto* labels[d->id];

  TARN_PAGE(TARN_CASE16, 0)
  TARN_PAGE(TARN_CASE16, 1)
  TARN_CASE(2, 0, 0)

limit:
  if (ctx.stop == SIM_RUNNING && states >= (uint64_t(1) << 32)) {
    states -= uint64_t(1) << 32;
    if (states < ctx.bound) goto fetch;
  }
out:
  ctx.off = uint32_t(c.off);
  s->other_states += uint32_t(states - ctx.states) + uint32_t(adjust);
  ctx.states = uint32_t(states);
  if constexpr (Trace) s->trace_pos = tp;
}
#undef TARN_NEXT
#undef TARN_DECODE
#undef TARN_PAGE
#undef TARN_CASE16
#undef TARN_CASE
#undef TARN_ADDR16
#undef TARN_ADDR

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
  s->pc = linear_pc(ctx.page_base, ctx.off) & SIM_ADDR_MASK;
}

uint8_t sim_core_reg(int n) { return R(n & 63); }
void sim_core_set_reg(int n, uint8_t value) { R(n & 63) = value; }
