// Assertions: command lists that run before every source step while the
// program runs in assertion mode; `x` inside one is a hit, which stops the
// run. They belong to the program: the table is in the per-program record.
// The kernel reads their state for the information command and toggles
// the group with `A`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum : uint16_t { kAssertDelete = 0, kAssertActive = 1, kAssertSuspended = 2 };

struct Assertion {
  std::string text;
  uint16_t state = kAssertActive;
};

// The table of the per-program record; the records lie densely, their
// indices are the numbers the commands and the listing use.
struct AssertTable {
  size_t capacity = 16;  // init_assert_max
  std::vector<Assertion> list;
  uint32_t saved_pc = 0;  // the pc before the last assertion step, 0 when none
  bool mode = true;       // the assertion-mode flag: cleared while they run
  uint16_t group = kAssertSuspended;
};

// At the program's creation: the capacity from init_assert_max, no
// assertions, the mode flag set, the group SUSPENDED.
void InitAssertions(AssertTable& t);
// Deletes them all ("Deleting assertions" when there were any).
void FreeAssertions(AssertTable& t);

// "No assertions", or the group's state and one line per assertion.
void ListAssertions();
// A new Active assertion; the group becomes ACTIVE. "Too many assertions
// (>%d)" at the capacity.
void AddAssertion(const std::string& text);
// Deletes (state 0), activates (1) or suspends (2) assertion n; "Bad
// assertion number: %d" outside the table. The group follows: ACTIVE on
// an activation, SUSPENDED when no Active one is left.
void SetAssertionState(long n, uint16_t state);

// The run of a request in assertion mode: the active assertions are
// checked before every quiet source step until one hits (1), the program
// stops or reaches _end_ (0); for a raw request (mode 1 or 2 without
// 0x10) they are checked once.
int RunAssertions(int mode);

// Number of defined assertions and of the active ones.
int AssertCount();
int AssertActiveCount();
// The group state: true while ACTIVE ('A' toggles it).
bool AssertionsActive();
void SetAssertionsActive(bool active);
// Marks a running assertion loop as interrupted: the mode flag it cleared
// is set again.
void MarkAssertionRunInterrupted();
