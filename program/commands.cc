// The program model's commands as the dispatcher hands them over. Those
// whose modules do not exist yet refuse with the table's message.
#include "program/commands.h"

#include <cstring>

#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/output.h"
#include "program/assert.h"
#include "program/frames.h"
#include "program/process.h"
#include "program/symtab.h"
#include "sim/target_addr.h"

// a TEXT defines an assertion, a alone lists them; n a a|d|s activates,
// deletes or suspends assertion n.
void AssertCommand(const CmdArg& arg) {
  std::string text = CommandArgument();
  if (!arg.given) {
    if (text.empty())
      ListAssertions();
    else
      AddAssertion(text);
    return;
  }
  uint16_t state = text == "a" ? kAssertActive : text == "d" ? kAssertDelete : kAssertSuspended;
  if (text != "a" && text != "d" && text != "s") ReportError("Invalid assertion maintenance command");
  SetAssertionState(arg.number, state);
}
void FrameCommand(const char* word, const CmdArg& arg) {
  if (std::strcmp(word, "u") == 0) NoSymbolsLoaded(word);
  StackTrace(arg.given, arg.number, word[0] == 'T');
}

void BiasCommand(const CmdArg&) { SetAddrBias(CommandArgument().c_str()); }

static std::vector<std::string> source_dirs;

// At most 64 directories; the next is reported and start-up goes on.
void AddSourceDir(const char* dir) {
  if (!dir || !*dir) return;
  if (source_dirs.size() >= 64) {
    try {
      ReportError("No more room for directories (> %d)", 64);
    } catch (const UserError&) {
    }
    return;
  }
  source_dirs.emplace_back(dir);
}

// The list's separators: blanks, ';' and ','.
void AddSourceDirectoryList(const char* dirs) {
  std::string list = dirs ? dirs : "";
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find_first_of(" ;,", start);
    if (end == std::string::npos) end = list.size();
    if (end > start) AddSourceDir(list.substr(start, end - start).c_str());
    start = end + 1;
  }
}

const std::vector<std::string>& SourceDirectories() { return source_dirs; }

void ReportLoadedLocation() {
  Process* p = CurProcess();
  if (p->pc == p->start_addr && p->start_addr != kNoAddr)
    CmdPrintf("At start address %s\n", SzFAddr(p->pc));
  else
    CmdPrintf("$pc = %s\n", SzFAddr(p->pc));
}
