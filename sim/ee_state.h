// The execution environment's module state, shared by its set-up and
// memory side (ee.cc) and its run side (ee_run.cc): the simulator, the
// description and download flags, the MCS51 switch, the trace buffer, the
// data breakpoints and the last data hit. Internal to sim/ee*.cc.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/sim_mem.h"

struct EeDataBreak {
  uint16_t number;
  uint32_t first, last;  // linear, inclusive
  uint16_t access;       // 0 read, 1 write, 2 read/write (others as 2)
};

struct EeState {
  sim_state* sim = nullptr;
  bool initialised = false;  // ee_init has set the target up once
  bool description_loaded = false;
  // Where each cpu_type's description was found, as absolute paths.
  std::map<std::string, std::string> description_paths;
  bool downloaded = false;
  bool mcs51 = false;  // $mcs51 is "ON"
  std::vector<uint32_t> trace;

  // The state counter's wraps, so that long runs count in 64 bits.
  uint32_t states_high = 0;
  uint32_t states_seen = 0;

  std::vector<EeDataBreak> data_breaks;  // list order
  uint16_t data_break_count = 0;         // numbering, never reset

  uint32_t hit_addr = 0;  // last data hit
  uint16_t hit_access = 0;
  uint16_t hit_number = 0;
};
extern EeState vEe;

// The simulator. A program load ends it before reading the file and sets
// it up again afterwards; when the load failed in between, it is set up
// afresh here, so that the debugger keeps its target. Null before ee_init.
sim_state* EeSim();

// The simulator's linear address of a debugger address for the memory
// operations: sfr-space addresses reach 0x400000 + offset (the SFRs and
// the register file), bit spaces keep their offset, every other space its
// offset plus the space's base; 24 bits.
uint32_t EeLinear(uint32_t addr);

// Memory by linear address, with no guard (callers hold it or need none).
void EeReadLinear(uint32_t linear, uint8_t* buffer, uint32_t n);
void EeWriteLinear(uint32_t linear, const uint8_t* buffer, uint32_t n);

// A new trace buffer: the trace window starts again from its begin.
void EeTraceRestart();

// Notes the state counter after a slice or a step: a counter below the
// last one seen has wrapped.
void EeNoteStates();
// The state counter in 64 bits.
uint64_t EeStates64();
