// The process table and the per-program record: everything the debugger
// knows about a loaded program. One slot in this build; a current record
// exists from start-up on, also before any program is loaded.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct Process {
  uint16_t state = 0;  // 0 slot free for reuse, 1 program loaded
  uint16_t link = 0;   // 1 after a load: the target link is up
  uint16_t flags = 0;  // bit 0 quiet, bit 1 stepping
  uint16_t line_in_progress = 0;  // a command line is being executed
  std::string program_name;       // as given to the load
  std::string abs_name;           // the absolute file opened
  FILE* abs_file = nullptr;
  int64_t abs_time = 0;           // modification time of the absolute file
  long file_count = 0;
  long procedure_count = 0;
};

enum : uint16_t { kProcQuiet = 1, kProcStepping = 2 };

// Creates the table with n slots and makes a fresh record current.
void InitProcessTable(int slots);
// The current record; never null once the table exists.
Process* CurProcess();
// True when the current record holds a loaded program.
bool ProgramLoaded();
