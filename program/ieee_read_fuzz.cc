// Fuzzes the load of an absolute file: the record scanner, both reader
// passes, the symbol tables' address maps and the image reader must answer
// any file with their diagnostics and load errors; nothing may end the
// debugger or touch memory outside the tables.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/settings.h"
#include "kernel/value.h"
#include "program/ieee_read.h"
#include "program/process.h"
#include "program/program_testing.h"
#include "program/scope.h"
#include "program/specials.h"
#include "program/symtab.h"
#include "sim/cpumode.h"
#include "tests/fuzz_workdir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string dir = enter_fuzz_workdir();
  if (!dir.empty()) SetStartupDir(dir.c_str());
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  InitProgramModelForTests();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen("fuzz.abs", "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  try {
    create_process("fuzz");
    // Walk what was loaded.
    Process& p = *CurProcess();
    for (long i = 0; i < p.procedure_count; ++i) {
      uint32_t start = p.procs[size_t(i)].start;
      for (uint32_t a : {start, start + 1, start + 0x40}) {
        LineAt at = LineFAddr(a);
        if (at.ipd >= 0) AddrFIpdLine(at.ipd, at.line);
      }
    }
    for (long i = 1; i < p.file_count; ++i) AddrFIfdLine(i, 1);
    Se v;
    ProgramScope().FGlobalFName("main", v);
    // Every symbol as the evaluator sees it, with its type's size, and a
    // scan that passes over the contents of files and procedures.
    for (size_t i = 1; i < p.syms.size(); ++i) {
      int st = p.syms[i].st();
      if (st == 0 || st == stEnd || st == stFile || st == 13 || st >= 16) continue;
      SeFSym(v, long(i), true);
      TypeSize(v);
    }
    SetNextSym(0);
    while (FNextSym(~0u, -1, false)) {
    }
    long start = 0, end = 0;
    if (ieee_open_image(nullptr, &start, &end)) {
      uint32_t addr;
      const uint8_t* bytes;
      while (ieee_next_image_chunk(&addr, &bytes) > 0) {
      }
    }
  } catch (const UserError&) {
  }
  ieee_close_image();
  ReleaseProcess(CurProcess());
  return 0;
}
