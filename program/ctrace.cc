/*
 * Prints the simulator's newest trace entries oldest first, choosing for each address between raw,
 * disassembled and source-line form. SetCtraceMode leaves the count and mode in two file-level
 * variables; ShowCtrace reads them and prints nothing while the count is 0.
 */
#include "program/ctrace.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/output.h"
#include "program/process.h"
#include "program/source.h"
#include "program/symtab.h"
#include "sim/disasm.h"
#include "sim/ee.h"
#include "sim/target_addr.h"

namespace {

long trace_count = 0;
int trace_mode = 0;

void PrintAsm(uint32_t addr) { CmdPrintf("%s  %s\n", SzFAddr(addr), DisasmText(addr).c_str()); }

// The source line without the number that SourceLineText puts before it.
std::string LineText(long ifd, long line) {
  std::string text = SourceLineText(ifd, line);
  size_t tab = text.find(":\t");
  // The bound on tab accepts a number of up to seven digits, so a ":\t" further into the source
  // text is not taken for the prefix.
  return tab != std::string::npos && tab < 8 ? text.substr(tab + 2) : text;
}

}  // namespace

void SetCtraceMode(long count, int mode) {
  trace_count = std::max(count, 0L);
  trace_mode = mode;
}

void ShowCtrace(int) {
  if (trace_count <= 0) return;
  std::vector<uint32_t> entries(static_cast<size_t>(trace_count));
  entries.resize(size_t(std::max(ee_trace_read(trace_count, entries.data()), 0L)));
  std::reverse(entries.begin(), entries.end());  // the newest came first
  long shown_ifd = -1, shown_line = -1;
  for (uint32_t addr : entries) {
    if (trace_mode == kCtraceRaw) {
      CmdPrintf("%s\n", SzFAddr(addr));
    } else if (trace_mode == kCtraceHll && ProgramLoaded() && LineFAddr(addr).line >= 0) {
      long ifd = IfdFAddr(addr), line = LineFAddr(addr).line;
      if (ifd == shown_ifd && line == shown_line) continue;
      shown_ifd = ifd;
      shown_line = line;
      const char* file = NameFIfd(ifd);
      CmdPrintf("%s:%ld  %s\n", file ? file : "", line, LineText(ifd, line).c_str());
    } else {
      // Ends the run, so a return to the same source line prints it again.
      shown_ifd = shown_line = -1;
      PrintAsm(addr);
    }
  }
}
