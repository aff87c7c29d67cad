// The builder's state, shared by its reader, update engine, command runner
// and driver: option flags, the macro table, the rules and file names read
// from the makefiles, the current makefile line, and the error report that
// ends a run by throwing Exit.
#pragma once

#include <cstdio>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/host.h"

namespace mk {

inline constexpr const char* kProgram = "tarnmake";

// File times: seconds; `kMissing` is older than every real time.
inline constexpr int64_t kMissing = std::numeric_limits<int64_t>::min();

// Thrown to end the run after its message is out; the driver's entry
// catches it and ends with `status`.
struct Exit {
  int status;
};

struct Options {
  bool print_lines = false;  // echo makefile lines while reading
  bool env_override = false; // -e
  bool ignore = false;       // -i
  bool keep_going = false;   // -k
  bool dry_run = false;      // -n
  bool question = false;     // -q
  bool silent = false;       // -s
  bool touch = false;        // -t
};

struct Macro {
  std::string name;
  std::optional<std::string> value;
  int priority = 0;  // 1: command line, or environment under -e
  int level = 0;     // nesting level of the build that made it
  int busy = 0;      // non-zero while its value is being expanded
  size_t shadowed = SIZE_MAX;  // older record of the same name
};

// Newest record of each name first; a nested build's records are dropped
// from the end when it returns.
struct MacroTable {
  std::deque<Macro> records;
  std::unordered_map<std::string, size_t> newest;
  void truncate(size_t size);
};

struct NameRecord {
  std::string name;
  int64_t time = kMissing;  // kMissing until the target was considered
};

struct Command {
  std::string text;
  bool silent = false;  // "@": not echoed
  bool ignore = false;  // "-": failure ignored
  bool shell = false;   // "+": through the command interpreter
};

struct Rule {
  NameRecord* name = nullptr;
  std::vector<NameRecord*> deps;
  std::vector<Command*> commands;
};

// What the makefiles define; a nested build starts with empty tables and
// gets the outer ones back afterwards.
struct Tables {
  std::unordered_map<std::string, NameRecord> names;
  std::unordered_map<std::string, Rule> rules;
  std::deque<Command> commands;
  Rule* suffixes = nullptr;      // the .SUFFIXES rule
  Rule* default_goal = nullptr;
  std::unordered_set<std::string> in_progress;  // targets whose making has begun

  NameRecord& name(const std::string& n);
  NameRecord* find_name(const std::string& n);
  Rule& rule(const std::string& n);
  Rule* find_rule(const std::string& n);
};

// Whether an interrupt (Ctrl-C) has come in during this run; it stays so.
bool interrupted();

struct Builder {
  explicit Builder(platform::Host& h) : host(h) {}
  platform::Host& host;
  Options opt;
  MacroTable macros;
  Tables tables;
  int level = 0;            // in-process nesting of builds
  std::string makefile;     // current makefile name
  int line = -1;            // current line, -1 outside a makefile
  int open_makefiles = 0;   // makefiles being read, includes counted
  int expanding = 0;        // depth of nested macro expansions
  int making = 0;           // targets being made inside each other, nested builds too
  std::optional<std::string> current_target;  // removed when the run ends early
  std::FILE* errors = stderr;  // where reports go

  // Set by the driver for one build (a nested build saves and restores them).
  int time_level = 0;              // -d count: time comparisons shown
  int list_level = 0;              // -D count
  bool read_default_rules = true;  // -r clears it
  std::string make_name = kProgram;  // a command starting so is a nested build
  std::optional<std::string> saved_dir;  // -G: where to go back to
  int64_t start_time = 0;          // "now" for missing files and dry runs
  std::vector<std::string> shell_commands;  // SHELLCMD: run through the interpreter
  std::string program_path;        // argv[0] as the build was started
  bool rebuilding = false;         // some target is (or would be) rebuilt
  bool abandoned = false;          // -k gave up on some target
};

// Writes "tarnmake: TEXT" (with the makefile and line when one is being
// read) to standard error; a non-zero code then ends the run with it.
void report(Builder& b, int code, const std::string& text);
[[noreturn]] void fatal(Builder& b, const std::string& text);

// Ends the run (status 1) when an interrupt has come in.
void check_interrupt(Builder& b);

}  // namespace mk
