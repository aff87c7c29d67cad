// The program model's commands before their modules exist: each refuses
// with the table's message, since no program can be loaded yet.
#include "program/commands.h"

#include "kernel/error.h"
#include "kernel/host.h"
#include "program/process.h"

void BreakCommand(const char* word, const CmdArg&) { NoSymbolsLoaded(word); }
void RunCommand(const char* word, const CmdArg&) { NoSymbolsLoaded(word); }
void SourceCommand(const char* word, const CmdArg&) { NoSymbolsLoaded(word); }
void RepeatSearch() { NoSymbolsLoaded("/"); }
void ListCommand(const CmdArg&) { NoSymbolsLoaded("l"); }
void ListNextLine() { NoSymbolsLoaded("l"); }
void MonitorCommand(const char* word, const CmdArg&) { NoSymbolsLoaded(word); }
void AssertCommand(const CmdArg&) { NoSymbolsLoaded("a"); }
void FrameCommand(const char* word, const CmdArg&) { NoSymbolsLoaded(word); }
void BiasCommand(const CmdArg&) { NoSymbolsLoaded("n"); }

Process* create_process(const char* name) {
  Process* p = CurProcess();
  p->program_name = name;
  OpenAbsFile(p);
  std::fclose(p->abs_file);
  p->abs_file = nullptr;
  ReportError("Symbol file %s is either unreadable or too short", p->abs_name.c_str());
}

static std::vector<std::string> source_dirs;

void AddSourceDir(const char* dir) {
  if (dir && *dir) source_dirs.emplace_back(dir);
}

// The list's separators: blanks, ';' and ','.
void AddSourceDirectoryList(const char* dirs) {
  std::string list = dirs ? dirs : "";
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find_first_of(" ;,", start);
    if (end == std::string::npos) end = list.size();
    if (end > start) source_dirs.push_back(list.substr(start, end - start));
    start = end + 1;
  }
}

const std::vector<std::string>& SourceDirectories() { return source_dirs; }

void ReportLoadedLocation() {}
