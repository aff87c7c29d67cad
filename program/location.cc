/*
 * Resolves a code address to procedure, file and line through the symbol tables, records it in the
 * current process as the current location, and prints it. PrintLoc first moves that location
 * unless kLocKeep is set, then prints the head from LocText, followed by the source line and the
 * instruction if the flags ask for them. ShowCurLoc prints the recorded address again without
 * moving it.
 */
#include "program/location.h"

#include <cstdio>

#include "kernel/output.h"
#include "program/process.h"
#include "program/source.h"
#include "program/symtab.h"
#include "sim/disasm.h"
#include "sim/ee.h"
#include "sim/target_addr.h"

void SetCurLoc(uint32_t addr) {
  Process* p = CurProcess();
  p->cur_addr = addr;
  if (!ProgramLoaded()) return;
  LineAt at = LineFAddr(addr);
  long ifd = at.ipd >= 0 ? p->procs[size_t(at.ipd)].ifd : IfdFAddr(addr);
  // With no known file the earlier cur_file stays, while cur_proc and line are still overwritten
  // below.
  if (ifd > 0) {
    SelectSourceFile(ifd, false);
    p->cur_file = ifd;
  }
  p->cur_proc = at.ipd;
  p->line = int32_t(at.line);
}

std::string LocText(uint32_t addr, int flags) {
  std::string text;
  if (ProgramLoaded()) {
    LineAt at = LineFAddr(addr);
    long ifd = at.ipd >= 0 ? CurProcess()->procs[size_t(at.ipd)].ifd : IfdFAddr(addr);
    // A shown line suppresses both the "+0x" offset and the "in" form, since file and line already
    // place the address.
    bool line = (flags & kLocLine) && at.line >= 0 && ifd > 0;
    char buffer[32];
    if ((flags & kLocProc) && at.ipd >= 0) {
      text = NameFIpd(at.ipd);
      if (!line && at.offset > 0) {
        std::snprintf(buffer, sizeof buffer, "+0x%lx", static_cast<unsigned long>(at.offset));
        text += buffer;
      }
    }
    if (line) {
      std::snprintf(buffer, sizeof buffer, ":%ld", at.line);
      text += (text.empty() ? "" : " at ") + std::string(NameFIfd(ifd)) + buffer;
    } else if ((flags & kLocFile) && ifd > 0) {
      text += (text.empty() ? "in " : " in ") + std::string(NameFIfd(ifd));
    }
  }
  if (text.empty()) return SzFAddr(addr);
  if (flags & kLocAddr) text += " (" + std::string(SzFAddr(addr)) + ")";
  return text;
}

void PrintLoc(uint32_t addr, int flags) {
  if (!(flags & kLocKeep)) SetCurLoc(addr);
  // The instruction line shows the address: no head that only repeats it.
  std::string head = LocText(addr, flags);
  if (!(flags & kLocInstr) || head != SzFAddr(addr)) CmdPrintf("%s\n", head.c_str());
  if ((flags & kLocSource) && ProgramLoaded()) {
    LineAt at = LineFAddr(addr);
    // No fallback to IfdFAddr here, so source text appears only for an address inside a known
    // procedure.
    long ifd = at.ipd >= 0 ? CurProcess()->procs[size_t(at.ipd)].ifd : -1;
    if (at.line >= 0 && ifd > 0) CmdPrintf("%s\n", SourceLineText(ifd, at.line).c_str());
  }
  if (flags & kLocInstr) CmdPrintf("%s  %s\n", SzFAddr(addr), DisasmText(addr).c_str());
}

void ShowCurLoc(int flags) {
  if (!ProgramLoaded()) {
    ee_show_registers();
    return;
  }
  PrintLoc(CurProcess()->cur_addr, flags | kLocKeep);
  if (flags & kLocInstr) ee_show_registers();
}
