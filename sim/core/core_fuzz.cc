// Arbitrary code in every CPU mode and arrangement: the core must never
// reach outside its tables or memory, whatever the bytes and registers.
// Input: a mode byte, 64 register bytes, then code at the reset address.
// One machine serves every input (building its memory map costs far more
// than a run); its memory, SFRs and register banks are cleared before each.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/sim/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 65) return 0;
  static simtest::Machine* m = new simtest::Machine(1, simtest::kConfigBinary, simtest::kConfig1, 16);
  sim_state* s = m->s;
  for (auto& page : s->data_pages) std::memset(page.get(), 0xFF, SIM_PAGE_SIZE);
  static const std::vector<uint8_t> zeros(128, 0);
  m->poke(0x400080, zeros);  // SFR store and special registers
  sim_write_bytes(s, 0x000000, zeros.data(), 32);  // all four register banks
  s->states = s->other_states = 0;
  s->fault_addr = s->fault_kind = 0;
  s->trace_pos = s->trace_begin;
  s->trace_wraps = 0;

  uint8_t mode = data[0];
  sim_set_cpu_mode(s, mode & 1);
  m->poke(0xFF0080, {uint8_t(uint8_t(mode | 0xFC) ^ ((mode >> 1) & 1)),
                     uint8_t(mode & 0x10 ? 0xFF : 0xEF)});
  m->load(std::vector<uint8_t>(data + 65, data + size));
  for (int r = 0; r < 64; ++r) sim_core_set_reg(r, data[1 + r]);
  s->limit = 20000;
  simtest::current() = s;
  for (int i = 0; i < 8 && s->states <= s->limit; ++i) {
    s->stop = SIM_RUNNING;  // go on past illegal opcodes and invalid accesses
    sim_run_slice(s);
    s->pc = (s->pc + 1) & 0xFFFFFF;
  }
  return 0;
}
