// The execution environment: the one road from the debugger to its target.
// Set-up and tear-down, target memory and registers by debugger address,
// code and data breakpoints, run, step, stop handling, reset, download and
// the trace buffer, plus the emulator services that the simulator answers
// with constant results. Memory operations never fail: missing memory
// reads 0xFF and writes to it are dropped.
#pragma once

#include <cstdint>

// Set-up and tear-down.
void ee_init();
void ee_reinit();
void ee_load_description(int announce);
void ee_exit();
void ee_disconnect();
// The description of the target and its memory map for the 'I' command.
void ee_show_map();
// Fills the non-null out-arguments with the program name ("tarnwin"), the
// product titles and the simulator title; returns the product title.
const char* ee_product_names(const char** program, const char** title, const char** title2,
                             const char** simulator);

// Memory, big-endian.
uint32_t ee_read_long(uint32_t addr);
uint16_t ee_read_word(uint32_t addr);
uint8_t ee_read_byte(uint32_t addr);
void ee_write_long(uint32_t addr, uint32_t value);
void ee_write_word(uint32_t addr, uint16_t value);
void ee_write_byte(uint32_t addr, uint8_t value);
void ee_read_block(uint32_t addr, void* buffer, long n);
void ee_write_block(uint32_t addr, const void* buffer, long n);
void ee_copy_block(uint32_t dest, uint32_t source, long n);

// Registers by the numbers of the register description file.
uint32_t ee_read_register(int n);
int ee_write_register(int n, uint32_t value);
void ee_load_context();
// MCS51 compatibility mode on (1) or off (0).
void ee_set_mcs51(int on);
void ee_show_registers();
int ee_is_binary_mode();

// Breakpoints.
int ee_set_code_break(uint32_t addr);
void ee_clear_code_break(uint32_t addr);
int ee_set_data_break(uint32_t first, uint32_t length, int access);
void ee_clear_data_break(int number);
int ee_data_breaks_supported();

// Run, stop, reset, download. Modes of ee_run: 0 run, 1 single step,
// 2 run to address, 3 background; | 0x10 steps over a breakpoint mark.
// stop flags: 1 code breakpoint, 2 data breakpoint, 4 step done, 8 break.
extern uint16_t ee_stop_flags;
long ee_run(int mode, int state, uint32_t addr, long count);
int ee_single_step(int lift);
int ee_handle_stop(int a, int b);
void ee_user_break(int signal);
int ee_slice_callback();
void ee_reset();
using ee_progress = void (*)(const char* text);
void ee_download(const char* file, ee_progress progress, int a, int b);
void ee_download_hook(uint32_t* addr);

// The trace buffer.
long ee_trace_window_range(int unused, long n, const char** heading);
void ee_trace_rewind();
long ee_trace_read(long n, uint32_t* buffer);

// A procedure call in a command-line expression: always refused.
[[noreturn]] void ee_call_function();

// Emulator services the simulator does not have.
const char* ee_emulator_output();
void ee_emulator_command(const char* line);
int ee_has_transparency();
int ee_background_supported();
int ee_trace_setup_supported();
int ee_trace_setup_dialog(int a, int b);
int ee_trace_kinds();
int ee_tcpip_supported();
int ee_comm_link_used();
void ee_before_run();
void ee_command_done();
void ee_emulator_command_end();
void ee_break_resume_hook();
long ee_trace_raw_dump(void (*callback)(const char*), long n);
void ee_poll_background();
void ee_wait_target();
void ee_stop_background();
int ee_running_background();
