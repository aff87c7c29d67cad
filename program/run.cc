// Run control and stepping; see run.h.
#include "program/run.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/lexer.h"
#include "kernel/output.h"
#include "kernel/startup.h"
#include "program/assert.h"
#include "program/breakpoints.h"
#include "program/commands.h"
#include "program/frames.h"
#include "program/location.h"
#include "program/process.h"
#include "program/symtab.h"
#include "sim/disasm.h"
#include "sim/ee.h"
#include "sim/regs.h"

namespace {

const EeStopHooks& Hooks() { return ee_stop_hooks(); }
Process& P() { return *CurProcess(); }

// A breakpoint hit, or a stop other than the end of the run itself.
bool Stopped() { return Hooks().current_hit() != nullptr; }

// One request and its stop handling. The first request of a command goes
// through ResumeProcess; the later ones of a step are raw requests. Each
// starts where the last stop was handled, so a mark at the pc (the run's
// own, at a return address reached by a deeper activation) is lifted.
void Request(bool first, int mode, uint32_t addr, long count) {
  if (first ? ResumeProcess(mode | 0x10, addr, count) : (ee_run(mode | 0x10, 0, addr, count), true))
    ee_handle_stop(0, 0);
}

bool HasLines(long ipd) { return ipd >= 0 && PdFIpd(ipd).iline > 0; }

// Runs to the return address of a call: only with the stack back at its
// height before the call is the call done; a deeper activation reaching
// the address (recursion, or a jump to the label behind the call) runs on.
void RunOverCall(bool first, uint32_t ret, uint32_t height) {
  Request(first, kRunTo, ret, 0);
  while (!Stopped() && P().pc == ret && P().stack > height) {
    PumpEvents();
    Request(false, kRunTo, ret, 0);
  }
}

// The last address of the line that holds pc.
uint32_t LineEnd(long ipd, uint32_t pc) {
  LineAt at = LineFAddr(pc);
  long first, end;
  LineRangeFIpd(ipd, &first, &end);
  const Process& p = P();
  uint32_t start = PdFIpd(ipd).start;
  uint32_t line_start = start + p.lines[size_t(at.iline)].offset;
  // The next record that starts above this line's code ends it.
  for (long i = std::max(at.iline + 1, first); i < end; ++i) {
    uint32_t a = start + p.lines[size_t(i)].offset;
    if (a > line_start) return a - 1;
  }
  return EndFIpd(ipd);
}

// The stops of a run that leaves the line [low, high] only through them:
// each branch target outside it, the address behind it, and every
// transfer whose target the code does not give (calls, returns, absolute
// and indirect jumps), which are then stepped one by one. False when the
// line is too long to scan.
bool LineExits(uint32_t line_start, uint32_t low, uint32_t high, std::vector<uint32_t>& stops) {
  constexpr uint32_t kMaxScan = 256;
  if (high < line_start || high - line_start >= kMaxScan) return false;
  auto outside = [&](uint32_t a) { return a < low || a > high; };
  stops.clear();
  for (uint32_t a = line_start; a <= high;) {
    DecodedInsn d = DecodeInsn(a);
    uint32_t next = a + d.length;
    if (d.kind == 0 || ((d.flags & kInsnTransfer) && (!(d.flags & kInsnRelative) || (d.flags & kInsnCall)))) {
      stops.push_back(a);
    } else if (d.flags & kInsnRelative) {
      int8_t rel = int8_t(ee_read_byte(next - 1));
      uint32_t target = (a & 0xFFFF0000u) | ((next + uint32_t(int32_t(rel))) & 0xFFFF);
      if (outside(target)) stops.push_back(target);
    }
    a = next;
  }
  stops.push_back(high + 1);
  return true;
}

bool AtLineStart(uint32_t pc) {
  LineAt at = LineFAddr(pc);
  return at.ipd >= 0 && HasLines(at.ipd) && at.line >= 0 && at.offset == 0;
}

// A source step where the pc's procedure has no lines: up the stack to
// the first frame with lines, else a stretch or a machine step.
void StepWithoutLines(int type, bool quiet, int flags) {
  std::vector<StackFrame> frames = StackFrames(20);
  for (size_t k = 1; k < frames.size(); ++k) {
    if (!HasLines(frames[k].ipd)) continue;
    RunOverCall(true, frames[k].code, frames[k].stack);
    ShowStepLocation(flags);
    return;
  }
  if (!quiet) CmdPrintf("No symbols available in active procedures.\n");
  long count = 0;
  uint32_t end = 0;
  if (CountStraight(P().pc, kNoAddr, kNoAddr, &count, &end)) {
    if (!quiet) CmdPrintf("Executing %d non control-flow instructions.\n", int(count));
    Request(true, kRunTo, end, count);
    ShowStepLocation(flags);
    return;
  }
  if (!quiet) CmdPrintf("Using machine single step.\n");
  StepProgram(type == kStepOver ? kStepInstrOver : kStepInstr, quiet);
}

// One pass of a source step in a procedure with lines; false when the
// step is over (a stop, a hit, or the next line reached).
bool StepLine(int type, bool& first) {
  uint32_t pc = P().pc;
  long ipd = IpdFAddr(pc);
  uint32_t low = pc + 1, high = LineEnd(ipd, pc), line_start = pc - LineFAddr(pc).offset;
  bool called = false;
  uint32_t ret = 0, height = 0;
  for (;;) {
    // The inner loop: stretches of straight code and single steps.
    for (;;) {
      if (!first) PumpEvents();
      long count = 0;
      uint32_t end = 0;
      pc = P().pc;
      called = false;
      std::vector<uint32_t> stops;
      DecodedInsn here = DecodeInsn(pc);
      bool branch = (here.flags & kInsnRelative) && !(here.flags & kInsnCall);
      if (CountStraight(pc, low - 1, high + 1, &count, &end)) {
        Request(first, kRunTo, end, count);
      } else if (branch && LineExits(line_start, low, high, stops)) {
        // A loop inside the line runs in one request, to where it leaves
        // (a run to the last stop: under assertions it is checked once).
        for (uint32_t a : stops) SetCodeBreak(a, 0, "", kBreakAddr, true);
        Request(first, kRunTo, stops.back(), 0);
      } else {
        called = CallRetAddr(pc, &ret) == 1;
        height = P().stack;
        Request(first, kRunStep, 0xFFFFFFFF, 0);
      }
      first = false;
      if (Stopped()) return false;
      pc = P().pc;
      if (pc < low || pc > high) break;
    }
    if (pc == high + 1 || !called) return true;
    if (type == kStepOver) {
      RunOverCall(false, ret, height);
      if (Stopped()) return false;
      pc = P().pc;
      if (pc >= low && pc <= high) continue;
      return true;
    }
    // Into the call: to the entry of a procedure with lines, else machine
    // steps until one is reached.
    long callee = IpdFAddr(pc);
    if (HasLines(callee)) {
      uint32_t entry = EntryAddrFIpd(callee);
      if (pc != entry) Request(false, kRunTo, entry, 0);
      return false;
    }
    while (!HasLines(IpdFAddr(P().pc))) {
      PumpEvents();
      Request(false, kRunStep, 0xFFFFFFFF, 0);
      if (Stopped()) return false;
    }
    return true;
  }
}

}  // namespace

bool ResumeProcess(int mode, uint32_t addr, long count) {
  Process& p = P();
  bool stepping = mode == kRunStep || mode == kRunStepLift;
  auto set_stepping = [&] {
    if (stepping)
      p.flags |= kProcStepping;
    else
      p.flags &= uint16_t(~kProcStepping);
  };
  set_stepping();
  AssertTable& a = p.assertions;
  if (a.mode && a.group == kAssertActive && !a.list.empty()) {
    int hit = RunAssertions(mode);
    set_stepping();  // the assertion run's own steps changed it
    if (hit) return false;
    if (!stepping && Stopped()) return false;
  }
  const EeStopHooks& h = Hooks();
  // At the program's end a breakpoint there is reported without a run.
  if (p.pc == p.end_of_data && h.code_break_at && h.code_break_at(p.pc) && h.process_hit) {
    const EeBreakHit* hit = h.process_hit(p.pc);
    h.set_current_hit(hit);
    if (!hit) return false;
    if (hit->commands) SetLexCursor(hit->commands);
    h.set_location(p.pc);
    if (!hit->commands || hit->commands[0] != 'Q') h.show_location(30);
    return false;
  }
  ee_run(mode, 0, addr, count);
  return true;
}

void RunProgram() {
  Process& p = P();
  CmdPrintf("Running '%s'\n", p.program_name.c_str());
  Hooks().set_current_hit(nullptr);
  ee_reset();
  if (p.assertions.group == kAssertActive) RunToStart();
  Hooks().set_current_hit(nullptr);
  if (ResumeProcess(kRunStart, 0xFFFFFFFF, 0)) ee_handle_stop(0, 0);
}

void RunToStart() {
  Process& p = P();
  if (p.start_addr == kNoAddr) return;
  uint32_t entry = EntryAddrFAddr(p.start_addr);
  // A run from the entry itself would lift its mark and never stop there.
  if (p.pc == entry) return;
  AssertTable& a = p.assertions;
  a.mode = false;
  struct Restore {
    AssertTable& a;
    ~Restore() { a.mode = true; }
  } restore{a};
  if (ResumeProcess(kRunToLift, entry, 0)) ee_handle_stop(0, 0);
}

void ShowStepLocation(int flags) {
  if (Stopped()) return;
  Hooks().set_location(P().pc);
  if (flags) Hooks().show_location(flags);
}

void StepProgram(int type, bool quiet) {
  Process& p = P();
  bool source = type == kStepInto || type == kStepOver;
  int flags = quiet ? 0 : source ? 30 : 94;
  Hooks().set_current_hit(nullptr);
  if (!source) {
    uint32_t ret = 0;
    if (type == kStepInstrOver && CallRetAddr(p.pc, &ret) == 1)
      RunOverCall(true, ret, p.stack);
    else
      Request(true, kRunStep, 0xFFFFFFFF, 0);
    ShowStepLocation(flags);
    return;
  }
  if (p.pc == p.file_start && p.pc != EntryAddrFAddr(p.start_addr) && p.start_addr != kNoAddr) {
    RunToStart();
    ShowStepLocation(flags);
    return;
  }
  if (!HasLines(IpdFAddr(p.pc))) {
    StepWithoutLines(type, quiet, flags);
    return;
  }
  bool first = true;
  while (StepLine(type, first) && HasLines(IpdFAddr(p.pc)) && !AtLineStart(p.pc)) {
  }
  ShowStepLocation(flags);
}

namespace {

// The line a command names: its number before the word or after it.
bool LineArgument(const CmdArg& arg, long* line) {
  if (arg.given) {
    *line = arg.number;
    return true;
  }
  std::string text = CommandArgument();
  if (text.empty()) return false;
  char* end;
  *line = std::strtol(text.c_str(), &end, 0);
  if (*end) ReportError("Invalid line number '%s'", text.c_str());
  return true;
}

void Continue(const CmdArg& arg) {
  PlaySnd("snd_pvn_run");
  Hooks().set_current_hit(nullptr);
  long line;
  if (!LineArgument(arg, &line)) {
    if (ResumeProcess(kRunContinue, 0xFFFFFFFF, 0)) ee_handle_stop(0, 0);
    return;
  }
  uint32_t addr = P().cur_file >= 0 ? AddrFIfdLine(P().cur_file, line) : kNoAddr;
  if (addr == kNoAddr) ReportError("There is no code at that line");
  // A temporary breakpoint on the line: its hit shows the stop.
  SetCodeBreak(addr, -1, "", kBreakLine, false);
  if (ResumeProcess(kRunContinue, 0xFFFFFFFF, 0)) ee_handle_stop(0, 0);
}

void Goto(const CmdArg& arg) {
  long line;
  if (!LineArgument(arg, &line)) ReportError("Syntax: g line");
  long ipd = P().cur_proc >= 0 ? P().cur_proc : IpdFAddr(P().pc);
  uint32_t addr = HasLines(ipd) ? AddrFIpdLine(ipd, line) : kNoAddr;
  if (addr == kNoAddr) ReportError("You can't goto a line outside of the current procedure");
  RegWrite(kRegPc, addr);
  Hooks().set_current_hit(nullptr);
  ShowStepLocation(30);
}

}  // namespace

void RunCommand(const char* word, const CmdArg& arg) {
  static constexpr struct {
    const char* word;
    int type;
  } kSteps[] = {{"s", kStepInto}, {"si", kStepInstr}, {"S", kStepOver}, {"Si", kStepInstrOver}};
  if (std::strcmp(word, "CB") == 0) ReportError("Background mode not available");
  if (std::strcmp(word, "st") == 0) return ee_stop_background();
  if (std::strcmp(word, "wt") == 0) return ee_wait_target();
  if (std::strcmp(word, "rst") == 0) {
    Hooks().set_current_hit(nullptr);
    return ee_reset();
  }
  if (std::strcmp(word, "R") == 0) {
    PlaySnd("snd_pvn_run");
    return RunProgram();
  }
  if (std::strcmp(word, "C") == 0) return Continue(arg);
  if (std::strcmp(word, "g") == 0) return Goto(arg);
  for (const auto& s : kSteps) {
    if (std::strcmp(word, s.word) != 0) continue;
    long count = arg.given ? arg.number : 1;
    PlaySnd(s.type == kStepOver || s.type == kStepInstrOver ? "snd_pvn_stepover" : "snd_pvn_step");
    for (long i = 0; i < count; ++i) {
      if (i > 0) PumpEvents();
      StepProgram(s.type, false);
      if (Stopped()) break;
    }
    return;
  }
}
