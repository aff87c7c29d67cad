// The execution environment: the one road from the debugger to its target.
// Set-up and tear-down, target memory and registers by debugger address,
// code and data breakpoints, run, step, stop handling, reset, download and
// the trace buffer, plus the emulator services that the simulator answers
// with constant results. Memory operations never fail: missing memory
// reads 0xFF and writes to it are dropped.
#pragma once

#include <cstdint>
#include <string>

// Set-up and tear-down. ee_init builds the simulator with its memory map
// from the description (loaded first when it is not yet); ee_reinit does
// the same afresh for a loaded program, reloading the description.
void ee_init();
void ee_reinit();
void ee_load_description(int announce);
// Makes `cpu` the description for this run (the setting cpu_type). Once the
// target is set up it is loaded at once: a description that does not load
// is the load's user error, and the one before stays.
void ee_select_description(const std::string& cpu);
void ee_exit();
void ee_disconnect();
// The description of the target and its memory map for the 'I' command.
void ee_show_map();

// A break signal during a memory operation is held between these and
// handed to the previous handler afterwards.
void ee_guard_begin();
void ee_guard_end();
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
void ee_show_registers();
// 1 when the core runs in binary mode, 0 in source mode (as its last
// reset found the configuration byte).
int ee_is_binary_mode();
// MCS51 compatibility mode on or off (the $mcs51 switch): 8051 timing, no
// A5-prefixed instructions, downloads into the top 64 KB; then a reset.
void ee_set_mcs51(int on);
int ee_mcs51();

// Breakpoints.
int ee_set_code_break(uint32_t addr);
void ee_clear_code_break(uint32_t addr);
int ee_set_data_break(uint32_t first, uint32_t length, int access);
void ee_clear_data_break(int number);
int ee_data_breaks_supported();

// The simulator's callbacks for bytes that carry breakpoint marks: each
// does the access with the marks lifted, notes the hit and stops the core.
uint8_t ee_read_hit(uint32_t addr, unsigned marks);
void ee_write_hit(uint32_t addr, unsigned marks, uint8_t value);
uint8_t ee_fetch_hit(uint32_t addr, unsigned marks);
// Notes a data hit (access 0 read, 1 write) and the number of the first
// data breakpoint that holds the address with a matching type (0: none).
void ee_note_data_hit(uint32_t addr, int access);
struct EeDataHit {
  uint32_t addr;
  int access;
  int number;
};
EeDataHit ee_last_data_hit();

// Run, stop, reset, download. Modes of ee_run: 0 run, 1 single step,
// 2 run to address, 3 background; | 0x10 steps over a breakpoint mark.
// stop flags: 1 code breakpoint, 2 data breakpoint, 4 step done, 8 break.
extern uint16_t ee_stop_flags;
// Always -1.
long ee_run(int mode, int state, uint32_t addr, long count);
int ee_single_step(int lift);
// Reports why the target stopped, settles breakpoint hits and shows the
// location; 1 after a user break, else 0. Follows every ee_run.
int ee_handle_stop(int a, int b);
void ee_user_break(int signal);
int ee_slice_callback();
void ee_reset();
using ee_progress = void (*)(const char* text);
void ee_download(const char* file, ee_progress progress, int a, int b);
void ee_download_hook(uint32_t* addr);

// What the stop handling needs of the breakpoint layer, the run control
// and the source view, installed by them; a null member keeps its default.
// By default no debugger breakpoint owns a mark, the current hit is kept
// here, and a location is shown as the register dump. A counted
// breakpoint passed (the pending-count hit) updates the view and runs on.
struct EeBreakHit {
  int kind;                // 12: a simulated I/O call
  const char* commands;    // the command list, or null
  const char* expression;  // the data expression of a data breakpoint
};
struct EeStopHooks {
  bool (*code_break_at)(uint32_t pc);             // a breakpoint record at pc
  const EeBreakHit* (*process_hit)(uint32_t pc);  // its hit processing
  const EeBreakHit* (*data_break_owner)(int number);
  const EeBreakHit* pending_count;                // a counted breakpoint passed
  const EeBreakHit* (*current_hit)();
  void (*set_current_hit)(const EeBreakHit* hit);
  // Serves a simulated I/O call: at its breakpoint's hit, and (hit null)
  // after a single step, which lands on the call's entry without meeting
  // the mark there.
  void (*serve_sio)(const EeBreakHit* hit, uint32_t pc);
  void (*resume)(int mode, uint32_t addr, long count);
  void (*set_temp_break)(uint32_t addr);  // internal, count 0, kind 6
  void (*set_location)(uint32_t pc);      // the current location and the pc mark
  void (*show_location)(int flags);
  void (*update_view)();
  void (*drop_one_shots)();  // a stop not at a code breakpoint: count-0 records go
  // True during the debugger's own runs, whose stops at simulated I/O
  // calls show nothing and go on (an assertion run's quiet steps).
  bool (*quiet_run)();
};
void ee_set_stop_hooks(const EeStopHooks& hooks);
const EeStopHooks& ee_stop_hooks();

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
// The trace analyzer (find, store, count, trigger): nothing in the simulator.
void ee_analyzer_start();
void ee_analyzer_stop();
void ee_analyzer_reset();
void ee_analyzer_clear();
void ee_analyzer_find();
void ee_analyzer_store();
void ee_analyzer_prestore();
void ee_analyzer_count();
void ee_analyzer_trigger_pos();
void ee_analyzer_status();
void ee_analyzer_select();
int ee_analyzer_pattern();
int ee_analyzer_range();
void ee_poll_background();
void ee_wait_target();
void ee_stop_background();
int ee_running_background();
