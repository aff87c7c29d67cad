// What the execution environment's unit tests share: the debugger's
// start-up as far as the target needs it (settings, types, the process
// table, the special variables, the shipped register file) and the
// capture of what an operation prints.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/settings.h"
#include "program/process.h"
#include "program/program_testing.h"
#include "program/scope.h"
#include "program/specials.h"
#include "sim/cpumode.h"
#include "sim/regfile.h"

inline void InitTargetForTests() {
  InitProgramModelForTests();
  ReadRegFile();
}

// Standard output of fn; a user error ends fn.
inline std::string Output(const std::function<void()>& fn) {
  testing::internal::CaptureStdout();
  try {
    fn();
  } catch (const UserError&) {
  }
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}
