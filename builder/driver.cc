/*
 * Runs a whole build, from the argument words to the exit status. process_options sorts the words
 * into settings on the Builder and into Lists; build then defines the macros, reads the default
 * rules and the makefiles, and makes the targets between .INIT and .DONE. The order carries
 * meaning: MAKEFLAGS comes before the command line, command-line macros come before the makefiles,
 * and the -G directory is entered before a makefile is opened. Errors, -V and -? leave by throwing
 * Exit, which tarnmake_main turns into a status.
 */
#include "builder/driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>

#include "builder/engine.h"
#include "builder/macros.h"
#include "builder/reader.h"
#include "builder/runner.h"
#include "builder/text.h"
#include "kernel/path.h"
#include "platform/files.h"
#include "platform/signals.h"

namespace mk {

namespace {

constexpr const char* kIdentification = "MCS251 program builder, version 1.0, (c) 1994 VELMORA";

constexpr const char* kUsage[] = {
    "Usage:\n\t%s [option...] [target...] [mac=def ...]\n",
    "\t%s -V\n",
    "\t%s -?\n",
    "\nSummary of options:\n",
    "\t-?\tShow invocation syntax.\n",
    "\t-D\tPrint makefile lines while being read. ``-DD'' produces more\n",
    "\t\tdetails.\n",
    "\t-G dirname\n",
    "\t\tChange to specified directory before reading a makefile\n",
    "\t-S\tUndo the effect of ``-k''\n",
    "\t-V\tDisplay version header only.\n",
    "\t-W target\n",
    "\t\tTreat target as if it has just been reconstructed.\n",
    "\t-d\tDisplay all time comparisons which indicate a target is out of\n",
    "\t\tdate. ``-dd'' produces more details.\n",
    "\t-e\tEnvironment variables override macro definitions.\n",
    "\t-f file\tUse file instead of ``makefile''. ``makefile''. ``-'' denotes\n",
    "\t\tstandard input.\n",
    "\t-i\tIgnore error codes returned by commands.\n",
    "\t-k\tOn error, abandon the work for the current target only.\n",
    "\t-n\tPerform a dry run.\n",
    "\t-q\tQuestion mode, don't build but set the exit status indicating\n",
    "\t\twhether or not the target is up to date.\n",
    "\t-r\tDo not read in the ``%s.mk'' file.\n",
    "\t-s\tSilent mode. Do not print commands before execution.\n",
    "\t-t\tTouch the target files instead of reconstructing them.\n",
    "\t-w\tRedirect warnings and errors to standard output.\n",
};

// The environment every command gets, in this order.
constexpr const char* kToolEnvironment[][2] = {
    {"COPYRIGHT", "VELMORA"},
    {"WSTUBVLM", "QUIET"},
    {"LOAD386", "QUIET"},
};

[[noreturn]] void usage(int status) {
  // Each text is a printf format. Those without %s get the program name as well, and printf
  // ignores the surplus argument.
  for (const char* line : kUsage) std::printf(line, kProgram);
  std::fflush(stdout);
  throw Exit{status};
}

// One option letter: whether a word ending in it is passed on in
// MAKEFLAGS, and whether it takes the next word as its argument.
struct Letter {
  char letter;
  bool passed;
  bool argument;
};

constexpr Letter kLetters[] = {
    {'D', true, false},  {'G', false, true},  {'S', true, false},  {'W', false, true}, {'b', false, false},
    {'-', false, false}, {'d', false, false}, {'e', true, false},  {'f', false, true}, {'i', true, false},
    {'k', true, false},  {'n', true, false},  {'q', true, false},  {'r', true, false}, {'s', true, false},
    {'t', true, false},  {'w', false, false}, {'V', false, false}, {'?', false, false},
};

struct Lists {
  std::vector<std::string> targets, makefiles, definitions;
  std::string passed;  // option words handed on through MAKEFLAGS
  bool merge_errors = false;  // -w
};

// `argument` is null unless the letter's table entry asks for one, so a case that reads *argument
// needs that flag set in kLetters. -S is only noted here; process_options acts on it at its end.
void apply_letter(Builder& b, char letter, const std::string* argument, Lists& lists, bool& undo_keep_going) {
  switch (letter) {
    case 'D': ++b.list_level; break;
    case 'G': b.saved_dir = *argument; break;
    case 'S': undo_keep_going = true; break;
    // A time other than kMissing marks the name as already considered: make_target leaves it
    // alone, and its dependants compare themselves with the start time. For this, build clears the
    // tables and sets start_time before it reads options.
    case 'W': b.tables.name(*argument).time = b.start_time; break;
    case 'd': ++b.time_level; break;
    case 'e': b.opt.env_override = true; break;
    case 'f': lists.makefiles.push_back(*argument); break;
    case 'i': b.opt.ignore = true; break;
    case 'k': b.opt.keep_going = true; break;
    case 'n': b.opt.dry_run = true; break;
    case 'q': b.opt.question = true; break;
    case 'r': b.read_default_rules = false; break;
    case 's': b.opt.silent = true; break;
    case 't': b.opt.touch = true; break;
    case 'w': lists.merge_errors = true; break;
    case 'V':
      std::printf("%s\n", kIdentification);
      std::fflush(stdout);
      throw Exit{0};
    case '?': usage(0);
    default: break;  // 'b' and '-' are ignored
  }
}

void process_options(Builder& b, const std::vector<std::string>& words, size_t first, Lists& lists) {
  bool undo_keep_going = false;
  for (size_t i = first; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A word without a leading dash is a definition if it holds '=' and a target if not: "CC=cl"
    // goes to definitions, "all" to targets.
    if (word.empty() || word.front() != '-') {
      (word.find('=') != std::string::npos ? lists.definitions : lists.targets).push_back(word);
      continue;
    }
    bool passed = false;
    for (size_t k = 1; k < word.size(); ++k) {
      const Letter* letter = nullptr;
      for (const Letter& l : kLetters)
        if (l.letter == word[k]) letter = &l;
      if (!letter) usage(1);
      // The last letter decides for the whole word: "-dn" is handed on complete, d included, while
      // "-nd" is not handed on.
      passed = letter->passed;
      if (letter->argument) {
        if (i + 1 >= words.size()) usage(1);
        apply_letter(b, letter->letter, &words[++i], lists, undo_keep_going);
        // An argument letter ends its word, and the word it took is skipped by the outer loop
        // because ++i moved the shared index.
        break;
      }
      apply_letter(b, letter->letter, nullptr, lists, undo_keep_going);
    }
    if (passed) lists.passed += word + " ";
  }
  // Applied after the last word, so -S beats -k wherever the two stand in the same list. A -S from
  // MAKEFLAGS still yields to a -k on the command line, which is processed in a later call.
  if (undo_keep_going) b.opt.keep_going = false;
}

void read_file(Builder& b, const std::string& name) {
  auto in = b.host.open_read(name);
  if (!in) fatal(b, "cannot open " + name);
  read_makefile(b, *in, name);
}

// tarnmake.mk in the current directory, in $HOME, or in ../etc/ beside
// the program: the first that opens.
void read_default_rules(Builder& b) {
  std::string file = std::string(kProgram) + ".mk";
  std::vector<std::string> candidates{file};
  std::string home = b.host.get_env("HOME").value_or("");
  if (!home.empty()) candidates.push_back(home + (home.back() == '/' ? "" : "/") + file);
  candidates.push_back(relpath(b.program_path, kProgram, "../etc/" + file));
  // Reading stops at the first file that opens. When none does, the build goes on without default
  // rules and reports nothing.
  for (const std::string& name : candidates) {
    if (auto in = b.host.open_read(name)) {
      read_makefile(b, *in, name);
      return;
    }
  }
}

void read_makefiles(Builder& b, const Lists& lists) {
  // Without -f, a missing "makefile" is fatal only if no target was named; a named target may
  // still be made from the default rules.
  if (lists.makefiles.empty()) {
    if (auto in = b.host.open_read("makefile"))
      read_makefile(b, *in, "makefile");
    else if (lists.targets.empty())
      fatal(b, "No makefile, don't know what to make.");
    return;
  }
  for (const std::string& name : lists.makefiles) {
    if (name != "-") {
      read_file(b, name);
    } else {
      if (!platform::stdin_is_open()) fatal(b, "cannot open standard input.");
      read_makefile(b, std::cin, "standard input");
    }
  }
}

std::string macro_text(Builder& b, const std::string& name) { return expand(b, "$(" + name + ")"); }

void run_special(Builder& b, const char* name) {
  if (Rule* r = b.tables.find_rule(name)) {
    // Works on a copy of the list, because a command may start a nested build, and build replaces
    // b.tables while the commands are still being run.
    std::vector<Command*> commands = r->commands;
    run_commands(b, commands, nullptr);
  }
}

}  // namespace

int build(Builder& b, const std::vector<std::string>& args) {
  b.program_path = args.empty() ? kProgram : args.front();
  platform::catch_interrupts();
  b.line = -1;
  b.time_level = 0;
  b.saved_dir.reset();
  b.list_level = 0;
  b.tables = Tables{};
  define_builtin_macros(b);
  for (const auto& [name, value] : kToolEnvironment)
    if (!b.host.set_env(name, value)) fatal(b, "out of environment space");

  b.start_time = std::time(nullptr);
  Lists lists;
  // MAKEFLAGS holds options from its first word on, hence index 0; args starts with the program,
  // hence index 1 below.
  if (auto flags = lookup_macro(b, "MAKEFLAGS").value) process_options(b, split_words(*flags), 0, lists);
  // The words from MAKEFLAGS are in that macro already. Only those of the command line are
  // appended, or each nested build would repeat the old ones: "-k" followed by the argument -n
  // gives "-k -n ".
  lists.passed.clear();
  process_options(b, args, 1, lists);
  define_from_text(b, "MAKEFLAGS+=" + lists.passed, 0);

  std::string prod = relpath(b.program_path, kProgram, "../");
  if (!prod.empty()) prod.pop_back();
  define_macro(b, "PRODDIR", prod, 0);
  // Priority 1 makes these outrank the makefiles' definitions, which define_macro drops when they
  // come with priority 0. Coming after PRODDIR, they can refer to it or replace it.
  for (const std::string& d : lists.definitions) define_from_text(b, d, 1);

  // -q works as a dry run that reports through the exit status. A dry run in turn cancels -t, so
  // "-nt" and "-qt" leave the files untouched.
  if (b.opt.question) b.opt.dry_run = true;
  if (b.opt.dry_run) b.opt.touch = false;
  if (b.saved_dir) {
    // Up to here saved_dir holds the -G argument; from the next line on it holds the directory to
    // return to. The argument is therefore copied out first.
    std::string dir = *b.saved_dir;
    b.saved_dir = platform::current_dir();
    if (b.saved_dir->empty()) fatal(b, "chdir: current working directory name too long");
    if (!platform::change_dir(dir)) fatal(b, std::string("-G: ") + std::strerror(errno));
  }
  if (lists.merge_errors) platform::merge_errors_into_output();
  // With -DD the lines of the default rules file are echoed too; a single -D takes effect below,
  // after that file has been read.
  if (b.list_level >= 2) b.opt.print_lines = true;

  b.tables.default_goal = nullptr;
  if (b.read_default_rules) read_default_rules(b);
  if (b.list_level >= 1) b.opt.print_lines = true;
  // Forgets a goal set while the default rules were read, so that a build without named targets
  // starts from the makefiles' own goal.
  b.tables.default_goal = nullptr;
  read_makefiles(b, lists);

  // MAKE and SHELLCMD are expanded after the reading, so that the makefiles can define them, and
  // before .INIT, whose commands are the first to run.
  std::string make = macro_text(b, "MAKE");
  b.make_name = make.empty() ? kProgram : make;
  b.shell_commands = split_words(macro_text(b, "SHELLCMD"));

  run_special(b, ".INIT");
  if (!lists.targets.empty()) {
    for (const std::string& t : lists.targets) make_target(b, t, true);
  } else if (b.tables.default_goal) {
    make_target(b, b.tables.default_goal->name->name, true);
  }
  run_special(b, ".DONE");

  b.shell_commands.clear();
  if (b.saved_dir && !platform::change_dir(*b.saved_dir))
    fatal(b, std::string("cannot change dir: ") + std::strerror(errno));
  // Under -q nothing was run, and rebuilding tells whether something would have been: 1 means out
  // of date, 0 up to date.
  if (b.opt.question) return b.rebuilding ? 1 : 0;
  return b.abandoned ? 1 : 0;
}

int tarnmake_main(int argc, char** argv) {
  Builder b(platform::system_host());
  // As on DOS, the program's own path comes first, whatever PATH did.
  std::vector<std::string> args{platform::program_dir() + kProgram};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  int status;
  try {
    status = build(b, args);
  } catch (const Exit& e) {
    status = e.status;
  } catch (const std::bad_alloc&) {
    status = 1;
    // Code 0 prints without throwing. An Exit thrown inside this handler would escape the function
    // and skip the clean-up below.
    report(b, 0, "no room");
  }
  if (interrupted()) {
    std::fflush(stdout);
    std::fprintf(b.errors, "\n%s: ***Interrupt.\n", kProgram);
  }
  // Reached after a normal end, an Exit and a lack of memory alike; it does nothing when no
  // current target is set.
  remove_current_target(b);
  return status;
}

}  // namespace mk
