// The assertion table and its commands; see assert.h.
#include "program/assert.h"

#include <algorithm>

#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "program/location.h"
#include "program/process.h"
#include "program/run.h"
#include "sim/ee.h"

namespace {

// The table of the current process, looked up afresh on each call; there must be a current
// process.
AssertTable& Table() { return CurProcess()->assertions; }

// Announces a real change and nothing else; in quiet mode the group still changes, without the
// message.
void SetGroup(AssertTable& t, uint16_t group) {
  if (t.group == group) return;
  t.group = group;
  if (!IsQuiet()) CmdPrintf("Assertions are %s\n", group == kAssertActive ? "ACTIVE" : "SUSPENDED");
}

}  // namespace

void InitAssertions(AssertTable& t) {
  t = AssertTable{};
  int capacity = GetResInt("init_assert_max");
  // Zero or a negative setting gives 16, and 20000 is cut to 10912.
  t.capacity = capacity <= 0 ? 16 : size_t(std::min(capacity, 10912));
}

// The capacity stays, but the mode flag ends up false, unlike after InitAssertions.
void FreeAssertions(AssertTable& t) {
  if (!t.list.empty()) CmdPrintf("Deleting assertions\n");
  t.list.clear();
  t.mode = false;
  t.group = kAssertSuspended;
}

void ListAssertions() {
  const AssertTable& t = Table();
  if (t.list.empty()) {
    CmdPrintf("No assertions\n");
    return;
  }
  CmdPrintf("Assertions as a group are %s\n\n", t.group == kAssertActive ? "ACTIVE" : "SUSPENDED");
  for (size_t i = 0; i < t.list.size(); ++i)
    CmdPrintf("%2d: %s %s\n", int(i), t.list[i].state == kAssertActive ? "Active" : "Suspended",
              t.list[i].text.c_str());
}

void AddAssertion(const std::string& text) {
  AssertTable& t = Table();
  if (t.list.size() >= t.capacity) ReportError("Too many assertions (>%d)", int(t.capacity));
  t.list.push_back({text, kAssertActive});
  // The number shown is the index of the new record, so the first assertion is 0.
  if (!IsQuiet()) CmdPrintf("Assertion %d: Active \"%s\"\n", int(t.list.size() - 1), text.c_str());
  // Every add announces the group, also when it was ACTIVE already.
  t.group = kAssertActive;
  if (!IsQuiet()) CmdPrintf("Assertions are ACTIVE\n");
}

void SetAssertionState(long n, uint16_t state) {
  AssertTable& t = Table();
  if (n < 0 || size_t(n) >= t.list.size()) ReportError("Bad assertion number: %d", int(n));
  if (state == kAssertDelete) {
    // The last record fills the gap, so numbers can change: deleting 0 from 0, 1, 2 turns the old
    // 2 into 0 and leaves 1 alone.
    t.list[size_t(n)] = std::move(t.list.back());
    t.list.pop_back();
  } else {
    t.list[size_t(n)].state = state;
  }
  if (state == kAssertActive) {
    // Activating one assertion wakes the whole group, while deleting or suspending the last active
    // one puts it to sleep.
    SetGroup(t, kAssertActive);
  } else if (AssertActiveCount() == 0) {
    SetGroup(t, kAssertSuspended);
  }
}

// Alternates a pass over the active assertions with one source step, so they are checked before
// the first step as well.
int RunAssertions(int mode) {
  AssertTable& t = Table();
  Process& p = *CurProcess();
  t.saved_pc = 0;
  t.mode = false;
  // Whatever ends the run, a user error or an interrupt included, assertion
  // mode is on again afterwards.
  struct Restore {
    AssertTable& t;
    ~Restore() { t.mode = true; }
  } restore{t};
  for (;;) {
    for (size_t i = 0; i < t.list.size(); ++i) {
      if (t.list[i].state != kAssertActive) continue;
      // A copy, because the command line may itself change the table; the loop also reads the size
      // again each round.
      std::string text = t.list[i].text;
      // A result of 2 from DoCommandLine is the hit; other results let the pass go on.
      if (DoCommandLine(text.c_str()) != 2) continue;
      CmdPrintf("\nHit on assertion %d: \"%s\"\n", int(i), text.c_str());
      // Still 0 when the hit comes before the first step, and then there is no last line to show.
      if (t.saved_pc) {
        CmdPrintf("Last line executed was:\n");
        PrintLoc(t.saved_pc, kLocKeep | kLocSource | kLocLine | kLocProc | kLocFile);
      }
      CmdPrintf("Next line to execute is:\n");
      SetCurLoc(p.pc);
      ShowCurLoc(kLocSource | kLocLine | kLocProc | kLocFile);
      return 1;
    }
    // With the 0x10 bit masked off, kRunStep and kRunTo end here after a single pass, with no step
    // made.
    int raw = mode & ~0x10;
    if (raw == kRunStep || raw == kRunTo) return 0;
    // Must be saved before the step moves the pc, since a hit in the next pass prints it as the
    // last line executed.
    t.saved_pc = p.pc;
    ee_before_run();
    StepProgram(kStepInto, true);
    // A stop hit or the end address ends the run at once, without another pass over the
    // assertions.
    if (ee_stop_hooks().current_hit() || p.pc == p.end_of_data) return 0;
  }
}

int AssertCount() { return int(Table().list.size()); }

int AssertActiveCount() {
  int n = 0;
  for (const Assertion& a : Table().list) n += a.state == kAssertActive;
  return n;
}

bool AssertionsActive() { return Table().group == kAssertActive; }
// Changes the group without a message and leaves the state of the single assertions as it was.
void SetAssertionsActive(bool active) { Table().group = active ? kAssertActive : kAssertSuspended; }

void MarkAssertionRunInterrupted() { Table().mode = true; }
