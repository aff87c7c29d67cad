// Running the core in slices: a slice resets the core first when a reset is
// pending, a run loop hands control back to a callback between slices so
// that events are processed, and a step executes one instruction.
#pragma once

#include <cstdint>

#include "sim/sim_mem.h"

// One slice: the pending reset (keeping the PC), then the core's run loop.
void sim_run_slice(sim_state* state);

// Slices of at most `slice` states until the stop cause is set or the
// state counter passes the limit; `callback` runs after every slice.
void sim_run_loop(sim_state* state, int (*callback)(), uint32_t slice);

// Exactly one instruction (a slice with state limit 0); the limit is kept.
void sim_step(sim_state* state);
