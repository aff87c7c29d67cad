/*
 * Connects the program model to the execution environment's stop handling. Small adapters fit the
 * breakpoint, process, location and monitor functions to the environment's hook signatures, and
 * InstallStopHooks hands them over in one EeStopHooks record. Control then runs from the
 * environment back into these adapters, which keep no state of their own.
 */
#include "program/stop_hooks.h"

#include "program/breakpoints.h"
#include "program/location.h"
#include "program/monitors.h"
#include "program/process.h"
#include "sim/ee.h"
#include "sim/sio.h"

namespace {

// The downcast is unchecked: a non-null hit must point to a BreakRecord.
const BreakRecord* AsRecord(const EeBreakHit* hit) { return static_cast<const BreakRecord*>(hit); }

bool CodeBreakAt(uint32_t pc) { return CodeBreakFAddr(pc) != nullptr; }
const EeBreakHit* ProcessHit(uint32_t pc) { return ProcessBreakHit(pc); }
const EeBreakHit* DataBreakOwner(int number) { return BreakFHwId(number); }
const EeBreakHit* CurrentHit() { return CurrentBreakHit(); }
void SetCurrentHit(const EeBreakHit* hit) { SetCurrentBreakHit(AsRecord(hit)); }
void Resume(int mode, uint32_t addr, long count) { ee_run(mode, 0, addr, count); }
void SetTempBreak(uint32_t addr) { SetCodeBreak(addr, 0, "", kBreakAddr, true); }

// At a hit, and where a single step ended on the entry of _simi or _simo.
void ServeSio(const EeBreakHit* hit, uint32_t pc) {
  if (hit || SioBreakAt(pc)) DoSio(pc);
}

// Assertion mode is off while the debugger runs the program for itself.
bool QuietRun() { return !CurProcess()->assertions.mode; }

void ShowStop(int flags) {
  ShowCurLoc(flags);
  ShowMonitors();
}

}  // namespace

void InstallStopHooks() {
  // Value-initialised, so a pointer left unset below is null and not garbage.
  EeStopHooks h{};
  h.code_break_at = CodeBreakAt;
  h.process_hit = ProcessHit;
  h.data_break_owner = DataBreakOwner;
  h.pending_count = PendingCountRecord();
  h.current_hit = CurrentHit;
  h.set_current_hit = SetCurrentHit;
  h.resume = Resume;
  h.set_temp_break = SetTempBreak;
  h.serve_sio = ServeSio;
  h.quiet_run = QuietRun;
  h.set_location = SetCurLoc;
  h.show_location = ShowStop;
  h.drop_one_shots = DropOneShotBreaks;
  ee_set_stop_hooks(h);
}
