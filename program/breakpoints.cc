/*
 * Keeps the breakpoint records of the current process and turns a stop into the hit whose command
 * list runs. SetProcBreak and SetDataBreak work out addresses; SetCodeBreak and SetDataBreakAt
 * then append the record and set the break through the target adaptor. At a code stop
 * ProcessBreakHit counts down, removes spent records and leaves the table's current hit, while a
 * data stop finds its record with BreakFHwId. The pending marker, the spare copy, the copied
 * lists, the adaptor and the frame walk are shared by all processes. A record's number is its
 * position, so a deletion renumbers those behind it.
 */
#include "program/breakpoints.h"

#include <algorithm>
#include <deque>

#include "kernel/error.h"
#include "kernel/expr.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "program/frames.h"
#include "program/location.h"
#include "program/process.h"
#include "program/scope.h"
#include "program/symtab.h"
#include "sim/target_addr.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr long kMaxLevel = 1000;
constexpr const char* kScopeList = "\"Warning: breakpoint for local variable(s) went out of scope\n\";C";

const BreakTarget kEeTarget{ee_set_code_break, ee_clear_code_break, ee_set_data_break,
                            ee_clear_data_break};
const BreakTarget* target = &kEeTarget;

// The stack-frame module's walk from the current location.
bool StackWalk(long level, uint32_t* code_addr) {
  // Level 0 is answered without walking the stack.
  if (level == 0) {
    *code_addr = CurProcess()->cur_addr;
    return true;
  }
  if (level < 0 || level >= kMaxLevel) return false;
  // Level n needs n + 1 frames: level 1 asks for two and reads index 1. A shorter result means
  // that the stack is not that deep.
  std::vector<StackFrame> frames = StackFrames(int(level + 1));
  if (long(frames.size()) <= level) return false;
  *code_addr = frames[size_t(level)].code;
  return true;
}
FrameWalk frame_walk = StackWalk;

// The record that stands for a counted breakpoint passed without
// triggering: the run goes on.
BreakRecord MakePending() {
  BreakRecord r;
  r.kind = 0;
  r.commands = nullptr;
  r.expression = nullptr;
  return r;
}
// Recognised by its address, not its contents; PendingCountRecord hands out the same pointer for
// that comparison.
BreakRecord pending = MakePending();

// Receives the copy of a temporary breakpoint when it triggers.
BreakRecord spare;

// The copies of triggered command lists. The lexer reads a list to its end
// or until the next triggered list takes its place; so every copy but the
// last two has been left for good.
std::deque<std::string> running_lists;

BreakTable& Table() { return CurProcess()->breaks; }
std::vector<std::unique_ptr<BreakRecord>>& Records() { return Table().records; }

int UserCount() {
  int n = 0;
  for (const auto& r : Records()) n += !r->internal();
  return n;
}

// The scope watch hangs on this number: SetDataBreakAt sets the watch when it is 0, and
// DeleteBreak removes it together with the last local record.
int LocalDataCount() {
  int n = 0;
  for (const auto& r : Records()) n += r->kind == kBreakDataLocal;
  return n;
}

// The record's own pointers after a copy.
void Repoint(BreakRecord& r) {
  // Both pointers lead into the record's own strings. After a plain copy they would still lead
  // into the source, which is about to be deleted.
  r.commands = r.list.empty() ? nullptr : r.list.c_str();
  r.expression = r.data() ? r.expr.c_str() : nullptr;
}

// Makes the record the one a stop runs: its list goes to a copy of its own.
const BreakRecord* Fire(BreakRecord* r) {
  if (!r->list.empty()) {
    // A deque keeps its other elements in place when one is added at the back or removed at the
    // front, so the pointer into the previous list stays valid while the lexer may still be
    // reading it.
    running_lists.push_back(r->list);
    while (running_lists.size() > 2) running_lists.pop_front();
    r->commands = running_lists.back().c_str();
  }
  Table().current = r;
  return r;
}

// Callers must know that the break is not in yet, since a second insertion is fatal. If bit 0 of
// the answer is clear the record stays unmarked, and InstallBreaks tries it again.
void InsertTargetBreak(BreakRecord& r) {
  if (r.flags & kBreakInserted) FatalError("Double set of breakpoint");
  if (target->set_code(r.addr) & 1) r.flags |= kBreakInserted;
}

// The flag makes a repeated call do nothing, so a record can be deleted after UninstallBreaks has
// already taken its break out.
void RemoveTargetBreak(BreakRecord& r) {
  if (!(r.flags & kBreakInserted)) return;
  target->clear_code(r.addr);
  r.flags &= uint16_t(~kBreakInserted);
}

// A new record after the last; the limit holds for the user's records.
BreakRecord& NewBreakRecord(uint32_t addr, int count, const std::string& list, bool data, bool internal) {
  // Internal and one-shot records pass even when the table is full. With a limit of 4 the fifth
  // user record is refused before anything is set.
  if (count != 0 && !internal && UserCount() >= GetBreakMax())
    ReportError("Too many breakpoints (> %d)", GetBreakMax());
  auto r = std::make_unique<BreakRecord>();
  r->addr = addr;
  r->count = r->reset = int16_t(count);
  r->flags = uint16_t((data ? kBreakIsData : 0) | (internal ? kBreakInternal : 0));
  r->list = list;
  // The vector owns records through pointers, so growth moves the pointers and not the records.
  // Addresses returned to callers and kept as the current hit depend on that.
  Records().push_back(std::move(r));
  return *Records().back();
}

}  // namespace

// Trying the current procedure first decides between several procedures of one name; otherwise the
// lowest index wins.
long BreakProcFName(const char* name) {
  Process* p = CurProcess();
  if (p->cur_proc >= 0 && FSzEqual(NameFIpd(p->cur_proc), name)) return p->cur_proc;
  for (long i = 0; i < p->procedure_count; ++i)
    if (FSzEqual(NameFIpd(i), name)) return i;
  return -1;
}

// A computed value gives the number it holds, converted on a copy because the argument is const.
// An object gives its own address without its contents being read.
uint32_t DataBreakAddr(const Se& v) {
  int st = v.st(), sc = v.sc();
  if (sc == scNil && (st == stComputed || st == stComputed - 1)) {
    Se copy = v;
    return uint32_t(SeToLong(copy));
  }
  bool object = st == stGlobal || st == stStatic || st == stMember || st == stParam || st == stLocal;
  if (object && (sc == scNil || sc == scFrame)) return v.value;
  ReportError("Wrong storage class for data breakpoint");
}

namespace {

// The address of a procedure's first line (its start without lines).
uint32_t ProcLineAddr(long ipd) {
  Process* p = CurProcess();
  // An index such as -1, for code outside known procedures, yields no address, and SetProcBreak
  // then prints its message instead of setting a break.
  if (ipd < 0 || ipd >= p->procedure_count) return kNone;
  const ProcDesc& d = p->procs[size_t(ipd)];
  return d.iline > 0 ? AddrFIpdLine(ipd, p->lines[size_t(d.iline)].line) : d.start;
}


// The location that the procedure forms move, put back afterwards.
struct LocationKeeper {
  // The destructor also runs when ReportError throws, so a refused command leaves the location as
  // it was. The process pointer is kept so that the values return to where they came from.
  Process* p = CurProcess();
  long file = p->cur_file, proc = p->cur_proc;
  int16_t line = p->line;
  uint32_t addr = p->cur_addr;
  ~LocationKeeper() {
    p->cur_file = file;
    p->cur_proc = proc;
    p->line = line;
    p->cur_addr = addr;
  }
};

}  // namespace

int GetBreakMax() {
  BreakTable& t = Table();
  // A negative limit means not read yet; the resource is looked up once per table.
  if (t.max < 0) t.max = GetResInt("init_breakpt_max");
  return t.max;
}

int BreakCount() { return int(Records().size()); }

BreakRecord* BreakFIndex(long index) {
  auto& rs = Records();
  return index >= 0 && size_t(index) < rs.size() ? rs[size_t(index)].get() : nullptr;
}

// Only compares the pointer and never reads through it. ProcessBreakHit and DeleteBreak rely on
// this to ask about a record that may already be gone; null and the spare copy give -1.
long BreakIndex(const BreakRecord* record) {
  auto& rs = Records();
  for (size_t i = 0; i < rs.size(); ++i)
    if (rs[i].get() == record) return long(i);
  return -1;
}

BreakRecord* SetCodeBreak(uint32_t addr, int count, const std::string& list, int kind, bool internal) {
  if (addr == kNone) ReportError("Attempt to set breakpoint at invalid address");
  if (BreakRecord* old = CodeBreakFAddr(addr)) {
    // A temporary or one-shot request does not displace a record at the address: the old one is
    // returned unchanged and the new list and kind are dropped.
    if (count == 0 || count == -1) return old;
    // The caller's internal flag serves as force: the debugger may replace its own record, but a
    // user's request for that address ends in an error. The replacement goes to the end and so
    // gets a new number.
    DeleteBreak(old, internal);
  }
  BreakRecord& r = NewBreakRecord(addr, count, list, false, internal);
  r.kind = kind;
  if (ProgramLoaded()) {
    r.line = LineFAddr(addr).line;
    r.ifd = IfdFAddr(addr);
  }
  Repoint(r);
  InsertTargetBreak(r);
  return &r;
}

BreakRecord* SetProcBreak(int kind, bool temporary, long level, const std::string& given, long named) {
  LocationKeeper keep;
  Process* p = CurProcess();
  bool internal = kind == kBreakScope;
  uint32_t frame_addr = p->cur_addr;
  if (level >= 0) {
    // Level 0 is the current address and not a return address, so these two kinds start at 1.
    if ((kind == kBreakUp || kind == kBreakScope) && level < 1) ReportError("Invalid value for uplevel break.");
    if (!frame_walk(level, &frame_addr)) ReportError("Value exceeds depth of stack.");
  }
  long ipd = level < 0 ? p->cur_proc : IpdFAddr(frame_addr);
  std::string list = given;
  uint32_t addr = kNone;
  switch (kind) {
    case kBreakEntry:
      addr = ProcLineAddr(ipd);
      break;
    case kBreakEnd:
      addr = EndFIpd(ipd);
      break;
    case kBreakTrace: {
      if (level < 0 && named >= 0) ipd = named;
      if (ipd < 0) ReportError("No symbols for that procedure");
      // Names in the tables are safe in a command line (SymbolName).
      std::string name = NameFIpd(ipd);
      // Replaces the given list. Every entry sets a temporary up-level break through bU, whose
      // inner list reports the exit; for a procedure named f it prints "Exiting f: ".
      list = "Q;bU {Q;\"Exiting " + name + ": \";$result/n;C};\"Entering \";1t;C";
      addr = ProcLineAddr(ipd);
      break;
    }
    case kBreakUp:
    case kBreakScope:
      addr = frame_addr;
      break;
    default:
      ReportError("Unexpected breakpoint type `%d'", kind);
  }
  // An unknown address is no error: the command prints a message and ends normally, so callers
  // must expect null.
  if (addr == kNone) {
    CmdPrintf("Not in known territory.\nCould not set breakpoint.\n");
    return nullptr;
  }
  // An up-level hit is the return of the procedure one frame below.
  uint32_t below = kNone;
  // For level 1 this looks at level 0, so the current procedure is recorded as the one returning.
  // Other kinds get -1.
  long returning = kind == kBreakUp && frame_walk(level - 1, &below) ? IpdFAddr(below) : -1;
  BreakRecord* r = SetCodeBreak(addr, temporary || internal ? -1 : 1, list, kind, internal);
  r->proc = returning;
  return r;
}

BreakRecord* SetDataBreak(const Se& first, const Se* second, int access, const std::string& list,
                          const std::string& expr) {
  uint32_t a = DataBreakAddr(first);
  uint32_t length = 0;
  if (second) {
    uint32_t b = DataBreakAddr(*second);
    if (b < a) ReportError("Second address smaller than first");
    // Both ends are included: 0x40 to 0x43 gives 4. A single object keeps length 0, which differs
    // from a range of one address.
    length = b - a + 1;
  }
  bool local = first.st() == stParam || first.st() == stLocal;
  // The watch that SetDataBreakAt sets belongs to the caller of the current procedure, so a local
  // of another procedure is refused.
  if (local) {
    Se found;
    if (!first.name || !ProgramScope().FLocalFName(first.name, found))
      ReportError("Symbol not in current procedure");
  }
  return SetDataBreakAt(a, length, access, local, list, expr);
}

BreakRecord* SetDataBreakAt(uint32_t first, uint32_t length, int access, bool local, const std::string& list,
                            const std::string& expr) {
  // Nothing is set before the request is known to fit.
  if (UserCount() >= GetBreakMax()) ReportError("Too many breakpoints (> %d)", GetBreakMax());
  int hw = target->set_data(first, length, access);
  if (hw == 0) ReportError("No more hardware breakpoints available");
  uint32_t caller = 0;
  // One watch serves all local records. In the outermost frame there is no caller to return to,
  // and the data breakpoint is set without a watch.
  if (local && LocalDataCount() == 0 && frame_walk(1, &caller)) {
    try {
      SetProcBreak(kBreakScope, true, 1, kScopeList, -1);
    } catch (...) {
      // No record owns the hardware breakpoint yet, so it must be given back here before the error
      // goes on.
      target->clear_data(hw);
      throw;
    }
  }
  BreakRecord& r = NewBreakRecord(first, 1, list, true, false);
  r.expr = expr;
  r.hw_id = hw;
  // A local watched for both kinds of access gives 1 | (2 << 1) = 5, from which access_code reads
  // 2 again.
  r.access = uint16_t((local ? 1 : 0) | (access << 1));
  r.length = length;
  r.kind = local ? kBreakDataLocal : kBreakData;
  Repoint(r);
  return &r;
}

void SetBreakCount(BreakRecord* record, int count, int reset) {
  // Unknown and internal records are passed over silently. The lookup comes before the flag is
  // read, so a stale pointer is not followed.
  if (!record || BreakIndex(record) < 0 || record->internal()) return;
  record->count = int16_t(count);
  record->reset = int16_t(reset);
}

void DeleteBreak(const BreakRecord* record, bool force) {
  long index = BreakIndex(record);
  // Null, the spare copy and a record already deleted end here without effect.
  if (index < 0) return;
  BreakRecord& r = *Records()[size_t(index)];
  if (!r.data() && r.internal() && !force) {
    CmdPrintf("Breakpoint is (or at the address of) an PVN internal breakpoint.\n");
    ReportError("It can not be deleted.");
  }
  // Must be worked out before the erase, which destroys the record and lowers the count.
  bool last_local = r.kind == kBreakDataLocal && LocalDataCount() == 1;
  if (r.data()) {
    target->clear_data(r.hw_id);
  } else {
    RemoveTargetBreak(r);
  }
  // Otherwise the current hit would point at freed memory. A hit on the spare or pending record is
  // not affected.
  if (Table().current == &r) Table().current = nullptr;
  Records().erase(Records().begin() + index);
  // The recursion ends there, because a scope record is not a local data record.
  if (last_local) DeleteBreaksOfKind(kBreakScope, true);
}

void DeleteAllBreaks() {
  // Goes from the end so that a deletion does not shift records still to be visited. Deleting the
  // last local record also removes its watch lower down, so an index can run past the end: with
  // only a watch and a local, index 0 is then null.
  for (long i = BreakCount() - 1; i >= 0; --i) {
    BreakRecord* r = BreakFIndex(i);
    if (r && !r->internal()) DeleteBreak(r, false);
  }
  if (!IsQuiet()) CmdPrintf("All breakpoints deleted\n");
}

void DeleteBreaksOfKind(int kind, bool force) {
  for (long i = 0; i < BreakCount();) {
    BreakRecord* r = BreakFIndex(i);
    if (r->kind == kind) {
      // The next record moves into this slot, so the index stays. Deleting the last local record
      // also shifts the rest by its watch, but then no record of that kind is left to be skipped.
      DeleteBreak(r, force);
      continue;
    }
    ++i;
  }
}

void DeleteDataBreaks() {
  DeleteBreaksOfKind(kBreakData, false);
  DeleteBreaksOfKind(kBreakDataLocal, false);
}

void ResetBreaksForLoad() {
  while (BreakCount() > 0) DeleteBreak(BreakFIndex(BreakCount() - 1), true);
  // The current hit may still be the spare or pending record, which DeleteBreak does not clear.
  Table().current = nullptr;
}

void FreeBreakpoints() {
  if (BreakCount() > 0) CmdPrintf("Deleting breakpoints\n");
  ResetBreaksForLoad();
}

// Data records are left out because their addresses are of data: one watching 0x40 does not answer
// for code at 0x40.
BreakRecord* CodeBreakFAddr(uint32_t addr) {
  for (const auto& r : Records())
    if (!r->data() && r->addr == addr) return r.get();
  return nullptr;
}

BreakRecord* BreakFHwId(int hw_id) {
  for (const auto& r : Records())
    if (r->data() && r->hw_id == hw_id) {
      Fire(r.get());
      return r.get();
    }
  return nullptr;
}

BreakRecord* BreakFLine(long ifd, long line) {
  for (const auto& r : Records())
    if (!r->data() && !r->internal() && r->ifd == ifd && r->line == line) return r.get();
  return nullptr;
}

const BreakRecord* ProcessBreakHit(uint32_t addr) {
  // Collected first, because the loop below deletes records and would upset a walk over the table
  // itself.
  std::vector<BreakRecord*> at;
  for (const auto& r : Records())
    if (!r->data() && r->addr == addr) at.push_back(r.get());
  BreakRecord* result = nullptr;
  for (BreakRecord* r : at) {
    // An earlier record in the list may have taken this one along. A one-shot does not trigger by
    // itself; it is left to DropOneShotBreaks.
    if (BreakIndex(r) < 0 || r->count == 0) continue;
    if (r->count < 0) {
      // Counts up towards 0: -1 triggers at once, while -3 passes two hits as pending and triggers
      // at the third.
      if (++r->count == 0) {
        // The record goes; its copy triggers.
        spare = *r;
        Repoint(spare);
        // Deleting the last local record removes this watch as well; the DeleteBreak that follows
        // then finds nothing and returns. The copy was made first for that reason.
        if (r->kind == kBreakScope) DeleteBreaksOfKind(kBreakDataLocal, true);
        DeleteBreak(r, true);
        result = &spare;
      } else {
        result = &pending;
      }
    } else if (--r->count <= 0) {
      // With count and reset at 3, two hits are pending and the third triggers and reloads 3.
      r->count = r->reset;
      result = r;
    } else {
      result = &pending;
    }
  }
  // A reset count of 0 makes the record a one-shot that goes below.
  if (result && result != &pending && result != &spare && result->count == 0) {
    spare = *result;
    Repoint(spare);
    result = &spare;
  }
  // A simulated I/O call is only a halt on the way, so the one-shot record of a run to an address
  // must survive it.
  if (!result || result->kind != kBreakSio) DropOneShotBreaks();
  // A pending or missing hit has no list to run, so it becomes the current hit without passing
  // through Fire.
  if (!result || result == &pending) {
    Table().current = result;
    return result;
  }
  if (result->kind == kBreakUp) SetResultProc(result->proc);
  return Fire(result);
}

void DropOneShotBreaks() {
  for (long i = 0; i < BreakCount();) {
    BreakRecord* r = BreakFIndex(i);
    if (r->count == 0) {
      DeleteBreak(r, true);
      continue;
    }
    ++i;
  }
}

const BreakRecord* CurrentBreakHit() { return Table().current; }
void SetCurrentBreakHit(const BreakRecord* hit) { Table().current = hit; }
const BreakRecord* PendingCountRecord() { return &pending; }

void ListBreaks() {
  if (UserCount() <= 0) {
    CmdPrintf("No breakpoints set\n");
    return;
  }
  static const char* const kAccess[] = {"READ", "WRITE", "READ & WRITE"};
  const Process* p = CurProcess();
  for (long i = 0; i < BreakCount(); ++i) {
    const BreakRecord& r = *BreakFIndex(i);
    // Internal records are skipped but keep their numbers, so the listing can have gaps; the
    // numbers shown are those that d and bc accept.
    if (r.internal()) continue;
    std::string text;
    if (r.data()) {
      // The two access bits could hold 3, which the clamp keeps inside the table of three names.
      CmdPrintf("%2ld DATA %s  %s ", i, kAccess[std::min(r.access_code(), 2)], r.expr.c_str());
      if (r.length > 0) CmdPrintf(" length: 0x%lx", static_cast<unsigned long>(r.length));
    } else {
      CmdPrintf("%2ld CODE %s", i, LocText(r.addr, kLocProc | kLocLine | kLocAddr | kLocKeep).c_str());
    }
    CmdPrintf("  count: %d:%d", r.count, r.reset);
    if (r.count <= 0) CmdPrintf(" (temp)");
    if (!r.list.empty()) CmdPrintf("   <%s>", r.list.c_str());
    if (!r.data() && r.addr == p->end_of_data) CmdPrintf("   Set from command-line procedure call");
    CmdPrintf("\n");
  }
}

void InstallBreaks() {
  for (const auto& r : Records())
    if (!r->data() && !(r->flags & kBreakInserted)) InsertTargetBreak(*r);
}

// Records stay in the table with only their inserted flag cleared, so InstallBreaks can put them
// back. Data breakpoints are left alone by both.
void UninstallBreaks() {
  for (const auto& r : Records())
    if (!r->data()) RemoveTargetBreak(*r);
}

void SetFrameWalk(FrameWalk walk) { frame_walk = walk ? walk : StackWalk; }

void SetBreakTarget(const BreakTarget* t) { target = t ? t : &kEeTarget; }
