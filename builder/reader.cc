/*
 * Turns makefile text into entries of the builder's tables, one logical line at a time. A line
 * passes the conditional handling first and is then tried as include, export, command, definition
 * and, last, rule. A rule line is only held as pending: its commands gather there until the next
 * definition or rule line, or the end of the file, commits it. An include runs through the same
 * Reader, so the pending rule is shared between files while the conditional state belongs to one
 * file.
 */
#include "builder/reader.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "builder/macros.h"
#include "builder/text.h"

namespace mk {

namespace {

constexpr int kMaxDepth = 6;          // nested ifdef/ifndef
constexpr int kMaxOpenMakefiles = 16; // the makefile and its includes

// The conditional state of one file.
struct Conditionals {
  int depth = 0;
  // Index 0 stands for the text outside any ifdef and stays false, hence the extra element.
  bool skipping[kMaxDepth + 1] = {};
  // Set by the ifdef or ifndef and not changed by an else, so every else of a level gets the same
  // answer: after a false ifdef, a second else is read as well.
  bool decided[kMaxDepth + 1] = {};
  bool skip() const { return skipping[depth]; }
};

// The rule line read last, waiting for its command lines.
struct PendingRule {
  // Tells a pending rule without targets, such as ": x", from no rule at all; its commands are
  // collected and then dropped.
  bool active = false;
  std::vector<Rule*> targets;
  std::vector<NameRecord*> deps;
  std::vector<Command*> commands;
};

// The text after `word` and the white space behind it, when the line
// starts with that directive word (followed by white space, or, when
// `alone` is allowed, by the end of the line).
std::optional<std::string_view> directive(std::string_view line, std::string_view word, bool alone) {
  if (line.substr(0, word.size()) != word) return std::nullopt;
  if (line.size() == word.size()) return alone ? std::optional<std::string_view>("") : std::nullopt;
  if (!is_space(line[word.size()])) return std::nullopt;
  line.remove_prefix(word.size());
  while (!line.empty() && is_space(line.front())) line.remove_prefix(1);
  return line;
}

// The name of an ifdef/ifndef/export line: the expanded text up to its
// first white space; empty when it is missing.
std::string macro_name(Builder& b, std::string_view rest) {
  std::string text = expand(b, rest);
  size_t end = 0;
  while (end < text.size() && !is_space(text[end])) ++end;
  return text.substr(0, end);
}

class Reader {
 public:
  explicit Reader(Builder& b) : b_(b) {}
  void read(std::istream& in, const std::string& name);

 private:
  void line(const std::string& raw, Conditionals& cond);
  bool conditional(std::string_view text, Conditionals& cond);
  void include(std::string_view rest);
  void exportation(std::string_view rest);
  void command_line(std::string_view text);
  void rule_line(std::string_view text);
  Command* make_command(std::string_view text);
  void finish_rule();

  Builder& b_;
  PendingRule pending_;
};

// The file name and line number are saved and put back, so reports after an include name the outer
// file again. The pending rule is not saved: an included file may add commands to the rule before
// the include, but its end commits that rule.
void Reader::read(std::istream& in, const std::string& name) {
  std::string saved_name = b_.makefile;
  int saved_line = b_.line;
  if (b_.opt.print_lines) std::printf(">>>>>>>>>>>>>> Reading %s\n", name.c_str());
  b_.makefile = name;
  b_.line = 0;
  ++b_.open_makefiles;
  Conditionals cond;
  while (auto text = read_line(in, b_.line)) {
    check_interrupt(b_);
    line(*text, cond);
  }
  if (cond.depth != 0) fatal(b_, "missing endif");
  // Runs while the name and line still belong to this file, since committing the last rule can
  // itself be fatal.
  finish_rule();
  --b_.open_makefiles;
  b_.line = -1;
  if (b_.opt.print_lines) std::printf(">>>>>>>>>>>>>> End of  %s\n", name.c_str());
  b_.makefile = saved_name;
  b_.line = saved_line;
}

void Reader::line(const std::string& raw, Conditionals& cond) {
  std::string_view text = raw;
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  if (text.empty() || text.front() == '#') return;
  // Conditionals are examined even in skipped text, or a nested ifdef there would not be counted
  // and its endif would close the wrong level.
  if (conditional(text, cond) || cond.skip()) return;
  if (auto rest = directive(text, "include", false)) return include(*rest);
  if (auto rest = directive(text, "export", false)) return exportation(*rest);

  if (b_.opt.print_lines) std::printf("%s\n", raw.c_str());
  std::string_view cut = raw;
  // A "#" inside quotes is stepped over, so "a#b" survives. The cut is made on the raw line
  // because its leading white space is still needed below.
  for (size_t i = 0; i < cut.size(); i = skip_quoted(cut, i)) {
    if (cut[i] == '#') {
      cut = cut.substr(0, i);
      break;
    }
  }
  while (!cut.empty() && is_space(cut.back())) cut.remove_suffix(1);

  // Directives were recognised behind leading white space, so an indented "include x" never gets
  // here as a command.
  if (is_space(raw.front())) return command_line(cut);
  finish_rule();
  // Tried before the rule, so "x: y=z" defines a macro named "x:" and makes no target.
  if (define_from_text(b_, cut, 0)) return;
  rule_line(cut);
}

bool Reader::conditional(std::string_view text, Conditionals& cond) {
  bool negate = false;
  auto rest = directive(text, "ifdef", false);
  if (!rest) {
    rest = directive(text, "ifndef", false);
    negate = true;
  }
  if (rest) {
    if (cond.depth == kMaxDepth) fatal(b_, "ifdef/ifndef: nesting too deep");
    bool outer_skip = cond.skip();
    // Inside skipped text both flags stay true, so neither this branch nor its else is read, and
    // the macro name is not even expanded.
    bool skip = true, decided = true;
    if (!outer_skip) {
      std::string name = macro_name(b_, *rest);
      if (name.empty()) fatal(b_, "ifdef: missing or invalid macro name");
      bool defined = lookup_macro(b_, name).value.has_value();
      // An undefined name skips under ifdef (false == false), a defined one under ifndef (true ==
      // true). An empty value still counts as defined.
      skip = defined == negate;
      decided = !skip;
    }
    ++cond.depth;
    cond.skipping[cond.depth] = skip;
    cond.decided[cond.depth] = decided;
    return true;
  }
  if (directive(text, "else", true)) {
    if (cond.depth == 0) fatal(b_, "else: too much else");
    cond.skipping[cond.depth] = cond.decided[cond.depth];
    return true;
  }
  if (directive(text, "endif", true)) {
    if (cond.depth == 0) fatal(b_, "endif: too much endif");
    --cond.depth;
    return true;
  }
  return false;
}

void Reader::include(std::string_view rest) {
  std::string path = expand(b_, rest);
  if (path.empty()) fatal(b_, "include: requires a pathname");
  // At the limit nothing is opened, so a makefile that includes itself ends with the "cannot open"
  // report.
  auto in = b_.open_makefiles < kMaxOpenMakefiles ? b_.host.open_read(path) : nullptr;
  if (!in) fatal(b_, "cannot open " + path);
  read(*in, path);
}

void Reader::exportation(std::string_view rest) {
  std::string name = macro_name(b_, rest);
  if (name.empty()) fatal(b_, "export: missing or invalid macro name");
  Macro& m = lookup_macro(b_, name);
  // The environment gets the value as it expands now; later definitions do not reach it. A macro
  // without a value is exported as "".
  b_.host.set_env(name, expand_value(b_, m));
}

Command* Reader::make_command(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  Command c;
  // Prefixes may come in any order and repeat: "@-echo x" sets silent and ignore and leaves "echo
  // x". A blank ends the scan. The text stays unexpanded until the command runs.
  for (; !text.empty(); text.remove_prefix(1)) {
    if (text.front() == '@')
      c.silent = true;
    else if (text.front() == '-')
      c.ignore = true;
    else if (text.front() == '+')
      c.shell = true;
    else
      break;
  }
  c.text = text;
  b_.tables.commands.push_back(std::move(c));
  // Rules keep this pointer, so the table's container must not move its elements when it grows.
  return &b_.tables.commands.back();
}

void Reader::command_line(std::string_view text) {
  if (!pending_.active) fatal(b_, "rules must be after target");
  pending_.commands.push_back(make_command(text));
}

void Reader::rule_line(std::string_view text) {
  // Only the part before a ";" is expanded; the first ";" of the line so
  // joined, which may come from a macro's value, starts the command.
  size_t raw_semi = text.find(';');
  std::string line = expand(b_, text.substr(0, raw_semi));
  if (raw_semi != std::string_view::npos) line += text.substr(raw_semi);
  // With X = "a;echo x", the line "all: $(X) b ; more $(Z)" becomes "all: a;echo x b ; more $(Z)":
  // the head is "all: a" and the command "echo x b ; more $(Z)".
  size_t semi = line.find(';');
  std::string_view head = std::string_view(line).substr(0, semi);

  std::vector<std::string> targets;
  std::vector<std::string> deps;
  WordScanner scan(head);
  bool colon_seen = false;
  while (auto w = scan.next()) {
    if (colon_seen) {
      deps.emplace_back(*w);
      continue;
    }
    // The first word with a colon divides the lists: "a:b" gives target a and dependency b, and a
    // lone ":" gives neither.
    size_t colon = w->find(':');
    if (colon == std::string_view::npos) {
      targets.emplace_back(*w);
      continue;
    }
    colon_seen = true;
    if (colon > 0) targets.emplace_back(w->substr(0, colon));
    if (colon + 1 < w->size()) deps.emplace_back(w->substr(colon + 1));
  }
  if (!colon_seen) report(b_, -1, "Unexpected end of line seen");

  pending_ = PendingRule{};
  pending_.active = true;
  for (const std::string& t : targets) {
    Rule& r = b_.tables.rule(t);
    // The first target not starting with "." becomes the default goal, even if a later rule names
    // it again.
    if (!b_.tables.default_goal && t.front() != '.') b_.tables.default_goal = &r;
    pending_.targets.push_back(&r);
  }
  for (const std::string& d : deps) pending_.deps.push_back(&b_.tables.name(d));
  // A ";" with nothing behind it still adds a command, with empty text, so the rule counts as
  // having commands.
  if (semi != std::string::npos) pending_.commands.push_back(make_command(std::string_view(line).substr(semi + 1)));
}

void Reader::finish_rule() {
  if (!pending_.active) return;
  PendingRule rule = std::move(pending_);
  // Moving from the record leaves `active` true; this reset is what makes a second call return at
  // once.
  pending_ = PendingRule{};
  bool new_commands = !rule.commands.empty();
  for (Rule* r : rule.targets) {
    const std::string& name = r->name->name;
    if (name.front() == '.') {
      if (name == ".SILENT") b_.opt.silent = true;
      if (name == ".IGNORE") b_.opt.ignore = true;
      if (name == ".SUFFIXES") b_.tables.suffixes = r;
      // ".SUFFIXES:" alone empties the list, while ".PRECIOUS:" alone changes nothing.
      if (rule.deps.empty() && name != ".PRECIOUS") r->deps.clear();
      if (new_commands) r->commands.clear();
    }
    r->deps.insert(r->deps.end(), rule.deps.begin(), rule.deps.end());
    // Dependencies add up over several rules, but only one of them may bring commands. Names
    // starting with "." had theirs cleared above, so for them the newest commands win. All targets
    // of one rule share the same Command records.
    if (!r->commands.empty() && new_commands) fatal(b_, "Too many rules defined for target " + name);
    r->commands.insert(r->commands.end(), rule.commands.begin(), rule.commands.end());
  }
}

}  // namespace

void read_makefile(Builder& b, std::istream& in, const std::string& name) {
  Reader(b).read(in, name);
}

}  // namespace mk
