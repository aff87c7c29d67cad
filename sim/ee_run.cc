// The execution environment on the simulator, run side: starting the
// simulator for a run, a single step or a run to an address, turning the
// way a run ended into the debugger's stop report, resetting the target,
// downloading an image into simulated memory and serving the trace buffer.
#include <algorithm>
#include <cstdio>

#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/lexer.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "program/process.h"
#include "sim/core/core.h"
#include "sim/ee.h"
#include "sim/ee_state.h"
#include "sim/image.h"
#include "sim/regs.h"
#include "sim/serial.h"
#include "sim/sim_run.h"
#include "sim/target_addr.h"
#include "ui/ui.h"

namespace {

// Runs the simulated core and afterwards explains why it stopped. ee_run clears ee_stop_flags,
// steps once and, if nothing stopped the core, enters sim_run_loop. ee_handle_stop then reads the
// flags, the hit noted in vEe and the simulator's stop state, and either reports the stop or
// resumes through the hooks and looks again; it also puts back the break handler that ee_run
// replaced. Downloads go through ee_write_block in gathered runs, and the trace window remembers
// its position from one request to the next.
constexpr uint32_t kSlice = 0x10000;
// Added to download addresses in MCS51 mode: a byte at 0x0100 goes to 0xFF0100.
constexpr uint32_t kMcs51Bias = 0xFF0000;
constexpr long kRunBuffer = 1024;

SigHandler saved_handler = nullptr;
int user_break = 0;

// Where the trace window stood at its previous request.
uint32_t* window_pos = nullptr;
uint32_t window_wraps = 0;
// Set by ee_trace_rewind and used up by the next ee_trace_window_range.
bool rewind_trace = false;

// A run to an address without a breakpoint layer: the mark set for it.
bool temp_break_set = false;
uint32_t temp_break = 0;
// The address that the current run to an address goes to, all ones for
// other runs.
uint32_t run_target = 0xFFFFFFFF;

// The defaults of the stop hooks.
const EeBreakHit kPendingCount{0, nullptr, nullptr};
const EeBreakHit* current_hit = nullptr;
const EeBreakHit* DefaultCurrentHit() { return current_hit; }
void DefaultSetCurrentHit(const EeBreakHit* hit) { current_hit = hit; }
void DefaultSetLocation(uint32_t) {}
void DefaultShowLocation(int) { ee_show_registers(); }
void DefaultUpdateView() {}

// The entries follow the member order of EeStopHooks. Those left null are optional and are tested
// before each use.
const EeStopHooks kDefaultHooks{nullptr, nullptr, nullptr, &kPendingCount, DefaultCurrentHit,
                                DefaultSetCurrentHit, nullptr, nullptr, nullptr, DefaultSetLocation,
                                DefaultShowLocation, DefaultUpdateView, nullptr, nullptr};
EeStopHooks hooks = kDefaultHooks;

// Gathers the addresses that a download could not place in memory, so that
// each stretch is reported once.
struct MissingRun {
  bool open = false;
  // Both ends are inclusive, and 64 bits wide because a download address plus the bias can pass 32
  // bits.
  uint64_t first = 0, last = 0;

  void Flush() {
    if (!open) return;
    MsgPrintf("Warning: no memory at 0x%06llx..0x%06llx, %llu bytes not loaded\n",
              (unsigned long long)first, (unsigned long long)last,
              (unsigned long long)(last - first + 1));
    open = false;
  }
  // Adding 0x100, 0x101 and then 0x200 reports 0x100..0x101 as 2 bytes and opens a new stretch at
  // 0x200. The last stretch stays open until the caller flushes it.
  void Add(uint64_t addr) {
    if (open && addr == last + 1) {
      last = addr;
      return;
    }
    Flush();
    open = true;
    first = last = addr;
  }
};

bool HasMemory(uint32_t linear) {
  if (!vEe.sim) return false;
  uint8_t a = *sim_translate(vEe.sim, linear).attr;
  // I/O addresses count as present even with no bus mapping or host page behind them.
  return (a & SIM_IO) || !(a & (SIM_NOBUS | SIM_NOHOST));
}

// Writes one gathered run at its linear address; nothing wraps past 24 bits.
void WriteRun(uint64_t addr, const uint8_t* data, long n, MissingRun& missing) {
  // For 0x20 bytes at 0xFFFFF0 the first 0x10 fit; the rest are not written but noted as missing
  // from 0x1000000 on.
  long fits = addr > SIM_ADDR_MASK ? 0 : long(std::min<uint64_t>(uint64_t(n), SIM_ADDR_MASK + 1 - addr));
  if (fits > 0) ee_write_block(uint32_t(addr), data, fits);
  for (long i = 0; i < n; ++i)
    if (i >= fits || !HasMemory(uint32_t(addr + uint64_t(i)))) missing.Add(addr + uint64_t(i));
}

// Counted in trace entries, not bytes; 0 without a simulator or a buffer.
long Capacity() {
  const sim_state* s = vEe.sim;
  return s && s->trace_begin ? long(s->trace_end - s->trace_begin) : 0;
}

}  // namespace

void ee_set_stop_hooks(const EeStopHooks& h) {
  const EeStopHooks& d = kDefaultHooks;
  // The six members filled in below are called without a null test, so each must hold something
  // after this.
  hooks = h;
  if (!hooks.pending_count) hooks.pending_count = d.pending_count;
  if (!hooks.current_hit) hooks.current_hit = d.current_hit;
  if (!hooks.set_current_hit) hooks.set_current_hit = d.set_current_hit;
  if (!hooks.set_location) hooks.set_location = d.set_location;
  if (!hooks.show_location) hooks.show_location = d.show_location;
  if (!hooks.update_view) hooks.update_view = d.update_view;
}

const EeStopHooks& ee_stop_hooks() { return hooks; }

EeDataHit ee_last_data_hit() { return EeDataHit{vEe.hit_addr, vEe.hit_access, vEe.hit_number}; }

long ee_run(int mode, int, uint32_t addr, long) {
  ee_stop_flags = 0;
  user_break = 0;
  SigHandler previous = SetSigHandler(kSigInt, ee_user_break);
  // If ee_user_break is still installed from an earlier run, saving it would lose the debugger's
  // own handler, and ee_handle_stop could no longer restore it.
  if (previous != ee_user_break) saved_handler = previous;
  if (!EeSim()) return -1;
  int lift = mode & 0x10;
  run_target = (mode & ~0x10) == 2 ? addr : 0xFFFFFFFF;
  switch (mode & ~0x10) {
    case 1:
      // A step that met a breakpoint or a fault returns 0 and does not get the step-done flag, so
      // ee_handle_stop reports the real cause.
      if (ee_single_step(lift) == 1) ee_stop_flags |= 4;
      return -1;
    case 2:
      if (hooks.set_temp_break) {
        hooks.set_temp_break(addr);
      } else {
        temp_break = addr;
        temp_break_set = true;
        ee_set_code_break(addr);
      }
      break;
    case 3:
      FatalError("Background mode not available");
    case 0:
      break;
    default:
      return -1;
  }
  // The first instruction always goes through ee_single_step, because lifted marks may be off for
  // that one instruction only; the loop then runs with all marks in place.
  if (ee_single_step(lift) == 1) {
    vEe.sim->stop = SIM_RUNNING;
    sim_run_loop(vEe.sim, ee_slice_callback, kSlice);
    EeNoteStates();
  }
  return -1;
}

// Executes one instruction; returns 1 if the core could go on. With lift, the marks at the current
// pc are taken off first, or the instruction would hit its own breakpoint again and not move. They
// go back at the saved pc, since the step has changed s->pc.
int ee_single_step(int lift) {
  sim_state* s = vEe.sim;
  if (!s) return 0;
  uint32_t pc = s->pc & SIM_ADDR_MASK;
  unsigned marks = lift ? sim_test_marks(s, pc) : 0;
  if (marks) sim_set_marks(s, pc, pc, 0, 0);
  s->stop = SIM_RUNNING;
  sim_step(s);
  EeNoteStates();
  if (marks) sim_set_marks(s, pc, pc, 0, uint8_t(marks));
  if (s->stop != SIM_RUNNING) return 0;
  // Past the limit this is 0 although stop still says running; ee_handle_stop recognises that case
  // by the same comparison.
  return s->states <= s->limit ? 1 : 0;
}

// Installs itself again first, as C lets a system reset a handler once its signal arrives. The
// flag steers the stop handling, user_break becomes the result of ee_handle_stop, and setting stop
// is what ends the simulator's loop.
void ee_user_break(int) {
  SetSigHandler(kSigInt, ee_user_break);
  ee_stop_flags |= 8;
  user_break = 1;
  if (vEe.sim) vEe.sim->stop = SIM_STOPPED;
  sim_stop_debugger();
}

// Passed to sim_run_loop with kSlice, so that the state count and the user interface keep up
// during a long run. The result of PumpEvents goes back to the loop.
int ee_slice_callback() {
  EeNoteStates();
  return PumpEvents();
}

// r decides what is shown at the end: 1 shows the location and plays the sound, 0 only updates the
// view, -1 does neither. The flags are tested in the order code breakpoint, data breakpoint, step
// done, and only then the simulator's own stop reason. The loop turns again only after a resumed
// run.
int ee_handle_stop(int, int) {
  SetQuiet(false);
  int r = 1;
  for (;;) {
    r = 1;
    if (!(ee_stop_flags & 1) && hooks.drop_one_shots) hooks.drop_one_shots();
    // Must come before the pc is read, which is taken from the process and not from the core.
    ee_load_context();
    uint32_t pc = CurProcess()->pc;
    // The mark of a run to an address goes at the first stop, wherever
    // the run stopped.
    if (temp_break_set) {
      temp_break_set = false;
      ee_clear_code_break(temp_break);
      // The run's own end: run control shows the location.
      if ((ee_stop_flags & 1) && pc == temp_break) {
        hooks.set_current_hit(nullptr);
        r = -1;
        break;
      }
    }
    if (ee_stop_flags & 1) {
      if (!hooks.code_break_at || !hooks.code_break_at(pc)) {
        MsgPrintf("Encountered code breakpoint set directly in execution environment at %s\n", SzFAddr(pc));
        break;
      }
      const EeBreakHit* hit = hooks.process_hit ? hooks.process_hit(pc) : nullptr;
      if (!hit || hit->kind == 8) {
        r = -1;
        break;
      }
      // The pending hit is known by its address, not its contents, so process_hit has to return
      // the very object that the hooks name.
      if (hit == hooks.pending_count) {
        // A counted breakpoint passed: its list is not run, and nothing of
        // the command line is taken.
        hooks.set_location(pc);
        hooks.update_view();
        if (ee_stop_flags & 8) break;
      } else {
        bool resume = false;
        if (hit->kind == 12) {
          hooks.set_location(pc);
          if (hooks.serve_sio) hooks.serve_sio(hit, pc);
          // A run to the call's entry has reached its end there.
          if (pc == run_target) {
            hooks.set_current_hit(nullptr);
            r = -1;
            break;
          }
          bool quiet = hooks.quiet_run && hooks.quiet_run();
          // Once the call is served the run goes on by itself, unless the user broke in or a
          // repeated step is under way; a quiet run goes on even during such steps.
          resume = !(ee_stop_flags & 8) &&
                   (quiet || (vRepeatState != kRepeatStep && vRepeatState != kRepeatStepInstr));
        }
        if (hit->commands && !(ee_stop_flags & 8)) {
          SetLexCursor(hit->commands);
          // A command list that starts with Q keeps the stop quiet: the view is updated, with no
          // location display or sound.
          if (hit->commands[0] == 'Q') r = 0;
        }
        if (!resume) break;
      }
      if (!hooks.resume) break;
      ee_stop_flags = 0;
      // The run goes on to where it was going.
      uint32_t target = run_target;
      // 16 is mode 0 with the lift bit, which gets the core off the mark it stands on. A plain run
      // through ee_run sets run_target to all ones, hence the copy.
      hooks.resume(16, 0xFFFFFFFF, 0);
      run_target = target;
      continue;
    }
    if (ee_stop_flags & 2) {
      const EeBreakHit* owner = hooks.data_break_owner ? hooks.data_break_owner(vEe.hit_number) : nullptr;
      if (!owner) {
        MsgPrintf("Encountered data breakpoint set directly in execution environment at %s\n", SzFAddr(pc));
        MsgPrintf("Referenced address: (%s) %s\n", vEe.hit_access == 1 ? "write" : "read",
                  SzFAddr(vEe.hit_addr));
        break;
      }
      hooks.set_current_hit(owner);
      if (owner->commands && !(ee_stop_flags & 8)) {
        SetLexCursor(owner->commands);
        if (owner->commands[0] == 'Q') r = 0;
      }
      // Left out for a list that starts with Q, which set r to 0.
      if (r > 0)
        MsgPrintf("%s data breakpoint referenced address %s: %s\n", vEe.hit_access == 1 ? "Write" : "Read",
                  SzFAddr(vEe.hit_addr), owner->expression ? owner->expression : "");
      break;
    }
    if (ee_stop_flags & 4) {
      hooks.set_current_hit(nullptr);
      if (hooks.serve_sio) hooks.serve_sio(nullptr, pc);
      r = -1;
      break;
    }
    const sim_state* s = vEe.sim;
    // None of the three flags explains the stop, so the simulator's state does. After a user break
    // with no fault and the limit not passed, no message is printed.
    if (s && s->stop == SIM_INVALID && s->fault_kind == SIM_ACCESS_READ)
      MsgPrintf("Program stopped: invalid memory read (address 0x%06lx)\n", (unsigned long)s->fault_addr);
    else if (s && s->stop == SIM_INVALID && s->fault_kind == SIM_ACCESS_WRITE)
      MsgPrintf("Program stopped: invalid memory write (address 0x%06lx)\n", (unsigned long)s->fault_addr);
    else if (s && s->stop == SIM_INVALID && s->fault_kind == SIM_ACCESS_FETCH)
      MsgPrintf("Program stopped: invalid opcode fetch (address 0x%06lx)\n", (unsigned long)s->fault_addr);
    else if (s && s->stop == SIM_ILLEGAL)
      MsgPrintf("Program stopped: illegal opcode.\n");
    else if (s && s->states > s->limit)
      MsgPrintf("Program stopped: %ld cycles executed.\n", long(EeStates64()));
    else if (!(ee_stop_flags & 8))
      MsgPrintf("Program stopped: cause unknown.\n");
    hooks.set_current_hit(hooks.pending_count);
    break;
  }
  if (r >= 0) {
    hooks.set_location(CurProcess()->pc);
    if (r > 0) {
      hooks.show_location(30);
      PlaySnd("snd_pvn_bphit");
    } else {
      hooks.update_view();
    }
  }
  SetSigHandler(kSigInt, saved_handler);
  return user_break;
}

void ee_reset() {
  if (!EeSim()) return;
  // In MCS51 mode the core ignores the configuration bytes, and the
  // downloaded 8051 program may sit where they are (0xFF0080): leave it.
  sim_core_reset(vEe.sim);
  // Setting the flag here makes the warning appear once, not at every reset.
  if (!vEe.downloaded) {
    MsgPrintf("Warning: nothing has been downloaded yet.\n");
    vEe.downloaded = true;
  }
  Process* p = CurProcess();
  uint32_t start = p->file_start;
  // A start address of 0 or all ones counts as none, and the pc then stays where the core's reset
  // put it. The write precedes ee_load_context so that the process sees the new pc.
  if (ProgramLoaded() && start != 0 && start != 0xFFFFFFFF && !vEe.mcs51) RegWrite(kRegPc, start);
  ee_load_context();
  hooks.set_location(p->pc);
  if (vEe.mcs51)
    MsgPrintf("Run as MCS51: use MCS51 timing and do not allow MCS251 instructions\n");
  else
    MsgPrintf("MCS251 runs in %s mode\n", ee_is_binary_mode() == 1 ? "binary" : "source");
}

void ee_download_hook(uint32_t*) {}

// Joins adjacent chunks of the image into runs of up to kRunBuffer bytes. s is where the gathered
// run starts and f its length; a, data and n describe what is left of the current chunk. With 1000
// bytes at 0 and 100 at 0x3E8, the second chunk gives 24 bytes to fill the run, which is written
// at 0, and the other 76 start a new run at 0x400.
void ee_download(const char* file, ee_progress progress, int, int) {
  uint64_t bias = vEe.mcs51 ? kMcs51Bias : 0;
  if (image_open(file, "@", -1, ee_download_hook) == '@') {
    auto report = [progress](const char* text) {
      if (progress) progress(text);
    };
    report("0%");
    emio_time deadline;
    bool timed = emio_time_now(&deadline) == 0;
    if (timed) deadline.seconds += 2;

    static uint8_t run[kRunBuffer];
    long f = 0;
    uint32_t s = 0;
    long n = 0;
    uint32_t a = 0;
    const uint8_t* data = nullptr;
    bool end = false, failed = false;
    MissingRun missing;
    for (;;) {
      if (n == 0 && !end) {
        n = image_next_chunk(&a, &data);
        if (n < 0) {
          failed = true;
          break;
        }
        if (n == 0) end = true;
      }
      // The loop ends only with an empty buffer, so the last run is written in the pass before.
      if (f == 0) {
        if (end) break;
        s = a;
      }
      long t = 0;
      if (n > 0 && a == s + uint32_t(f)) t = std::min(n, kRunBuffer - f);
      if (t > 0) {
        std::copy(data, data + t, run + f);
        f += t;
        a += uint32_t(t);
        data += t;
        n -= t;
        // A full buffer is treated like a gap, which forces the write below.
        if (f == kRunBuffer) t = 0;
      }
      if (t == 0) {
        WriteRun(uint64_t(s) + bias, run, f, missing);
        f = 0;
      }
      // At most one report each pass, and the deadline then moves on by two seconds. Without a
      // working clock only 0% and 100% are reported.
      if (timed && emio_time_passed(&deadline) == 1) {
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", image_progress());
        report(text);
        deadline.seconds += 2;
      }
    }
    missing.Flush();
    report("100%");
    if (failed) MsgPrintf("Read error, download has failed.\n");
    image_close();
    vEe.downloaded = true;
  }
  hooks.set_location(CurProcess()->pc);
  if (vfWindowMode) hooks.show_location(0);
}

// Returns how many entries to show, at most n: those added since the previous request, or n itself
// after a rewind. The heading tells whether the new entries follow on from the last ones or some
// were overwritten in between.
long ee_trace_window_range(int, long n, const char** heading) {
  const sim_state* s = vEe.sim;
  long capacity = Capacity();
  const char* text = "--- Trace buffer empty ---\n";
  if (n > capacity) {
    MsgPrintf("Requested trace size greater than trace buffersize, size truncated.\n");
    n = capacity;
  }
  long k = 0;
  if (s && s->trace_begin) {
    if (!window_pos) window_pos = s->trace_begin;
    // After a rewind only the heading depends on this: counting wraps from 0 makes it report an
    // overflow once the buffer has wrapped at all.
    if (rewind_trace) window_wraps = 0;
    if (s->trace_wraps == 0 && s->trace_pos == s->trace_begin) {
      k = 0;
    } else if (s->trace_wraps == window_wraps) {
      k = long(s->trace_pos - window_pos);
      text = "--- Continue ---\n";
    } else if (s->trace_wraps == window_wraps + 1) {
      // One wrap further on, a write position beyond the old window has overwritten entries not
      // yet shown. Otherwise both pieces count: with 100 entries, the window at 80 and the
      // position at 30, that is 20 + 30 = 50.
      if (s->trace_pos > window_pos || rewind_trace) {
        k = capacity;
        text = "--- Trace buffer overflow ---\n";
      } else {
        k = long(s->trace_end - window_pos) + long(s->trace_pos - s->trace_begin);
        text = "--- Continue ---\n";
      }
    } else {
      k = capacity;
      text = "--- Trace buffer overflow ---\n";
    }
    window_pos = s->trace_pos;
    window_wraps = s->trace_wraps;
  }
  if (heading) *heading = text;
  if (rewind_trace) {
    rewind_trace = false;
    return n;
  }
  return std::min(n, k);
}

void ee_trace_rewind() { rewind_trace = true; }

void EeTraceRestart() {
  // window_pos points into the trace buffer and must not outlive it; null makes the next request
  // start from trace_begin.
  window_pos = nullptr;
  window_wraps = 0;
}

// Fills buffer with the newest entry first and returns the number stored. With 100 entries,
// wrapped, the position at 30 and n of 50, it copies entries 29 down to 0 and then 99 down to 80.
long ee_trace_read(long n, uint32_t* buffer) {
  const sim_state* s = vEe.sim;
  if (!s || !s->trace_pos || !s->trace_begin) return 0;
  long capacity = Capacity();
  if (n > capacity) {
    MsgPrintf("Requested trace size greater than trace buffersize, size truncated.\n");
    n = capacity;
  }
  if (n <= 0) return 0;
  long k = long(s->trace_pos - s->trace_begin);
  long count = std::min(n, k);
  const uint32_t* p = s->trace_pos;
  for (long i = 0; i < count; ++i) buffer[i] = *--p;
  // Before the first wrap nothing has been recorded from trace_pos to the end, so the older part
  // must not be read.
  if (s->trace_wraps == 0 || count == n) return count;
  long wrapped = long(s->trace_end - s->trace_pos);
  long more = std::min(n - count, wrapped);
  p = s->trace_end;
  for (long i = 0; i < more; ++i) buffer[count + i] = *--p;
  return count + more;
}
