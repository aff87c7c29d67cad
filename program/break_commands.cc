// The commands of breakpoints and data monitors as the dispatcher hands
// them over: b bi bI bb bB bx bX bt bT bu bU bd bD bc B d D, m M.
#include <cstring>

#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/expr.h"
#include "kernel/lexer.h"
#include "kernel/output.h"
#include "program/breakpoints.h"
#include "program/commands.h"
#include "program/monitors.h"
#include "program/process.h"

namespace {

// The data expression as typed: from the command's start to its word,
// trimmed, without a comma before the word.
std::string DataText(const CmdArg& arg, const char* word) {
  // The lexer cursor must still stand right behind the command word, so that stepping back by the
  // word's length finds the end of the expression. DataBreakCommand therefore calls this before it
  // looks at the access letter.
  const char* end = LexCursor() - std::strlen(word);
  // Without a start both ends coincide, no loop runs and the result is an empty string.
  const char* start = arg.text ? arg.text : end;
  while (start < end && (*start == ' ' || *start == '\t')) ++start;
  while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
  // One comma goes, and the trim after it takes the blanks that stood before the comma: "buf , bd"
  // yields "buf".
  if (end > start && end[-1] == ',') --end;
  while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
  return std::string(start, end);
}

// Reads its arguments in typed order: access letter, for bD the second address, then the command
// list. SetDataBreak comes last, so a syntax error leaves no record behind.
void DataBreakCommand(const char* word, const CmdArg& arg) {
  if (!arg.given) ReportError("Data Breakpoints require address");
  std::string expr = DataText(arg, word);
  int access = -1;
  if (PeekToken() == TK_NAME) {
    const char* a = PeekedToken().text;
    // SetDataBreakAt packs this code into the access bits, and ListBreaks uses it as an index; -1
    // marks a name that is none of the three letters.
    access = std::strcmp(a, "r") == 0 ? 0 : std::strcmp(a, "w") == 0 ? 1 : std::strcmp(a, "b") == 0 ? 2 : -1;
  }
  if (access < 0) ReportError("Must supply 'r','w' or 'b'");
  NextToken();
  Se second = seNil;
  bool range = word[1] == 'D';
  if (range) {
    NextToken();
    EvalExpression(second);
    if (IsBlankValue(second)) ReportError("Must supply second address with bD command");
    // The evaluator has already read the token behind the second address. Any token but an opening
    // brace goes back, so that it is not lost to what follows.
    if (CurToken().token != TK_LBRACE) UngetToken();
  }
  std::string list = GroupArgument();
  SetDataBreak(arg.value, range ? &second : nullptr, access, list, expr);
}

// A 16-bit count after bc.
bool CountArgument(int* out) {
  // Only peeks, so that a token which is no number stays for whoever reads next.
  if (PeekToken() != TK_NUMBER) return false;
  NextToken();
  long v = CurConstant().value;
  // The record holds its counts in 16 bits; 40000 is refused here instead of wrapping to a
  // negative, temporary count.
  if (v < -32768 || v > 32767) ReportError("Syntax: [number] bc [count] [reset value]");
  *out = int(v);
  return true;
}

// "3 bc 5" triggers record 3 at every fifth hit. "3 bc 5 2" triggers at the fifth hit and then at
// every second one, and "3 bc 5 0" triggers once and drops the record.
void CountCommand(const CmdArg& arg) {
  int count = 0, reset = 0;
  if (!arg.given || !CountArgument(&count)) ReportError("Syntax: [number] bc [count] [reset value]");
  if (!CountArgument(&reset)) reset = count;
  SetBreakCount(BreakFIndex(arg.number), count, reset);
}

// Without a number only a code record at the current address is found, not a data record. An
// internal code record is refused by DeleteBreak.
void DeleteCommand(const CmdArg& arg) {
  BreakRecord* r = arg.given ? BreakFIndex(arg.number) : CodeBreakFAddr(CurProcess()->cur_addr);
  if (!r) ReportError("No such breakpoint");
  DeleteBreak(r, false);
}

void ProcBreakCommand(const char* word, const CmdArg& arg) {
  static constexpr struct {
    char letter;
    int kind;
  } kKinds[] = {{'b', kBreakEntry}, {'x', kBreakEnd}, {'t', kBreakTrace}, {'u', kBreakUp}};
  // Setting bit 0x20 turns a capital into its small letter, so one table row serves both bb and
  // bB; the case is tested separately for temporary.
  char letter = char(word[1] | 0x20);
  int kind = 0;
  // A letter outside the table leaves kind 0, which SetProcBreak rejects as unexpected.
  for (const auto& k : kKinds)
    if (k.letter == letter) kind = k.kind;
  bool temporary = word[1] >= 'A' && word[1] <= 'Z';
  // Without a number the up level is the current procedure's return.
  long level = arg.given ? arg.number : kind == kBreakUp ? 1 : -1;
  long named = -1;
  // The name is taken from the input only when it names a procedure; otherwise it stays unread and
  // the current procedure is traced.
  if (kind == kBreakTrace && level < 0 && PeekToken() == TK_NAME) {
    named = BreakProcFName(PeekedToken().text);
    if (named >= 0) NextToken();
  }
  std::string list = GroupArgument();
  SetProcBreak(kind, temporary, level, list, named);
}

}  // namespace

// Compares whole words first; whatever matches none of them falls through to the procedure forms.
void BreakCommand(const char* word, const CmdArg& arg) {
  Process* p = CurProcess();
  if (std::strcmp(word, "B") == 0) {
    ListBreaks();
  } else if (std::strcmp(word, "D") == 0) {
    if (AskYesNo("Do you want to delete all breakpoints? ")) DeleteAllBreaks();
  } else if (std::strcmp(word, "d") == 0) {
    DeleteCommand(arg);
  } else if (std::strcmp(word, "bc") == 0) {
    CountCommand(arg);
  } else if (std::strcmp(word, "bd") == 0 || std::strcmp(word, "bD") == 0) {
    DataBreakCommand(word, arg);
  } else if (std::strcmp(word, "b") == 0) {
    long line = arg.given ? arg.number : p->line;
    uint32_t addr = ProgramLoaded() ? AddrFIfdLine(p->cur_file, line) : kNoAddr;
    std::string list = GroupArgument();
    SetCodeBreak(addr, 1, list, kBreakLine, false);
  } else if (std::strcmp(word, "bi") == 0 || std::strcmp(word, "bI") == 0) {
    uint32_t addr = arg.given ? uint32_t(arg.number) : p->cur_addr;
    std::string list = GroupArgument();
    // With -1 a record already at the address is kept and the new list is dropped, while bi
    // replaces that record.
    SetCodeBreak(addr, word[1] == 'I' ? -1 : 1, list, kBreakAddr, false);
  } else {
    ProcBreakCommand(word, arg);
  }
}

void MonitorCommand(const char* word, const CmdArg& arg) {
  if (std::strcmp(word, "M") == 0) {
    ListMonitors();
    return;
  }
  if (arg.given) {
    // After a number only the deletion form is accepted: "2 m d" deletes monitor 2.
    if (PeekToken() != TK_NAME || std::strcmp(PeekedToken().text, "d") != 0)
      ReportError("Illegal data monitor command");
    NextToken();
    DeleteMonitor(arg.number);
    return;
  }
  std::string text = CommandArgument();
  if (text.empty()) ReportError("Must supply data to be monitored");
  AddMonitor(text);
}
