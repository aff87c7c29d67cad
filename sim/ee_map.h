// The simulator's memory map from the memory description: each logical
// space the simulator knows (I251 at linear 0, SFR at 0x400000) is walked
// down to its chips, every chip group gets one stretch of host memory, and
// each mapped range becomes host memory plus a bus mapping. Built once per
// simulator state.
#pragma once

#include <cstdint>

#include "sim/sim_mem.h"

struct EE_CHIP;

using ee_map_printf = void (*)(const char* format, ...);

// 0 done (also when the map was built before), -1 out of memory (after the
// message). Messages (ignored spaces, inexact MAU conversions) go through
// print.
int build_memory_map(sim_state* state, ee_map_printf print);

// The host base of a chip group of `size` bytes, allocated on first use so
// that it starts at `page_offset` within a host page. 0, or -1 when the
// host space is exhausted.
int vq_chip_host(sim_state* state, uint32_t* host_base, const EE_CHIP* chip, uint32_t size,
                 uint32_t page_offset);
