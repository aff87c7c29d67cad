// The debugger's start-up as far as the program model needs it, for tests
// and fuzz targets that load programs without the whole debugger: the
// settings store, the basic and target types, one process slot, the
// special variables and the program's name scope.
#pragma once

#include "kernel/ctype.h"
#include "kernel/settings.h"
#include "program/process.h"
#include "program/scope.h"
#include "program/specials.h"
#include "sim/cpumode.h"

inline void InitProgramModelForTests() {
  InitResStore();
  InitBasicTypes();
  SetTargetTypes();
  InitProcessTable(1);
  InitSpecials();
  InstallProgramScope();
}
