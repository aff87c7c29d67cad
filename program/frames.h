// The stack-frame module: the frame cursor over the target's stack, the
// locals of a frame (parameters, automatic and register variables, static
// locals), the stack trace of `t` and `T`, and the procedure whose return
// value `$result` reads.
//
// Frame 0 is the stop: the pc, stack and frame values of the per-program
// record. Each step of UnwindFrame gives the caller; the frame it returns
// with stack 0 is the bottom frame, still listed, with nothing above it.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/value.h"

struct StackFrame {
  uint32_t code = 0;   // the pc of frame 0, else the return address into the frame
  uint32_t stack = 0;  // its stack value (the frame link under the frame-link model)
  uint32_t base = 0;   // the stack pointer at its procedure's entry, or its frame link
  long ipd = -1;       // its procedure, -1 when none
  bool interrupt = false;    // the frame belongs to an interrupt routine
  bool returns = false;      // code is a return address (not the stop or an interrupted address)
  bool bottom = false;       // the last frame of the stack
  // The address whose line and block the frame stands in: the call
  // before a return address, else the address itself.
  uint32_t where() const { return returns ? code - 1 : code; }
};

// The frames from the stop up, at most max of them.
std::vector<StackFrame> StackFrames(int max);
// Frame `level` (0 the stop); "Value exceeds depth of stack." when the
// stack has fewer frames.
StackFrame FrameAtLevel(long level);
// The most recent activation of a procedure; false when it is not on the
// stack.
bool FrameOfProc(long ipd, StackFrame* out);

// A local's value record relocated into a frame: an automatic variable
// gets the address base + offset (data memory, external data under the
// frame-link model); a register variable stays its register.
void RelocLocal(Se& se, const StackFrame& frame);
// A parameter or local of the frame's procedure by name: the innermost
// block holding the frame's address first, then the procedure; filled and
// relocated. False when it has none.
bool FrameLocal(const StackFrame& frame, const char* name, Se& out);
// The frame the current procedure's locals come from: its most recent
// activation (frame 0 when the location is the stop's); false when none.
bool CurrentFrame(StackFrame* out);

// One line of the stack trace: " 0 sq(x = 3) at calls.c:12 (0ff0014h)".
void PrintFrameLine(int level, const StackFrame& frame);
// The frame line, then each parameter and local as "    name = value".
void DispFrame(int level, const StackFrame& frame);
// t and T: at most n frames (20 without a number).
void StackTrace(bool given, long n, bool locals);

// The procedure $result reads the return value of: set at an up-level
// hit; -1 reads WR6 as an int.
void SetResultProc(long ipd);
// $result's value record: by the procedure's return type, one byte in R11
// (R7 in MCS51 mode), two in WR6, four in DR4; else WR6 as an int.
Se ResultValue();
