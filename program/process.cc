// The process table, the per-program record and the load road.
#include "program/process.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/expr_fetch.h"
#include "kernel/filename.h"
#include "kernel/host.h"
#include "kernel/output.h"
#include "kernel/startup.h"
#include "program/commands.h"
#include "program/frames.h"
#include "program/ieee_read.h"
#include "program/monitors.h"
#include "program/scope.h"
#include "program/stop_hooks.h"
#include "sim/cpumode.h"
#include "sim/ee.h"
#include "sim/sio.h"

namespace {

std::vector<std::unique_ptr<Process>> vTable;
Process* vCurrent = nullptr;

// Ends the current load's use of the file.
void CloseAbsFile(Process* p) {
  if (p->abs_file) std::fclose(p->abs_file);
  p->abs_file = nullptr;
}

// The name a slot is known by: the absolute file's name.
std::string SlotName(const std::string& name) { return Buildfn(name, kFtAbs); }

// Reserves room for the tables pass 2 counted.
void ReserveTables(Process* p) {
  try {
    p->files.reserve(size_t(p->file_count) + 1);
  } catch (const std::bad_alloc&) {
    ReportError("Too many modules");
  }
  try {
    p->aux.reserve(size_t(p->aux_count) + 1);
    p->syms.reserve(size_t(p->symbol_count) + 1);
    p->lines.reserve(size_t(p->line_count) + 1);
    p->procs.reserve(size_t(p->procedure_count) + 1);
  } catch (const std::bad_alloc&) {
    ReportError("Cannot allocate memory for symbol table");
  }
}

// After the filling pass: the modules and procedures in address order,
// each file's first procedure, the counts and the tables' spare entries.
void FinishTables(Process* p) {
  try {
    std::stable_sort(p->files.begin() + 1, p->files.end(), [](const FileDesc& a, const FileDesc& b) {
      return a.start < b.start;
    });
  } catch (const std::bad_alloc&) {
    ReportError("Out of memory (module chain)");
  }
  std::vector<int32_t> where(p->files.size() + 1, 0);
  for (size_t i = 0; i < p->files.size(); ++i) {
    if (p->files[i].reader < where.size()) where[p->files[i].reader] = int32_t(i);
    p->files[i].reader = uint32_t(i);
  }
  std::stable_sort(p->procs.begin(), p->procs.end(),
                   [](const ProcDesc& a, const ProcDesc& b) { return a.start < b.start; });
  for (size_t i = 0; i < p->procs.size(); ++i) {
    ProcDesc& d = p->procs[i];
    d.ifd = d.ifd >= 0 && size_t(d.ifd) < where.size() ? where[size_t(d.ifd)] : 0;
    FileDesc& f = p->files[size_t(d.ifd)];
    if (f.first_pd < 0) f.first_pd = int32_t(i);
  }
  p->file_count = long(p->files.size());
  p->procedure_count = long(p->procs.size());
  p->symbol_count = long(p->syms.size());
  p->aux_count = long(p->aux.size());
  p->line_count = long(p->lines.size()) - 1;
  p->procs.emplace_back();
  p->syms.emplace_back();
  p->aux.push_back(0);
  p->lines.emplace_back();
}

}  // namespace

void InitProcess(Process* p) {
  *p = Process{};
  InitAssertions(p->assertions);
  FileDesc f0;
  p->files.push_back(f0);
  p->syms.assign(1, Symbol{});
  p->aux.assign(1, 0);
  p->lines.assign(1, LineRec{});
  p->procs.assign(1, ProcDesc{});
  p->source_dirs = SourceDirectories();
  if (p->source_dirs.size() > 64) p->source_dirs.resize(64);
}

void FreeSymbols(Process* p) {
  p->files.assign(1, FileDesc{});
  p->syms.assign(1, Symbol{});
  p->aux.assign(1, 0);
  p->lines.assign(1, LineRec{});
  p->procs.assign(1, ProcDesc{});
  p->procedure_count = p->file_count = p->line_count = p->symbol_count = p->aux_count = 0;
  p->cur_file = p->cur_proc = p->cur_pd = -1;
  p->cur_sym = p->next_sym = 0;
  p->first_code_file = p->last_code_file = -1;
  p->bias = 0;
}

void ReleaseProcess(Process* p) {
  CloseAbsFile(p);
  SioDeleteAll();
  FreeAssertions(p->assertions);
  FreeSymbols(p);
  InitProcess(p);
}

void InitProcessTable(int slots) {
  vTable.clear();
  vTable.resize(size_t(slots > 0 ? slots : 1));
  vTable[0] = std::make_unique<Process>();
  InitProcess(vTable[0].get());
  vCurrent = vTable[0].get();
  InstallStopHooks();
}

Process* CurProcess() {
  if (!vCurrent) InitProcessTable(1);
  return vCurrent;
}

void SetCurProcess(Process* p) {
  CurProcess();
  vCurrent = p ? p : vTable[0].get();
}

bool ProgramLoaded() { return CurProcess()->state == 1; }

Process* FindProcessSlot(const std::string& name) {
  CurProcess();
  std::string wanted = SlotName(name);
  for (auto& slot : vTable) {
    if (slot && slot->state == 0 && !slot->program_name.empty() &&
        FSzEqual(SlotName(slot->program_name).c_str(), wanted.c_str())) {
      ee_exit();
      FreeSymbols(slot.get());
      return slot.get();
    }
  }
  for (auto& slot : vTable) {
    if (!slot) {
      slot = std::make_unique<Process>();
      InitProcess(slot.get());
      return slot.get();
    }
  }
  for (auto it = vTable.rbegin(); it != vTable.rend(); ++it) {
    if ((*it)->state == 0) {
      ee_exit();
      ReleaseProcess(it->get());
      DeleteAllMonitors();
      return it->get();
    }
  }
  if (vTable.size() == 1) ReportError("A program is already loaded");
  ReportError("Too many processes (> %d)", int(vTable.size()));
}

Process* create_process(const char* name) {
  // A load replaces the program of the current slot (the user has agreed
  // to that), so its slot is free for the new one.
  Process* current = CurProcess();
  // Every breakpoint goes with the program it was set in, while the
  // target still holds its marks.
  ResetBreaksForLoad();
  SetResultProc(-1);  // its procedure numbers are the old program's
  if (current->state == 1) {
    current->state = 0;
    current->link = 0;
  }
  Process* p = FindProcessSlot(name ? name : "");
  p->program_name = name ? name : "";
  try {
    load_symbols(p);
  } catch (...) {
    CloseAbsFile(p);
    SetCurProcess(p);
    throw;
  }
  SetCurProcess(p);
  ee_reinit();
  // The breakpoints went before the load; the simulated I/O calls' come
  // back in the program as it is now.
  SioReinstall();
  return p;
}

namespace {

// Both passes over the file and the tables' final order.
void ReadSymbols(Process* p, const std::string& file) {
  // Counting pass.
  MsgPrintf("Reading %s\n", file.c_str());
  ieee_begin_pass(p, 2, file.c_str(), kNoAddr, kNoAddr);
  if (!ieee_read_pass(p, 2)) ReportError("Symbol file %s is either unreadable or too short", file.c_str());
  if (p->processor > 30) ReportError("Symbol file %s is not formatted correctly", file.c_str());
  p->line_count = 0;
  ReserveTables(p);

  // Filling pass.
  ieee_begin_pass(p, 3, file.c_str(), kNoAddr, kNoAddr);
  if (!ieee_read_pass(p, 3)) ReportError("Symbol file %s is either unreadable or too short", file.c_str());
  p->files[0].start = 0;
  FinishTables(p);
}

}  // namespace

void load_symbols(Process* p) {
  Process* previous = CurProcess();
  SetCurProcess(p);
  struct Restore {
    Process* previous;
    ~Restore() { SetCurProcess(previous); }
  } restore{previous};

  ieee_reset_reader(nullptr);
  OpenAbsFile(p);
  ieee_reset_reader(p->abs_file);
  std::string file = p->abs_name;
  try {
    ReadSymbols(p, file);
  } catch (const std::bad_alloc&) {
    ReportError("Cannot allocate memory for symbol table");
  }
  CloseAbsFile(p);
  ieee_reset_reader(nullptr);

  p->first_code_file = p->last_code_file = -1;
  for (size_t i = 1; i < p->files.size(); ++i) {
    if (p->files[i].first_pd < 0) continue;
    if (p->first_code_file < 0) p->first_code_file = long(i);
    p->last_code_file = long(i);
  }

  // Start address: the start procedure, else the file's.
  p->start_addr = p->file_start;
  for (long i = 0; i < p->procedure_count; ++i)
    if (FSzEqual(NameFIpd(i), vszStartProc)) {
      p->start_addr = p->procs[size_t(i)].start;
      break;
    }
  StackBeginFLabel(&p->stack_begin);

  // Heap: _end_ ends the data, _buffer is the heap.
  Se v;
  p->end_of_data = p->heap_begin = p->heap_end = kNoAddr;
  if (ProgramScope().FGlobalFName("_end_", v)) p->end_of_data = v.value;
  if (ProgramScope().FGlobalFName("_buffer", v)) {
    p->heap_begin = v.value;
    int32_t size = TypeSize(v);
    p->heap_end = v.value + uint32_t(size > 0 ? size : 0);
  }
  SetTargetDataArea(p->heap_begin, p->heap_end);

  vTargetLittleEndian = p->target.little_endian;
  p->cur_file = p->cur_proc = -1;
  p->line = 0;
  p->line_near = 0;
  p->line_mark = 0;
  p->link = 1;
  p->state = 1;
}
