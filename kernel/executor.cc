/*
 * Runs one command line from echo to dispatch and turns a UserError thrown on the way into a
 * return value of 0. The result and the interrupt flag of the last line stay in statics for
 * callers to query afterwards. The busy count is separate: ExecUserLine does not touch it.
 */
#include "kernel/executor.h"

#include <cstdio>
#include <cstring>

#include "kernel/cmdfiles.h"
#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/macros.h"
#include "kernel/output.h"
#include "kernel/startup.h"
#include "program/process.h"
#include "ui/ui.h"

int vfTargetInitialised = 0;

namespace {
int busy = 0;
}  // namespace

// The flag nests: work run under a busy flag (the start-up automation) may
// set and clear it again without ending the outer hold.
void SetBusy() {
  if (busy++ == 0) ui_show_busy(true);
}
void ClearBusy() {
  // A clear without a matching set is ignored, so the count never goes below 0.
  if (busy > 0 && --busy == 0) ui_show_busy(false);
}
int GetBusy() { return busy > 0; }

void EchoLine(const char* line) {
  // Room for "> " and 199 characters of the line; the copies below get all of it.
  char echo[202];
  std::snprintf(echo, sizeof echo, "> %s", line);
  append_command_output(echo);
  if (line[0] == '>' || line[0] == '<') return;
  CopyText(vRecordFile, line, true);
  CopyText(vLogFile, line, true);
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

namespace {
int last_result = 0;
bool last_interrupted = false;
}  // namespace

int LastDispatchResult() { return last_result; }
bool LastLineInterrupted() { return last_interrupted; }

int ExecUserLine(const char* line) {
  last_interrupted = false;
  try {
    ClearInterrupt();
    // Null and empty lines both become "~"; only the count, 10 or 1, tells them apart.
    std::string text = line && *line ? line : "~";
    int count = line ? 1 : 10;
    if (IsCommentLine(text)) {
      EchoLine(text.c_str());
      return 1;
    }
    add_command_history(0, text.c_str());
    std::string expanded = ExpandMacros(text.c_str());
    if (!vfTargetInitialised) {
      InitTarget();
      // Set after the call, so an InitTarget that throws is tried again on the next line.
      vfTargetInitialised = 1;
    }
    last_result = 0;
    for (int i = 0; i < count && last_result != 1; ++i) {
      EchoLine(expanded.c_str());
      CurProcess()->line_in_progress = 1;
      last_result = DoCommandLine(expanded.c_str());
    }
    CurProcess()->line_in_progress = 0;
    return 1;
  } catch (const UserError& e) {
    last_interrupted = e.value() == 2;
    if (download_dialog_open()) close_download_dialog();
    vfPartialLine = 0;
    // The throw skipped the reset after the loop, so it is done here.
    CurProcess()->line_in_progress = 0;
    return 0;
  }
}
