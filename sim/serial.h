// The serial-channel layer through which a debugger would reach an
// emulator. With the simulator as the target no channel is opened; what the
// debugger uses is its clock (time values for time-outs), the port names
// and baud rates that the communication set-up offers, and the hook that
// runs after a program's symbols are loaded.
#pragma once

#include <cstdint>

struct emio_time {
  uint32_t seconds;       // the host clock in whole seconds
  uint16_t milliseconds;  // 0-999 within that second
};

// Reads the host clock. 0.
int emio_time_now(emio_time* t);
// 1 when the clock has passed t (an equal time has not), 0 when not, -1
// when the clock cannot be read.
int emio_time_passed(const emio_time* t);

// The port names "COM1:".."COM4:" and the baud rates 50..256000, one per
// call; a non-zero restart begins again. Null and 0 at the end.
const char* emio_next_port(int restart);
uint32_t emio_next_baud(int restart);
// After the filling pass of a program load: nothing to do.
void emio_after_load(int a, int b);
