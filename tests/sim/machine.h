// A simulated 80C251 for tests and benchmarks, built with the memory model's
// own calls: data 0x000000-0x00FFFF, external data 0x010000-0x01FFFF and
// code 0xFF0000-0xFFFFFF, each on host memory at the same page offsets.
// A code mark stops a run before the marked instruction.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "sim/core/core.h"
#include "sim/sim_run.h"

namespace simtest {

// The access callbacks perform the access with the marks lifted, as the
// execution environment does; a code mark stops the run.
inline sim_state*& current() {
  static sim_state* state = nullptr;
  return state;
}
template <typename Access>
auto unmarked(uint32_t addr, unsigned marks, Access access) {
  sim_set_marks(current(), addr, addr, 0, 0);
  auto restore = [&] { sim_set_marks(current(), addr, addr, 0, uint8_t(marks)); };
  if constexpr (std::is_void_v<decltype(access())>) {
    access();
    restore();
  } else {
    auto v = access();
    restore();
    return v;
  }
}
inline uint8_t stop_on_fetch(uint32_t addr, unsigned marks) {
  sim_stop_debugger();
  return unmarked(addr, marks, [&] { return sim_read_code_slow(addr); });
}
inline uint8_t read_through(uint32_t addr, unsigned marks) {
  return unmarked(addr, marks, [&] { return sim_read_data_slow(addr); });
}
inline void write_through(uint32_t addr, unsigned marks, uint8_t v) {
  unmarked(addr, marks, [&] { sim_write_data_slow(addr, v); });
}

// A program as one byte vector per instruction, in the binary-mode encoding.
using Code = std::vector<std::vector<uint8_t>>;

// The same instructions in the source-mode arrangement: columns 6..F trade
// the 0xA5 prefix with the base page. `moved` is the number of states the
// source arrangement needs more (one per prefix gained, less one per lost).
inline Code to_source(const Code& code, int& moved) {
  Code out;
  moved = 0;
  for (const std::vector<uint8_t>& i : code) {
    if (i[0] == 0xA5 && i.size() > 1 && (i[1] & 0xF) > 5) {
      out.emplace_back(i.begin() + 1, i.end());
      --moved;
    } else if ((i[0] & 0xF) > 5) {
      out.push_back(i);
      out.back().insert(out.back().begin(), 0xA5);
      ++moved;
    } else {
      out.push_back(i);
    }
  }
  return out;
}

inline std::vector<uint8_t> flat(const Code& code) {
  std::vector<uint8_t> b;
  for (const std::vector<uint8_t>& i : code) b.insert(b.end(), i.begin(), i.end());
  return b;
}

// The configuration bytes at 0xFF0080/0xFF0081: binary mode with P2 paging
// and 2-byte interrupt frames.
constexpr uint8_t kConfigBinary = 0xFE, kConfig1 = 0xEF;

class Machine {
 public:
  // cpu_mode 0 MCS51, 1 MCS251; the configuration bytes are written
  // before the reset unless the program overwrites them.
  explicit Machine(int cpu_mode = 1, uint8_t config0 = kConfigBinary, uint8_t config1 = kConfig1,
                   size_t trace_entries = 0) {
    s = sim_create(read_through, write_through, stop_on_fetch);
    if (!s) throw std::runtime_error("sim_create");
    map(0x000000, 0x00FFFF, 0x000000);
    map(0x010000, 0x01FFFF, 0x010000);
    map(0xFF0000, 0xFFFFFF, 0x020000);
    if (sim_core_init(s) != 0) throw std::runtime_error("sim_core_init");
    sim_set_cpu_mode(s, cpu_mode);
    poke(0xFF0080, {config0, config1});
    if (trace_entries) {
      trace.assign(trace_entries, 0);
      s->trace_begin = s->trace_pos = trace.data();
      s->trace_end = trace.data() + trace.size();
    }
    sim_core_reset(s);
  }
  ~Machine() { sim_destroy(s); }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  void map(uint32_t first, uint32_t last, uint32_t host) {
    if (sim_add_host_memory(s, host, host + (last - first), 0) ||
        sim_map_bus(s, first, last, host))
      throw std::runtime_error("map");
  }
  void poke(uint32_t addr, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> v(bytes);
    sim_write_bytes(s, addr, v.data(), uint32_t(v.size()));
  }
  void poke(uint32_t addr, const std::vector<uint8_t>& v) {
    sim_write_bytes(s, addr, v.data(), uint32_t(v.size()));
  }
  uint8_t peek(uint32_t addr) {
    uint8_t b;
    sim_read_bytes(s, addr, &b, 1);
    return b;
  }
  uint8_t sfr(uint8_t d) { return peek(0x400000u + d); }
  void set_sfr(uint8_t d, uint8_t v) { poke(0x400000u + d, {v}); }
  // Loads code at the reset address (or `at`) and resets.
  void load(const std::vector<uint8_t>& code, uint32_t at = 0xFF0000) {
    poke(at, code);
    sim_core_reset(s);
  }
  void mark_stop(uint32_t addr) { sim_set_marks(s, addr, addr, 0xFF, SIM_MARK_CODE); }
  // Runs until the stop cause is set or the limit passes.
  void run() {
    current() = s;
    s->stop = SIM_RUNNING;
    sim_run_slice(s);
  }
  // Runs up to the marked address (stop cause 3) with a safety limit.
  void run_to(uint32_t addr, uint32_t max_states = 10000000) {
    mark_stop(addr);
    uint32_t limit = s->limit;
    s->limit = s->states + max_states;
    run();
    s->limit = limit;
    sim_set_marks(s, addr, addr, uint8_t(~SIM_MARK_CODE), 0);
  }
  void step() {
    current() = s;
    s->stop = SIM_RUNNING;
    sim_step(s);
  }

  sim_state* s = nullptr;
  std::vector<uint32_t> trace;
};

}  // namespace simtest
