// The execution environment while no simulator is built in: set-up
// succeeds with no target behind it, memory behaves as missing memory
// (reads 0xFF, writes dropped), and every operation that would make a
// target act is refused with "No execution environment". The simulator's
// own environment replaces this file.
#include <cstring>

#include "kernel/error.h"
#include "kernel/output.h"
#include "sim/ee.h"

// Gives constant answers to the debugger's calls, so that it can start and be used without a
// target. Queries return a fixed value, requests with nothing to act on are dropped, and those
// that need a real target end in NoTarget, which raises an error and does not return. No state is
// kept between calls: ee_stop_flags stays 0 as far as these functions go.
uint16_t ee_stop_flags = 0;

namespace {
[[noreturn]] void NoTarget() { ReportError("No execution environment"); }
}  // namespace

void ee_init() {}
// Nothing to set up again for a new program.
void ee_reinit() {}
void ee_load_description(int) { NoTarget(); }
void ee_exit() {}
void ee_disconnect() {}
void ee_show_map() { MsgPrintf("none\n"); }

// Each out-argument may be null. The strings are literals, so the pointers stay valid for the
// whole program run.
const char* ee_product_names(const char** program, const char** title, const char** title2,
                             const char** simulator) {
  static const char* kTitle = "Pervane MCS251";
  if (program) *program = "tarnwin";
  if (title) *title = kTitle;
  if (title2) *title2 = kTitle;
  if (simulator) *simulator = "Pervane MCS251 Simulator";
  return kTitle;
}

// The long, word and byte reads agree with each other: each byte of a wider value is the 0xFF that
// a single read gives.
uint32_t ee_read_long(uint32_t) { return 0xFFFFFFFFu; }
uint16_t ee_read_word(uint32_t) { return 0xFFFF; }
uint8_t ee_read_byte(uint32_t) { return 0xFF; }
void ee_write_long(uint32_t, uint32_t) {}
void ee_write_word(uint32_t, uint16_t) {}
void ee_write_byte(uint32_t, uint8_t) {}
void ee_read_block(uint32_t, void* buffer, long n) {
  // The test keeps a negative n from turning into a huge size_t; for n of 0 or less the buffer
  // stays untouched.
  if (n > 0) std::memset(buffer, 0xFF, static_cast<size_t>(n));
}
void ee_write_block(uint32_t, const void*, long) {}
void ee_copy_block(uint32_t, uint32_t, long) {}

// Every index counts as unknown. The caller gets a message and 0, not an error, so a command that
// reads registers carries on.
uint32_t ee_read_register(int n) {
  MsgPrintf("Unknown register accessed (index=%d).\n", n);
  return 0;
}
int ee_write_register(int n, uint32_t) {
  MsgPrintf("Unknown register accessed (index=%d).\n", n);
  return 0;
}
void ee_load_context() {}
void ee_set_mcs51(int) {}
void ee_show_registers() { NoTarget(); }
int ee_is_binary_mode() { return 1; }

int ee_set_code_break(uint32_t) { return 0; }
void ee_clear_code_break(uint32_t) {}
int ee_set_data_break(uint32_t, uint32_t, int) { return 0; }
// ee_set_data_break records nothing, so any number passed here is one that doesn't exist.
void ee_clear_data_break(int number) { MsgPrintf("Data breakpoint %d doesn't exist.\n", number); }
int ee_data_breaks_supported() { return 0; }

long ee_run(int, int, uint32_t, long) { NoTarget(); }
int ee_single_step(int) { NoTarget(); }
// ee_run leaves through an error, so there is no stop to report; 0 means no user break.
int ee_handle_stop(int, int) { return 0; }
void ee_user_break(int) {}
int ee_slice_callback() { return 0; }
void ee_reset() { NoTarget(); }
void ee_download(const char*, ee_progress, int, int) { NoTarget(); }
void ee_download_hook(uint32_t*) {}

long ee_trace_window_range(int, long, const char** heading) {
  if (heading) *heading = "--- Trace buffer empty ---\n";
  return 0;
}
void ee_trace_rewind() {}
long ee_trace_read(long, uint32_t*) { return 0; }

void ee_call_function() { ReportError("Command line procedure call not supported."); }

const char* ee_emulator_output() { return ""; }
void ee_emulator_command(const char*) {}
int ee_has_transparency() { return 0; }
int ee_background_supported() { return 0; }
int ee_trace_setup_supported() { return 0; }
int ee_trace_setup_dialog(int, int) { return 0; }
int ee_trace_kinds() { return 6; }
int ee_tcpip_supported() { return 0; }
int ee_comm_link_used() { return 0; }
void ee_before_run() {}
void ee_command_done() {}
void ee_emulator_command_end() {}
void ee_break_resume_hook() {}
// Hands n back without calling the callback.
long ee_trace_raw_dump(void (*)(const char*), long n) { return n; }
void ee_poll_background() {}
void ee_wait_target() {}
void ee_stop_background() {}
int ee_running_background() { return 0; }
