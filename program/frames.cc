// The frame cursor, the locals of a frame and the stack trace; see frames.h.
#include "program/frames.h"

#include <algorithm>

#include "kernel/ctype.h"
#include "kernel/display.h"
#include "kernel/error.h"
#include "kernel/expr_fetch.h"
#include "kernel/output.h"
#include "kernel/startup.h"
#include "program/process.h"
#include "program/scope.h"
#include "program/symtab.h"
#include "sim/cpumode.h"
#include "sim/ee.h"
#include "sim/regfile.h"
#include "sim/regs.h"
#include "sim/target_addr.h"

namespace {

// A stack of garbage (or a cycle of frame links) ends here.
constexpr int kMaxFrames = 1000;

long vResultProc = -1;

// Without frame links, the stack value less the frame size of the procedure at code: in the test,
// 0x28 less isr's 3 bytes gives 0x25. With links, the stack value is itself the base.
uint32_t BaseOf(uint32_t stack, uint32_t code) {
  return vfFrameLinkModel ? stack : stack - FrameSizeFAddr(code);
}

bool IsVariable(int st) { return st == stParam || st == stLocal || st == stStatic; }

// The end symbol of the nested block at symbol i (0 when it has none),
// and whether the block holds addr.
long BlockEnd(long i, uint32_t addr, bool* holds) {
  const Process& p = *CurProcess();
  long end = EndSymFIsym(i);
  *holds = false;
  if (end <= i) return 0;
  // Symbol values are kept without the bias, so it is added to both bounds. An end value of
  // kNoAddr leaves the block open upwards.
  uint32_t last = p.syms[size_t(end)].value;
  *holds = addr >= p.syms[size_t(i)].value + p.bias && (last == kNoAddr || addr <= last + p.bias);
  return end;
}

// The variable `name` directly in the block or procedure `open` (nested
// blocks passed over), after those of the innermost nested block that
// holds addr; 0 when none.
long FindIn(long open, uint32_t addr, const char* name) {
  const Process& p = *CurProcess();
  long end = EndSymFIsym(open);
  if (end <= open) return 0;
  long direct = 0;
  for (long i = open + 1; i < end; ++i) {
    const Symbol& s = p.syms[size_t(i)];
    if (s.st() == stBlock) {
      bool holds;
      long block_end = BlockEnd(i, addr, &holds);
      if (holds)
        if (long inner = FindIn(i, addr, name)) return inner;
      // Goes to the block's end symbol, which the loop then steps over. The max keeps i from
      // moving back when BlockEnd gave 0, as the loop would otherwise not end.
      i = std::max(i, block_end);
      continue;
    }
    // The first match is kept but the scan goes on, because a nested block further down that holds
    // addr takes precedence.
    if (!direct && IsVariable(s.st()) && FSzEqual(s.name, name)) direct = i;
  }
  return direct;
}

// The parameters and locals visible at a frame's address, outermost first.
void CollectVars(long open, uint32_t addr, std::vector<long>& out) {
  const Process& p = *CurProcess();
  long end = EndSymFIsym(open);
  std::vector<long> inner;
  for (long i = open + 1; i < end; ++i) {
    const Symbol& s = p.syms[size_t(i)];
    if (s.st() == stBlock) {
      bool holds;
      long block_end = BlockEnd(i, addr, &holds);
      if (holds) inner.push_back(i);
      i = std::max(i, block_end);
      continue;
    }
    if (IsVariable(s.st())) out.push_back(i);
  }
  // Nested blocks wait until this level is complete, which gives the outermost-first order.
  for (long b : inner) CollectVars(b, addr, out);
}

// "name = value", "?" for a value that cannot be read.
void PrintVar(Se& se) {
  // A register variable shows as its C type, not as a register.
  Se typed = se;
  typed.SetSc(scNil);
  DisplayFormat format;
  format.mode = int16_t(NaturalFormat(typed));
  // A structure dump names the value in its own head.
  if (format.mode != dmStruct) CmdPrintf("%s = ", se.name);
  try {
    PrintValue(se, &format, false, true, 0);
  } catch (const UserError& e) {
    // An error with value 2 goes on to the caller and ends the listing; after another UserError
    // the listing continues with the next variable.
    if (e.value() == 2) throw;
    CmdPrintf("?");
  }
}

Se VarOfFrame(long isym, const StackFrame& frame) {
  Se se;
  SeFSym(se, isym, false);
  RelocLocal(se, frame);
  return se;
}

}  // namespace

// Walks from the stop towards the bottom. Each turn unwinds from f to learn whether f has a
// caller, stores f with that knowledge, then builds the caller as the next f. So interrupt and
// bottom are final only when the frame is pushed.
std::vector<StackFrame> StackFrames(int max) {
  std::vector<StackFrame> frames;
  if (max <= 0) return frames;
  const Process& p = *CurProcess();
  StackFrame f;
  f.code = p.pc;
  f.stack = vfFrameLinkModel ? p.frame : p.stack;
  f.base = BaseOf(f.stack, f.code);
  f.ipd = IpdFAddr(f.code);
  // stack and copy start at 0 in every step, so the position in the walk is kept by the unwinder
  // and must be reset before the first step.
  UnwindReset();
  for (;;) {
    uint32_t stack = 0, copy = 0, code = f.code;
    int kind = f.bottom ? 0 : UnwindFrame(&stack, &copy, &code);
    // A step that leaves stack and copy at 0 and code unchanged has found no caller, and f becomes
    // the bottom frame.
    bool caller = !f.bottom && (stack != 0 || code != f.code || copy != 0);
    f.interrupt = kind == 2;
    if (!caller) f.bottom = true;
    frames.push_back(f);
    if (!caller || int(frames.size()) >= std::min(max, kMaxFrames)) break;
    StackFrame next;
    next.code = code;
    next.stack = copy;
    next.base = BaseOf(copy, code);
    next.ipd = IpdFAddr(code);
    // Kind 2 gives the address of the interrupted instruction itself, so where() must not go back
    // one byte from it.
    next.returns = kind != 2;
    // The caller is still pushed in the next turn, which then skips the unwinding and ends the
    // loop.
    next.bottom = stack == 0;
    f = next;
  }
  return frames;
}

StackFrame FrameAtLevel(long level) {
  std::vector<StackFrame> frames = StackFrames(int(std::min<long>(level + 1, kMaxFrames)));
  if (level < 0 || size_t(level) >= frames.size()) ReportError("Value exceeds depth of stack.");
  return frames[size_t(level)];
}

// The walk starts at the stop, so the first match is the most recent activation. The test on ipd
// keeps -1 from matching a frame without a procedure.
bool FrameOfProc(long ipd, StackFrame* out) {
  for (const StackFrame& f : StackFrames(kMaxFrames))
    if (f.ipd == ipd && ipd >= 0) {
      *out = f;
      return true;
    }
  return false;
}

void RelocLocal(Se& se, const StackFrame& frame) {
  if (se.sc() == scRegister) {
    RegVarHook(int(se.value), 0, 0, 0);
    return;
  }
  if (se.sc() != scFrame) return;
  // A negative offset works through unsigned wrap-around: base 0x21 with offset -2 gives 0x1F.
  uint32_t addr = frame.base + se.value;  // the offset is signed
  // Under the frame-link model the base is already a full address, such as 0x10100 in the test,
  // and needs no space added.
  se.value = vfFrameLinkModel ? addr : AddrFSpace(kSpaceData, addr);
}

bool FrameLocal(const StackFrame& frame, const char* name, Se& out) {
  if (frame.ipd < 0) return false;
  long isym = FindIn(PdFIpd(frame.ipd).isym, frame.where(), name);
  if (!isym) return false;
  out = VarOfFrame(isym, frame);
  return true;
}

bool CurrentFrame(StackFrame* out) {
  const Process& p = *CurProcess();
  long ipd = p.cur_proc >= 0 ? p.cur_proc : IpdFAddr(p.pc);
  if (ipd < 0) return false;
  // One frame is enough when the location is the stop's; the full walk follows only when frame 0
  // belongs to another procedure.
  std::vector<StackFrame> frames = StackFrames(1);
  if (!frames.empty() && frames[0].ipd == ipd) {
    *out = frames[0];
    return true;
  }
  return FrameOfProc(ipd, out);
}

void PrintFrameLine(int level, const StackFrame& f) {
  CmdPrintf("%2d ", level);
  uint32_t where = f.where();
  long ipd = f.ipd;
  if (ipd < 0) {
    CmdPrintf("%s", SzFAddr(f.code));
  } else {
    CmdPrintf("%s(", NameFIpd(ipd));
    long isym = PdFIpd(ipd).isym;
    long end = EndSymFIsym(isym);
    bool first = true;
    for (long i = isym + 1; i < end; ++i) {
      const Symbol& s = CurProcess()->syms[size_t(i)];
      if (s.st() == stBlock) {
        i = std::max(i, EndSymFIsym(i));
        continue;
      }
      if (s.st() != stParam) continue;
      if (!first) CmdPrintf(", ");
      first = false;
      Se se = VarOfFrame(i, f);
      PrintVar(se);
    }
    CmdPrintf(")");
    // The line comes from where(), but the address printed is f.code: the return address 0xFF0005
    // is looked up as 0xFF0004, so the line shown is that of the call.
    LineAt at = LineFAddr(where);
    if (at.line >= 0)
      CmdPrintf(" at %s:%ld", NameFIfd(IfdFAddr(where)), at.line);
    else if (f.code != PdFIpd(ipd).start)
      CmdPrintf("+0x%lx", static_cast<unsigned long>(f.code - PdFIpd(ipd).start));
    CmdPrintf(" (%s)", SzFAddr(f.code));
  }
  CmdPrintf("%s\n", f.interrupt ? "  (interrupt)" : "");
}

void DispFrame(int level, const StackFrame& f) {
  PrintFrameLine(level, f);
  if (f.ipd < 0) return;
  std::vector<long> vars;
  CollectVars(PdFIpd(f.ipd).isym, f.where(), vars);
  for (long isym : vars) {
    Se se = VarOfFrame(isym, f);
    CmdPrintf("    ");
    PrintVar(se);
    CmdPrintf("\n");
  }
}

void StackTrace(bool given, long n, bool locals) {
  if (!given) n = 20;
  if (n <= 0) return;
  std::vector<StackFrame> frames = StackFrames(int(std::min<long>(n, kMaxFrames)));
  for (size_t i = 0; i < frames.size(); ++i) {
    if (i > 0) PumpEvents();
    if (locals)
      DispFrame(int(i), frames[i]);
    else
      PrintFrameLine(int(i), frames[i]);
  }
}

void SetResultProc(long ipd) { vResultProc = ipd; }

// Takes the return type from the procedure's type, picks the register by its size and reads the
// value from there. An index of -1 or past the procedure table leaves size at 0, which ends in the
// int default.
Se ResultValue() {
  Se ret = BasicType(btInt, false);
  int size = 0;
  if (vResultProc >= 0 && vResultProc < CurProcess()->procedure_count) {
    Se proc;
    SeFSym(proc, PdFIpd(vResultProc).isym, false);
    // Removes the outermost qualifier, the procedure level, so that the return type remains.
    if (TqDepth(proc) > 0) PopTq(proc);
    // A type with no basic type and no qualifier has no value to show, so ret and size keep their
    // defaults.
    if (proc.bt() != btNil || TqDepth(proc) > 0) {
      ret = proc;
      size = TypeSize(ret);
    }
  }
  const char* reg = "$WR6";
  if (size == 1)
    reg = ee_mcs51() ? "$R7" : "$R11";
  else if (size == 4)
    reg = "$DR4";
  else if (size != 2)
    ret = BasicType(btInt, false);
  Se r;
  if (!RegFName(reg, r)) return SeFLong(btInt, 0);
  uint32_t v = RegReadSized(nullptr, int(r.value), size == 1 || size == 4 ? size : 2);
  Se out = seNil;
  CopySeType(out, ret);
  out.Put(v);
  return out;
}
