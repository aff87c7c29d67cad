// The 80C251/8051 execution core as the rest of the simulator sees it:
// initialisation and reset of the CPU, the run loop, the stop setters and the
// slow access paths that the execution environment's breakpoint callbacks
// use. The CPU registers live in one core context and survive from run to
// run; the simulator state (sim_mem.h) carries the run state.
#pragma once

#include <cstdint>

#include "sim/sim_mem.h"

// Clears the SFR store and registers the SFR store and the special-register
// handlers with the memory model. 0, or -1 when out of memory.
int sim_core_init(sim_state* state);

// Resets the CPU from the configuration bytes at 0xFF0080 and 0xFF0081:
// table arrangement, registers with reset values, PC 0xFF0000, stop cause 0.
void sim_core_reset(sim_state* state);

// Requested CPU mode (0 MCS51, 1 MCS251), in force from the next reset.
void sim_set_cpu_mode(sim_state* state, int mode);

// Runs until the stop cause is set or the state counter passes the limit.
void sim_execute(sim_state* state);

// Stop setters: cause 3 (stopped by the debugger), cause 2 with the address
// and kind of an invalid access. The current instruction completes.
void sim_stop_debugger();
void sim_stop_invalid_access(uint32_t addr, uint16_t kind);

// Slow paths for bytes whose attribute is not zero: marks go to the state's
// callbacks, missing memory records an invalid access, and the access is
// done through the memory model. Valid during and after a run.
uint8_t sim_read_data_slow(uint32_t addr);
void sim_write_data_slow(uint32_t addr, uint8_t value);
uint8_t sim_read_code_slow(uint32_t addr);

// Register-file view for the execution environment and tests: byte Rn
// (0..63) of the current bank and register file.
uint8_t sim_core_reg(int n);
void sim_core_set_reg(int n, uint8_t value);
