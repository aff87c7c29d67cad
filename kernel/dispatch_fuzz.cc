// Fuzzes whole command lines through the executor: macro expansion, the
// lexer, the dispatcher and the expression evaluator must answer any line
// with the system's own messages. Commands that write files or pause are
// left out, and the shell is /bin/true.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "kernel/dispatch.h"
#include "kernel/display.h"
#include "kernel/executor.h"
#include "kernel/host.h"
#include "kernel/macros.h"
#include "kernel/playback.h"
#include "kernel/settings.h"
#include "program/process.h"
#include "tests/fuzz_workdir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("COMSPEC", "/bin/true", 1);
  std::string dir = enter_fuzz_workdir();
  if (!dir.empty()) SetStartupDir(dir.c_str());
  if (!std::freopen("/dev/null", "r", stdin)) return 0;
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  InitResStore();
  InitMacros();
  InitProcessTable(1);
  InstallSignals();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find_first_of(std::string("\n\0", 2)));
  for (const char* skip : {">", "save", "Yp"})
    if (line.find(skip) != std::string::npos) return 0;
  ExecUserLine(line.c_str());
  // Each line starts afresh: a pause, the macros or a display format of
  // thousands of long items that an earlier input left behind would slow
  // every later one down.
  EndPlayback();
  InitMacros();
  vPauseSeconds = 0;
  vCurFormat = DisplayFormat();
  return 0;
}
