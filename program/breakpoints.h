// The breakpoint table of a program: every stop point, the user's and the
// debugger's own (run to an address, the scope watch of local data
// breakpoints, simulated I/O calls). Records keep the order in which they
// were set; a record's number in listings and commands is its index.
// Counts: above 0 hits still to go (reloaded from the reset count when it
// triggers), below 0 temporary (triggers at -1 and goes), 0 one-shot (goes
// at the next stop). The execution environment is reached only through the
// target adaptor at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/value.h"
#include "sim/ee.h"

// Breakpoint kinds.
enum : int {
  kBreakEntry = 1,      // procedure entry: bb, bB
  kBreakEnd = 2,        // procedure end: bx, bX
  kBreakUp = 3,         // the return address of a frame: bu, bU
  kBreakTrace = 4,      // procedure trace: bt, bT
  kBreakLine = 5,       // source line: b
  kBreakAddr = 6,       // instruction address: bi, bI; run to an address
  kBreakData = 9,       // data of a global object: bd, bD
  kBreakDataLocal = 10, // data of a local or parameter
  kBreakScope = 11,     // the scope watch of local data breakpoints
  kBreakSio = 12,       // a simulated I/O call
};

// Flag bits.
enum : uint16_t { kBreakIsData = 1, kBreakInternal = 2, kBreakInserted = 4 };

// One record. As an EeBreakHit it is what the stop handling sees: its kind,
// the command list to run (a copy made when it triggers) and the data
// expression.
struct BreakRecord : EeBreakHit {
  uint32_t addr = 0xFFFFFFFF;  // code address, or the first watched address
  int16_t count = 1;
  int16_t reset = 1;
  uint16_t flags = 0;
  uint32_t length = 0;  // data: bytes watched (0: the one address)
  int hw_id = 0;        // data: the execution environment's number
  long line = -1;       // code: the line of the address and its file
  long ifd = -1;
  uint16_t access = 0;  // data: bit 0 local, bits 1-2 0 read, 1 write, 2 both
  long proc = -1;       // up level: the procedure that returns there
  std::string list;     // the command list, empty when none
  std::string expr;     // data: the watched expression as typed

  bool data() const { return flags & kBreakIsData; }
  bool internal() const { return flags & kBreakInternal; }
  int access_code() const { return (access >> 1) & 3; }
};

struct BreakTable {
  int max = -1;  // user records allowed; read from init_breakpt_max on first use
  std::vector<std::unique_ptr<BreakRecord>> records;
  const BreakRecord* current = nullptr;  // the hit of the last stop
};

// The table's size limit; records in use; the record with a number.
int GetBreakMax();
int BreakCount();
BreakRecord* BreakFIndex(long index);
long BreakIndex(const BreakRecord* record);

// Setting. Each returns the record (SetProcBreak: null when the address
// is unknown, with a message). count: 1 normal, -1 temporary, 0 one-shot.
BreakRecord* SetCodeBreak(uint32_t addr, int count, const std::string& list, int kind, bool internal);
// level < 0: the current location (for bt, bT the procedure named, when
// named is not -1); else that many frames up.
BreakRecord* SetProcBreak(int kind, bool temporary, long level, const std::string& list, long named);
// The watched address of a value: an object's own address, or the value
// a computed one holds; "Wrong storage class for data breakpoint" else.
uint32_t DataBreakAddr(const Se& v);
// The watched objects: first, and the last of a range (null: one object).
BreakRecord* SetDataBreak(const Se& first, const Se* second, int access, const std::string& list,
                          const std::string& expr);
// SetDataBreak once the address is known: local says the object is a
// local or parameter of the current procedure.
BreakRecord* SetDataBreakAt(uint32_t first, uint32_t length, int access, bool local,
                            const std::string& list, const std::string& expr);
void SetBreakCount(BreakRecord* record, int count, int reset);

// Deleting: force also deletes internal records.
void DeleteBreak(const BreakRecord* record, bool force);
void DeleteAllBreaks();
void DeleteBreaksOfKind(int kind, bool force);
void DeleteDataBreaks();
// After a load, and when the program's record goes: everything.
void ResetBreaksForLoad();
void FreeBreakpoints();

// Lookups: the first code record at an address; the data record of an ee
// number (it becomes the current hit).
BreakRecord* CodeBreakFAddr(uint32_t addr);
BreakRecord* BreakFHwId(int hw_id);
// The first user code record on a line of a file.
BreakRecord* BreakFLine(long ifd, long line);

// The hit at a code breakpoint stop: the record that triggered (for a
// temporary one its copy), the pending-count record when a counted one was
// passed, or null. One-shot records go, except at a simulated I/O call.
const BreakRecord* ProcessBreakHit(uint32_t addr);
// A stop other than at a code breakpoint: one-shot records go.
void DropOneShotBreaks();
const BreakRecord* CurrentBreakHit();
void SetCurrentBreakHit(const BreakRecord* hit);
const BreakRecord* PendingCountRecord();

// The procedure a name names, the current one first; -1 when none.
long BreakProcFName(const char* name);

// The B listing.
void ListBreaks();
// Inserts every code record not inserted yet; takes every one out.
void InstallBreaks();
void UninstallBreaks();

// The frame walk the procedure forms need: the code address `level`
// frames above the current location (level 0: the current address);
// false when the stack is not that deep. The stack-frame module's walk
// unless a test installs its own (null: that one again).
using FrameWalk = bool (*)(long level, uint32_t* code_addr);
void SetFrameWalk(FrameWalk walk);

// The target adaptor: the execution environment's breakpoint calls,
// replaceable by a recording one in tests (null: the ee's).
struct BreakTarget {
  int (*set_code)(uint32_t addr);
  void (*clear_code)(uint32_t addr);
  int (*set_data)(uint32_t first, uint32_t length, int access);
  void (*clear_data)(int number);
};
void SetBreakTarget(const BreakTarget* target);
