// The process table and the per-program record: everything the debugger
// knows about a loaded program. One slot in this build; a current record
// exists from start-up on, also before any program is loaded. A record is
// filled by create_process from the program's IEEE-695 absolute file and
// reused (its tables freed) by the next load.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "program/assert.h"
#include "program/breakpoints.h"
#include "program/symtab.h"

// What the file says of its target.
struct TargetDesc {
  bool little_endian = false;  // AD order "L"
  int bits_per_unit = 8;
  int units_per_address = 1;
};

struct Process {
  uint16_t state = 0;  // 0 slot free for reuse, 1 program loaded
  uint32_t pc = 0;
  uint32_t stack = 0;        // the target's stack pointer at the last stop
  uint32_t frame = 0;        // its frame value, and the copy a frame walk starts from
  uint32_t saved_frame = 0;
  int32_t line = -1;       // current line
  int32_t line_near = -1;  // the line before it
  uint16_t line_mark = 0;
  TargetDesc target;
  uint16_t link = 0;   // 1 after a load: the target link is up
  uint16_t flags = 0;  // bit 0 quiet, bit 1 stepping
  uint16_t line_in_progress = 0;  // a command line is being executed

  uint32_t start_addr = kNoAddr;   // entry of the start procedure, else the file's start
  uint32_t stack_begin = kNoAddr;  // from __lc_bs
  uint32_t heap_area[3] = {};      // from the file; zero when it gives none
  uint32_t file_start = kNoAddr;   // start address from the file
  uint16_t processor = 0;          // result of the processor-name check

  long procedure_count = 0;
  long file_count = 0;
  long line_count = 0;
  long symbol_count = 0;
  long aux_count = 0;

  std::string abs_name;      // the absolute file opened
  std::string program_name;  // as given to the load
  FILE* abs_file = nullptr;
  int64_t abs_time = 0;      // modification time of the absolute file

  std::vector<std::string> source_dirs;  // copy of the source-directory list

  std::vector<FileDesc> files;
  long cur_file = -1;
  std::vector<uint32_t> aux;
  std::vector<LineRec> lines;
  std::vector<Symbol> syms;
  std::vector<ProcDesc> procs;
  long cur_sym = 0;
  long next_sym = 0;  // where the next symbol scan starts
  long cur_pd = -1;    // the descriptor PdFIpd gave last
  long cur_proc = -1;  // the current procedure of the location, -1 when none
  uint32_t cur_addr = kNoAddr;  // the current location's address
  long first_code_file = -1;  // first and last file that have procedures
  long last_code_file = -1;

  AssertTable assertions;

  uint32_t end_of_data = kNoAddr;  // _end_
  uint32_t heap_begin = kNoAddr;
  uint32_t heap_end = kNoAddr;
  uint32_t bias = 0;  // code-address bias in force

  BreakTable breaks;
};

enum : uint16_t { kProcQuiet = 1, kProcStepping = 2 };

// Creates the table with n slots and makes a fresh record current.
void InitProcessTable(int slots);
// The current record; never null once the table exists.
Process* CurProcess();
// Makes another record current (null: the first slot's).
void SetCurProcess(Process* p);
// True when the current record holds a loaded program.
bool ProgramLoaded();

// Clears a record and sets its start state (no tables, indices -1).
void InitProcess(Process* p);
// Frees the tables and names of a record and clears its counts.
void FreeSymbols(Process* p);
// Frees everything a record holds, then InitProcess.
void ReleaseProcess(Process* p);
// The slot for a load of a program: the used slot of the same program, a
// free one, or the last used one; "A program is already loaded" or "Too
// many processes (> %d)" when none can be taken.
Process* FindProcessSlot(const std::string& name);
// Loads the program's symbols into a record and makes it current; the
// target is reinitialised for it. User errors leave the record in the
// table, to be freed by the next load.
Process* create_process(const char* name);
// The load road: counting and filling passes over the absolute file.
void load_symbols(Process* p);
