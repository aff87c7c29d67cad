// Run control: the commands that start the target (run from the start,
// continue, run to a line, step by line or instruction, into or over
// calls) as run requests of the execution environment, each followed by
// its stop handling, which shows the stop.
#pragma once

#include <cstdint>

// Run modes (bit 0x10: continue from the current location, lifting a
// breakpoint mark at the pc for the first instruction).
enum : int {
  kRunStart = 0,
  kRunStep = 1,      // one machine instruction (raw)
  kRunTo = 2,        // to an address (raw)
  kRunContinue = 16,
  kRunStepLift = 17,
  kRunToLift = 18,
  kRunBackground = 19,
};

// Step kinds.
enum : int { kStepInto = 4, kStepInstr = 5, kStepOver = 6, kStepInstrOver = 7 };

// One run request for the current program; under assertions the
// assertion run takes its place. False when no request was sent (an
// assertion hit, a stop during the assertion run, a hit at _end_): the
// stop has been handled then.
bool ResumeProcess(int mode, uint32_t addr, long count);
// R: from the reset, through the start procedure when assertions are
// active.
void RunProgram();
// Runs to the start procedure's entry, unless the pc is there.
void RunToStart();
// One step of a kind; quiet (assertion runs) shows nothing.
void StepProgram(int type, bool quiet);
// After a step without a breakpoint hit: the pc becomes the current
// location, shown with flags (0: set only).
void ShowStepLocation(int flags);
