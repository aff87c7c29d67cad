#include "kernel/executor.h"

#include <cstdio>
#include <cstring>

#include "kernel/cmdfiles.h"
#include "kernel/output.h"
#include "ui/ui.h"

int vfTargetInitialised = 0;

namespace {
int busy = 0;
}  // namespace

void SetBusy() { busy = 1; }
void ClearBusy() { busy = 0; }
int GetBusy() { return busy; }

void EchoLine(const char* line) {
  char echo[202];
  std::snprintf(echo, sizeof echo, "> %s", line);
  append_command_output(echo);
  if (line[0] == '>' || line[0] == '<') return;
  if (vRecordFile.recording && vRecordFile.stream) std::fprintf(vRecordFile.stream, "%s\n", line);
  if (vLogFile.recording && vLogFile.stream) std::fprintf(vLogFile.stream, "%s\n", line);
}

bool IsCommentLine(std::string& line) {
  size_t p = line.find_first_not_of(" \t");
  if (p == std::string::npos || line.compare(p, 2, "/*") != 0) return false;
  while (p != std::string::npos && line.compare(p, 2, "/*") == 0) {
    size_t end = line.find("*/", p + 2);
    if (end == std::string::npos) {
      CmdPrintf("Warning: PVN comment terminated by end of command line\n%s\n", line.c_str());
      line += "*/";
      return true;
    }
    p = line.find_first_not_of(" \t", end + 2);
  }
  return p == std::string::npos;
}
