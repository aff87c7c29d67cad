// The simulator's memory: a 24-bit linear space in 2 KB pages where every
// byte has an attribute byte beside its data byte. Plain bytes (attribute 0)
// are reached by the core through page pointers; everything else (no memory,
// I/O handlers, breakpoint marks, re-translation) goes through the calls
// here. The state record also carries the core's run state. Nothing here
// throws: allocation failures give null or -1.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct sim_state;

// Attribute bits of a simulated byte.
constexpr uint8_t SIM_NOBUS = 0x80;    // no memory on the bus: reads 0xFF, writes dropped
constexpr uint8_t SIM_RETRANS = 0x40;  // the page's data pointer does not hold this byte
constexpr uint8_t SIM_IO = 0x20;       // an I/O handler serves this byte
constexpr uint8_t SIM_NOHOST = 0x10;   // no host memory (chip) behind the byte
constexpr uint8_t SIM_MARKS = 0x0F;    // breakpoint marks
constexpr uint8_t SIM_MARK_CODE = 1, SIM_MARK_READ = 2, SIM_MARK_WRITE = 4;

constexpr int SIM_PAGE_SIZE = 2048;
constexpr int SIM_PAGES = 8192;
constexpr uint32_t SIM_ADDR_MASK = 0xFFFFFF;

// Stop causes.
constexpr uint16_t SIM_RUNNING = 0, SIM_ILLEGAL = 1, SIM_INVALID = 2, SIM_STOPPED = 3;
// Invalid-access kinds.
constexpr uint16_t SIM_ACCESS_READ = 0, SIM_ACCESS_WRITE = 1, SIM_ACCESS_FETCH = 2;

// Callbacks for bytes that carry breakpoint marks (linear address, marks).
using sim_read_hook = uint8_t (*)(uint32_t addr, unsigned marks);
using sim_write_hook = void (*)(uint32_t addr, unsigned marks, uint8_t value);
// Handlers of memory-mapped I/O bytes.
using sim_io_read = uint8_t (*)(sim_state* state, uint32_t addr);
using sim_io_write = void (*)(sim_state* state, uint32_t addr, uint8_t value);

// One page-table entry: the page's attribute bytes (2048 and a non-zero
// sentinel) and its data bytes. Entries without data point at a shared
// page of 0xFF bytes, never at null, so pointer arithmetic stays defined.
struct sim_page {
  uint8_t* attr;
  uint8_t* data;
};

struct sim_bus_mapping {
  uint32_t first, last;  // linear bus range, inclusive
  uint32_t host;         // host address of `first`
};

struct sim_io_entry {
  uint32_t addr;
  sim_io_read read;
  sim_io_write write;
};

struct sim_state {
  uint16_t stop = SIM_RUNNING;
  uint32_t pc = 0;
  uint32_t states = 0;
  uint32_t limit = 0xFFFFFFFF;  // all ones: no limit
  uint32_t other_states = 0;    // states of the other instruction arrangement
  uint32_t* trace_begin = nullptr;
  uint32_t* trace_pos = nullptr;  // null: tracing off
  uint32_t* trace_end = nullptr;
  uint32_t trace_wraps = 0;
  uint32_t fault_addr = 0;
  uint16_t fault_kind = 0;

  uint16_t table_mode = 0;     // CPU mode of the table arrangement this state last saw
  uint16_t cpu_mode = 1;       // requested: 0 MCS51, 1 MCS251
  uint16_t trace_loop = 1;     // non-zero: run the loop that records trace entries
  uint16_t binary = 1;         // 1 binary arrangement, 0 source
  uint16_t int_frame = 0;      // 1: interrupts and TRAP push PSW1 and the region byte
  uint16_t p2_off = 0;         // 1: MOVX @Ri ignores P2
  uint16_t reset_pending = 1;  // the core is reset before the next slice

  sim_read_hook read_hit = nullptr;
  sim_write_hook write_hit = nullptr;
  sim_read_hook fetch_hit = nullptr;

  sim_page* bus = nullptr;   // SIM_PAGES entries
  sim_page* host = nullptr;  // SIM_PAGES entries

  // Owned storage behind the page tables.
  std::vector<std::unique_ptr<uint8_t[]>> attr_pages;
  std::vector<std::unique_ptr<uint8_t[]>> data_pages;
  std::unique_ptr<sim_page[]> tables;
  std::vector<sim_bus_mapping> mappings;  // oldest first; lookups go newest first
  std::vector<sim_io_entry> io[256];      // bucket = address mod 256
  uint32_t io_changes = 0;                // changes with every registration, for callers that cache handlers

  // Kept for the memory map built from the description.
  void (*cleanup)(sim_state*) = nullptr;
  void* chips = nullptr;
  uint32_t host_break = 0;
};

// A new state with every page unmapped, or null when memory runs out or the
// host cannot hold the core's register file (big-endian host).
sim_state* sim_create(sim_read_hook read, sim_write_hook write, sim_read_hook fetch);
void sim_destroy(sim_state* state);

// Attribute and data pointer of one byte; data is null for an I/O byte and
// for an address that no mapping holds.
struct sim_translation {
  uint8_t* attr;
  uint8_t* data;
};
sim_translation sim_translate(sim_state* state, uint32_t addr);

// n bytes through the attribute bytes: I/O bytes call their handlers,
// bytes without memory read 0xFF and are not written.
void sim_read_bytes(sim_state* state, uint32_t addr, uint8_t* buffer, uint32_t n);
void sim_write_bytes(sim_state* state, uint32_t addr, const uint8_t* buffer, uint32_t n);

// Breakpoint marks of one byte (0 where there is no memory).
unsigned sim_test_marks(sim_state* state, uint32_t addr);
// For every byte first..last (inclusive, wrapping at 16 MB): marks =
// (marks & and_mask) | or_value. Bytes without memory and without I/O are
// skipped.
void sim_set_marks(sim_state* state, uint32_t first, uint32_t last, uint8_t and_mask,
                   uint8_t or_value);

// Registers the handlers for one address; a second registration replaces
// the first. 0, or -1 when out of memory.
int sim_add_io_handler(sim_state* state, uint32_t addr, sim_io_read read, sim_io_write write);

// Host memory first..last (host addresses, inclusive): pages of 0xFF bytes
// whose attributes mark the range as present. The read-only bit is kept by
// the caller's description; the attribute byte has no place for it.
// 0, or -1 when out of memory.
int sim_add_host_memory(sim_state* state, uint32_t first, uint32_t last, int read_only);
// Maps bus addresses first..last onto host memory from `host` on.
// 0, or -1 when out of memory.
int sim_map_bus(sim_state* state, uint32_t first, uint32_t last, uint32_t host);

// Prints the host memory runs, the bus mappings and the re-translated bytes.
void sim_dump_map(sim_state* state, const std::function<void(const char*)>& print);

// The one-time tables: the byte and mask of each bit address (below 128
// in the bit area from 0x20, from 128 in the SFR byte n & 0xF8), and the
// parity (1 when odd) of each byte.
struct sim_bit_addr {
  uint32_t byte;
  uint8_t mask;
};

namespace sim_tables {
constexpr sim_bit_addr bit_entry(int n) {
  return sim_bit_addr{n < 128 ? uint32_t(0x20 + n / 8) : uint32_t(0x400000 + (n & 0xF8)),
                      uint8_t(1 << (n & 7))};
}
constexpr std::array<sim_bit_addr, 256> make_bit_table() {
  std::array<sim_bit_addr, 256> t{};
  for (int n = 0; n < 256; ++n) t[n] = bit_entry(n);
  return t;
}
constexpr std::array<uint8_t, 256> make_parity() {
  std::array<uint8_t, 256> t{};
  for (int v = 0; v < 256; ++v)
    for (int b = v; b; b >>= 1) t[v] ^= b & 1;
  return t;
}
}  // namespace sim_tables

inline constexpr std::array<sim_bit_addr, 256> sim_bit_table = sim_tables::make_bit_table();
inline constexpr std::array<uint8_t, 256> sim_parity = sim_tables::make_parity();
