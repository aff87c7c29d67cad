/*
 * Carries out a rule's commands in order: each is expanded, split into words, has its "<<" words
 * replaced by temporary file names, and is joined again, echoed and run. The inline text sits in
 * the same command list, so writing it moves the loop's index past those records. A first word
 * equal to the builder's own name re-enters build() on the same Builder, with its state saved and
 * restored around the call; other lines go to the interpreter or start a program directly.
 */
#include "builder/runner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "builder/driver.h"
#include "builder/engine.h"
#include "builder/macros.h"
#include "builder/text.h"
#include "platform/files.h"
#include "platform/process.h"

namespace mk {

namespace {

// The inline files of one command; whatever happens, they do not outlive it.
struct InlineFiles {
  std::vector<std::string> names;
  // Clears the list, so the destructor does nothing after an explicit call and still cleans up
  // when an exception leaves the loop.
  void remove() {
    for (const std::string& n : names) std::remove(n.c_str());
    names.clear();
  }
  ~InlineFiles() { remove(); }
};

// Writes the command records after `i` up to the tag line into a new
// temporary file (or shows them under -n) and returns its name; `i` is
// left on the tag line.
std::string write_inline(Builder& b, const std::vector<Command*>& commands, size_t& i, const std::string& tag,
                         const Command& cmd, InlineFiles& files) {
  std::string dir = b.host.get_env("TMPDIR").value_or("");
  std::string name = platform::make_temp_file(dir, "mk", ".tmp");
  if (name.empty()) fatal(b, "Cannot open temporary files");
  // Recorded before anything else can fail, so a fatal report below still gets the file deleted.
  files.names.push_back(name);

  std::FILE* out = stdout;
  bool show = b.opt.dry_run && !b.opt.silent && !cmd.silent;
  if (show) {
    std::remove(name.c_str());
    std::printf("%s:\n", name.c_str());
  } else if (!(out = std::fopen(name.c_str(), "w"))) {
    fatal(b, "cannot open " + name);
  }
  // Closes the file on every way out, also when expanding a line throws. On return this puts the
  // text on disk before the command starts.
  struct Closer {
    std::FILE* f;
    ~Closer() {
      if (f != stdout) std::fclose(f);
    }
  } closer{out};
  // Starts behind the command, or behind the previous tag when it has several "<<" words. Without
  // a tag line, the rest of the rule's records are taken as text.
  while (++i < commands.size()) {
    check_interrupt(b);
    const std::string& text = commands[i]->text;
    // A prefix test on the unexpanded text: with tag "EOF", a line "EOF2" also ends the file.
    if (text.compare(0, tag.size(), tag) == 0) break;
    std::string line = expand(b, text);
    dequote(line);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
  return name;
}

// A command that starts the builder: run it here, on the outer macros and
// options, and give the outer build its tables back afterwards.
int nested_build(Builder& b, std::vector<std::string> words) {
  // The tables are moved out, so the nested build starts with empty ones; the other values are
  // copied and carry over into it.
  Tables tables = std::move(b.tables);
  b.tables = Tables{};
  size_t macros = b.macros.records.size();
  Options opt = b.opt;
  std::vector<std::string> shell_commands = b.shell_commands;
  std::string make_name = b.make_name, makefile = b.makefile;
  std::optional<std::string> saved_dir = b.saved_dir;
  int64_t start_time = b.start_time;
  int time_level = b.time_level, list_level = b.list_level, line = b.line;
  bool rebuilding = b.rebuilding, abandoned = b.abandoned;

  for (std::string& w : words) dequote(w);
  ++b.level;
  b.rebuilding = b.abandoned = false;
  int status = build(b, words);
  --b.level;

  b.tables = std::move(tables);
  // Drops the records that the nested build appended.
  b.macros.truncate(macros);
  b.opt = opt;
  b.shell_commands = std::move(shell_commands);
  b.make_name = std::move(make_name);
  b.makefile = std::move(makefile);
  b.saved_dir = std::move(saved_dir);
  b.start_time = start_time;
  b.time_level = time_level;
  b.list_level = list_level;
  b.line = line;
  b.rebuilding = rebuilding;
  b.abandoned = abandoned;
  return status;
}

bool through_interpreter(Builder& b, Command& cmd, const std::string& line, const std::string& first) {
  // The result is stored in the record, so a command once found to need the interpreter keeps
  // using it.
  if (line.find_first_of("<|>") != std::string::npos) cmd.shell = true;
  if (cmd.shell) return true;
  for (const std::string& s : b.shell_commands)
    if (s == first) return true;
  return false;
}

}  // namespace

std::vector<std::string> split_command_tail(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      // Backslashes matter only before a quote: each pair gives one, and an odd one left over
      // makes the quote literal. Three and a quote give one backslash and a quote character; two
      // and a quote give one backslash and open or close a group.
      size_t slashes = 0;
      while (i < line.size() && line[i] == '\\') ++slashes, ++i;
      if (i < line.size() && line[i] == '"') {
        arg.append(slashes / 2, '\\');
        if (slashes % 2)
          arg += '"';
        else
          quoted = !quoted;
        ++i;
      } else {
        arg.append(slashes, '\\');
        // After backslashes the next character waits for the next turn, so a blank there can end
        // the word and a line ending in a backslash is not read past its end.
        if (slashes == 0) arg += line[i++];
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

bool run_commands(Builder& b, const std::vector<Command*>& commands, const std::string* target) {
  if (commands.empty() || b.opt.question) return false;
  for (size_t i = 0; i < commands.size(); ++i) {
    Command& cmd = *commands[i];
    std::string text = expand(b, cmd.text);
    dequote(text);
    std::vector<std::string> words = split_words(escape_quotes(text));

    InlineFiles files;
    for (size_t w = 0; w < words.size(); ++w) {
      size_t cut = words[w].find("<<");
      if (cut == std::string::npos) continue;
      std::string tag = words[w].substr(cut + 2);
      if (tag.empty()) {
        if (w + 1 == words.size()) fatal(b, "<< requires a tag name");
        // In "cc << EOF" the tag is the next word; it is emptied so that it stays out of the
        // joined line.
        tag = std::move(words[w + 1]);
        words[w + 1].clear();
      }
      // "@<<EOF" becomes "@" followed by the file's name.
      words[w] = words[w].substr(0, cut) + write_inline(b, commands, i, tag, cmd, files);
    }
    std::string line;
    for (const std::string& w : words) {
      if (w.empty()) continue;
      if (!line.empty()) line += ' ';
      line += w;
    }
    if (line.empty()) continue;  // nothing to run

    check_interrupt(b);
    if (!b.opt.silent && (b.opt.dry_run || !cmd.silent)) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    }
    int status = 0;
    std::string program = words.front();
    // Tested before dry_run, so a nested build is entered under -n as well.
    if (words.front() == b.make_name) {
      status = nested_build(b, words);
    } else if (!b.opt.dry_run) {
      if (target) b.current_target = *target;
      std::fflush(stdout);
      if (through_interpreter(b, cmd, line, words.front())) {
        program = platform::shell_interpreter();
        status = platform::run_shell(line);
      } else {
        std::vector<std::string> argv = split_command_tail(line);
        program = argv.front();
        status = platform::run_program(argv);
      }
    }
    // Saved first, as deleting the inline files may change errno.
    int error = errno;
    files.remove();

    if (status != 0) {
      if (status == -1) {
        std::fflush(stdout);
        std::fprintf(b.errors, "%s: %s\n", program.c_str(), std::strerror(error));
      }
      bool ignored = b.opt.ignore || b.opt.keep_going || cmd.ignore;
      report(b, 0, "*** Error code " + std::to_string(status) + (ignored ? " (ignored)" : ""));
      remove_current_target(b);
      check_interrupt(b);
      // Under -k the rule's remaining commands are dropped and the caller is told by the return
      // value. Otherwise an error that is not ignored ends the build through Exit.
      if (b.opt.keep_going) {
        b.abandoned = true;
        return true;
      }
      if (!b.opt.ignore && !cmd.ignore) throw Exit{1};
    }
    b.current_target.reset();
  }
  return false;
}

}  // namespace mk
