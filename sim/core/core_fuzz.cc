// Arbitrary code in every CPU mode and arrangement: the core must never
// reach outside its tables or memory, whatever the bytes and registers.
// Input: a mode byte, 64 register bytes, then code at the reset address.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/sim/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 65) return 0;
  static simtest::Machine* m = nullptr;
  uint8_t mode = data[0];
  delete m;
  m = new simtest::Machine(mode & 1, uint8_t(mode | 0xFC) ^ ((mode >> 1) & 1),
                           uint8_t(mode & 0x10 ? 0xFF : 0xEF), 16);
  std::vector<uint8_t> code(data + 65, data + size);
  m->load(code);
  for (int r = 0; r < 64; ++r) sim_core_set_reg(r, data[1 + r]);
  m->s->limit = 20000;
  simtest::current() = m->s;
  for (int i = 0; i < 8 && m->s->states <= m->s->limit; ++i) {
    m->s->stop = SIM_RUNNING;  // go on past illegal opcodes and invalid accesses
    sim_run_slice(m->s);
    m->s->pc = (m->s->pc + 1) & 0xFFFFFF;
  }
  return 0;
}
