// Slices, run loops and single steps over the execution core.
#include "sim/sim_run.h"

#include "sim/core/core.h"

void sim_run_slice(sim_state* s) {
  if (s->reset_pending) {
    uint32_t pc = s->pc;
    sim_core_reset(s);
    s->pc = pc;
  }
  sim_execute(s);
}

void sim_run_loop(sim_state* s, int (*callback)(), uint32_t slice) {
  while (s->stop == SIM_RUNNING) {
    uint32_t limit = s->limit, counted = s->states;
    s->states = 0;
    s->limit = slice;
    // The last slice shrinks to what the caller's limit leaves: limit 100 with 0 counted turns a
    // slice of 0x10000 into 100. 0xFFFFFFFF means no limit.
    if (limit != 0xFFFFFFFF && limit - counted < slice) s->limit = limit - counted;
    sim_run_slice(s);
    s->limit = limit;
    // The slice counted from 0; the running total must be back before the callback and the limit
    // test.
    s->states += counted;
    if (callback) callback();
    if (s->states > s->limit) break;
  }
}

void sim_step(sim_state* s) {
  uint32_t limit = s->limit;
  s->limit = 0;
  sim_run_slice(s);
  s->limit = limit;
}
