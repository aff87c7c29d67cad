// The list command l: source files, procedures, globals and statics,
// source directories, registers, special variables, the assertion and
// breakpoint listings, and the context of a procedure on the stack.
#include <cstring>
#include <string>
#include <vector>

#include "kernel/display.h"
#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/output.h"
#include "program/assert.h"
#include "program/commands.h"
#include "program/frames.h"
#include "program/process.h"
#include "program/scope.h"
#include "program/source.h"
#include "program/specials.h"
#include "program/symtab.h"
#include "sim/regs.h"
#include "sim/target_addr.h"

namespace {

// Dereferences without a check; ListCommand tests ProgramLoaded before it calls anything that uses
// this.
Process& P() { return *CurProcess(); }

// No pattern, or "*", matches every name.
bool Matches(const char* name, const std::string& pattern) {
  return pattern.empty() || pattern == "*" || FSzEqual(name, pattern.c_str());
}

// One procedure with line records is enough to mark the whole file as HLL in the listing.
bool FileHasLines(long ifd) {
  const Process& p = P();
  for (long i = 0; i < p.procedure_count; ++i)
    if (p.procs[size_t(i)].ifd == ifd && p.procs[size_t(i)].iline > 0) return true;
  return false;
}

void ListFiles(const std::string& pattern) {
  const Process& p = P();
  // As many dashes as an address has characters, so a file without code keeps the columns aligned.
  std::string none(std::strlen(SzFAddr(kCodeBase)), '-');
  auto addr = [&](uint32_t a) { return a == kNoAddr ? none : std::string(SzFAddr(a)); };
  for (size_t i = 1; i < p.files.size(); ++i) {
    const FileDesc& f = p.files[i];
    if (!Matches(f.name.c_str(), pattern)) continue;
    // The tail of a long path tells more than its head: 40 characters become "..." and the last
    // 27. With the five-character tag that fills the 35 columns of the format exactly.
    std::string name = f.name.size() > 30 ? "..." + f.name.substr(f.name.size() - 27) : f.name;
    std::string head = (FileHasLines(long(i)) ? "HLL: " : "A:   ") + name;
    CmdPrintf("%-35.35s  %s  %s\n", head.c_str(), addr(f.start).c_str(), addr(f.end).c_str());
  }
}

// Without a pattern only the procedures that have line records.
void ListProcedures(const std::string& pattern) {
  const Process& p = P();
  for (long i = 0; i < p.procedure_count; ++i) {
    const ProcDesc& d = p.procs[size_t(i)];
    // An explicit "*" is not the same as no pattern: it also lists procedures without line
    // records.
    if (pattern.empty() ? d.iline <= 0 : !Matches(NameFIpd(i), pattern)) continue;
    CmdPrintf("%2ld: %-15s  %s\n", i, NameFIpd(i), SzFAddr(d.start));
  }
}

void PrintSymbol(long isym) {
  Se value;
  SeFSym(value, isym, true);
  PrintValue(value, nullptr, true, true, 0);
  CmdPrintf("\n");
}

void ListGlobals(const std::string& pattern) {
  const Process& p = P();
  if (p.cur_file > 0 && size_t(p.cur_file) < p.files.size()) {
    // The statics at the file's own level.
    long file_sym = p.files[size_t(p.cur_file)].isym;
    bool first = true;
    // The scan starts just inside the file and stops at its stEnd. Being not flat, it steps over
    // procedure bodies, so statics declared inside a procedure do not appear. Its position is
    // shared state, and a second SetNextSym within the loop would lose it.
    SetNextSym(file_sym + 1);
    while (FNextSym((1u << stStatic) | (1u << stStaticProc), stEnd, false)) {
      long isym = CurSymIndex();
      if (!Matches(NameFSym(isym), pattern)) continue;
      // The heading waits for the first match, so a pattern that matches nothing prints no empty
      // section.
      if (first) CmdPrintf("---- Statics global to file \"%s\"----\n", NameFIfd(p.cur_file));
      first = false;
      PrintSymbol(isym);
    }
  }
  bool first = true;
  for (size_t i = 1; i < p.syms.size(); ++i) {
    int st = p.syms[i].st();
    if ((st != stGlobal && st != stProc) || !Matches(p.syms[i].name, pattern)) continue;
    if (first) CmdPrintf("\n---- Globals ----\n");
    first = false;
    PrintSymbol(long(i));
  }
}

// Each special variable as "$name" prints it.
void ListSpecials(const std::string& pattern) {
  for (size_t i = 0; SpecialVar* v = SpecialAt(i); ++i) {
    if (!Matches(v->name.c_str(), pattern)) continue;
    Se value;
    if (!ProgramScope().FSpcFName(v->name.c_str(), value)) continue;
    PrintValue(value, nullptr, true, true, 0);
    CmdPrintf("\n");
  }
}

// The context of a procedure on the stack: its frame at that activation
// (0 the most recent), or for "-" whatever frame stands at that level.
void ShowProcContext(const std::string& name, long level) {
  // Activations deeper than this are not searched and are reported as not active.
  constexpr int kFrames = 256;
  const Process& p = P();
  long ipd = p.cur_proc;
  if (name.empty()) {
    if (ipd < 0) ReportError("Establish a procedure context first");
  } else if (name != "-") {
    ipd = IpdFName(name.c_str());
    if (ipd < 0) ReportError("No such procedure, \"%s\".", name.c_str());
  }
  // The test for "-" must come first, as ipd may be negative then. For other names the index
  // relies on ReportError not returning.
  if (name != "-" && p.procs[size_t(ipd)].iline <= 0) ReportError("Unable to locate symbols for this procedure");
  std::vector<StackFrame> frames = StackFrames(kFrames);
  if (name == "-") {
    if (level < 0 || size_t(level) >= frames.size()) ReportError("Not that many levels active on the stack.");
    DispFrame(int(level), frames[size_t(level)]);
    return;
  }
  long seen = 0;
  for (size_t i = 0; i < frames.size(); ++i)
    if (frames[i].ipd == ipd && seen++ == level) {
      DispFrame(int(i), frames[i]);
      return;
    }
  ReportError("Procedure \"%s\" is not active on the stack.", NameFIpd(ipd));
}

}  // namespace

void ListCommand(const CmdArg& arg) {
  std::string rest = CommandArgument();
  if (!ProgramLoaded()) {
    CmdPrintf("No symbols loaded\n");
    return;
  }
  size_t blank = rest.find_first_of(" \t");
  std::string word = rest.substr(0, blank);
  std::string pattern = blank == std::string::npos ? "" : rest.substr(rest.find_first_not_of(" \t", blank));
  // These letters win over procedures of the same name; "a.0" still reaches a procedure called a.
  if (word.size() == 1 && std::strchr("abdfgprs", word[0])) {
    switch (word[0]) {
      case 'a': ListAssertions(); break;
      case 'b': BreakCommand("B", CmdArg{}); break;
      case 'd': ListSourceDirs(); break;
      case 'f': ListFiles(pattern); break;
      case 'g': ListGlobals(pattern); break;
      case 'p': ListProcedures(pattern); break;
      case 'r': RegDump(); break;
      // Only 's' arrives here, since strchr has let no other letter through.
      default: ListSpecials(pattern); break;
    }
    return;
  }
  // A procedure name with an optional ".level", a level alone, or nothing.
  if (word.empty() && arg.given) word = std::to_string(arg.number);
  auto number = [](const std::string& t) {
    // At most eight digits, so std::stol can neither overflow nor fail to convert.
    return !t.empty() && t.size() < 9 && t.find_first_not_of("0123456789") == std::string::npos;
  };
  if (number(word)) {
    ShowProcContext("-", std::stol(word));
    return;
  }
  size_t dot = word.find('.');
  std::string level = dot == std::string::npos ? "" : word.substr(dot + 1);
  if (!level.empty() && !number(level)) ReportError("No such procedure, \"%s\".", word.c_str());
  // An empty name means the current procedure, so ".2" asks for its third most recent activation.
  ShowProcContext(word.substr(0, dot), level.empty() ? 0 : std::stol(level));
}
