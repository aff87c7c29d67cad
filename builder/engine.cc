/*
 * Decides whether a target is out of date and brings it up to date, dependencies first.
 * make_target turns away names already considered or still being made; make_known_target then
 * compares a rule's dependencies with the target, and infer looks for a source through the suffix
 * rules when there are no commands. The link between the steps is NameRecord::time: kMissing means
 * still to be considered, and another value is what dependants compare themselves with. A target
 * abandoned by its commands keeps kMissing.
 */
#include "builder/engine.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>

#include "builder/macros.h"
#include "builder/runner.h"
#include "builder/text.h"
#include "platform/files.h"

namespace mk {

namespace {

constexpr int kMaxMaking = 500;  // targets made inside each other

std::string hex_time(int64_t t) {
  if (t == kMissing) return "0x80000000";
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%08" PRIx64, static_cast<uint64_t>(t));
  return buf;
}

void print_comparison(const std::string& target, int64_t t, const std::string& dep, int64_t dt) {
  std::printf("%s (%s) %s than %s (%s)\n", target.c_str(), hex_time(t).c_str(), t < dt ? "older" : "newer",
              dep.c_str(), hex_time(dt).c_str());
}

// Defines NAME, NAMED (directory part, "." when none) and NAMEF.
void define_automatic(Builder& b, const std::string& name, const std::string& value) {
  std::optional<std::string> dir;
  std::string file(file_part(value, &dir));
  define_macro(b, name, value, 0);
  define_macro(b, name + "D", dir ? *dir : ".", 0);
  define_macro(b, name + "F", file, 0);
}

std::string file_parts(const std::string& words) {
  std::string out;
  for (const std::string& w : split_words(words)) out += std::string(file_part(w)) + " ";
  return out;
}

void touch(const std::string& name) {
  std::printf("touch %s\n", name.c_str());
  std::fflush(stdout);
  if (!platform::touch_file(name)) {
    std::perror("touch");
    throw Exit{1};
  }
}

// The time a made target shows its dependants.
int64_t made_time(Builder& b, const std::string& name) {
  // An inferred source need not have a name record, since infer builds its name from the target's;
  // then the file itself is asked.
  NameRecord* rec = b.tables.find_name(name);
  if (rec && rec->time != kMissing) return rec->time;
  return file_time(b, name);
}

// Runs the commands of an inference rule or .DEFAULT for `name`, or
// touches it. False when the target was abandoned.
bool rebuild(Builder& b, const std::string& name, const std::vector<Command*>& commands, const std::string& base,
             const std::string& source) {
  // Set under a dry run as well, because the exit status of -q depends on it.
  b.rebuilding = true;
  if (b.opt.touch) {
    touch(name);
    return true;
  }
  define_automatic(b, "*", base);
  define_automatic(b, "<", source);
  define_automatic(b, "@", name);
  return !run_commands(b, commands, &name);
}

// Tries the suffixes in their listed order. For main.obj with .c in the list, it looks for a rule
// named ".c.obj" and for the source main.c, and the first source that calls for a rebuild wins.
// `rule` is the target's own rule without commands, or null; `out_of_date` says that a dependency
// of that rule is newer than the target.
int infer(Builder& b, const std::string& name, Rule* rule, bool must_exist, bool out_of_date) {
  size_t dot = name.rfind('.');
  std::string suffix = dot == std::string::npos ? "" : name.substr(dot);
  std::string base = name.substr(0, dot == std::string::npos ? name.size() : dot);
  int64_t t = file_time(b, name);
  bool success = false;

  std::vector<NameRecord*> suffixes;
  if (b.tables.suffixes) suffixes = b.tables.suffixes->deps;
  for (NameRecord* s : suffixes) {
    Rule* inference = b.tables.find_rule(s->name + suffix);
    if (!inference) continue;
    std::string source = base + s->name;
    // A dependency with the wanted file name replaces the guessed path: if main.obj lists
    // src/main.c, that is the source instead of main.c.
    if (rule) {
      std::string wanted = std::string(file_part(base)) + s->name;
      for (NameRecord* d : rule->deps)
        if (file_part(d->name) == wanted) {
          source = d->name;
          break;
        }
    }
    int made = 0;
    // A source that doesn't exist is tried only when the target's own dependencies call for a
    // rebuild. Passing false keeps a failed try from ending the run, so the next suffix gets its
    // turn.
    if (file_time(b, source) != kMissing || out_of_date) made = make_target(b, source, false);
    int64_t st = made_time(b, source);
    // A missing target has the time kMissing, so an existing source counts as newer.
    if (st > t || (out_of_date && made)) {
      if (b.time_level >= 1) print_comparison(name, t, source, st);
      std::vector<Command*> commands = inference->commands;
      if (!rebuild(b, name, commands, base, source)) return 0;
      success = true;
      break;
    }
    if (b.time_level >= 2 && st != kMissing) print_comparison(name, t, source, st);
  }

  // .DEFAULT stands in for a target that nothing else can make.
  if (!success && t == kMissing) {
    if (Rule* fallback = b.tables.find_rule(".DEFAULT")) {
      std::vector<Command*> commands = fallback->commands;
      if (!rebuild(b, name, commands, base, "")) return 0;
      success = true;
    } else if (must_exist) {
      fatal(b, "Don't know how to make " + name);
    }
  }
  // Under a dry run the file was not written, so the start time stands in and dependants see it as
  // rebuilt. Otherwise the time is read afresh, as commands may have changed the file.
  if (NameRecord* rec = b.tables.find_name(name))
    rec->time = success && b.opt.dry_run ? b.start_time : file_time(b, name, true);
  return success || t != kMissing;
}

int make_known_target(Builder& b, const std::string& name, bool must_exist) {
  Rule* rule = b.tables.find_rule(name);
  if (!rule) return infer(b, name, nullptr, must_exist, false);

  int64_t t = file_time(b, name);
  // One above kMissing, so a missing target without dependencies is out of date and its commands
  // run, while an existing one is left as it is.
  int64_t newest = kMissing + 1;
  std::string newer, other;
  int report = 0;
  std::vector<NameRecord*> deps = rule->deps;
  for (NameRecord* d : deps) {
    report |= make_target(b, d->name, must_exist);
    // Read after make_target, which fills in the dependency's time.
    int64_t dt = d->time;
    if (dt > newest) newest = dt;
    bool is_newer = dt > t;
    (is_newer ? newer : other) += d->name + " ";
    if (b.time_level >= 2 || (b.time_level == 1 && is_newer)) print_comparison(name, t, d->name, dt);
  }
  // Set after the loop, since making a dependency defines the same macros for itself. For a target
  // of time 5 with a.c at 3 and b.h at 9, "?" is "b.h " and "!" is "a.c b.h ".
  define_macro(b, "?", newer, 0);
  define_macro(b, "!", other + newer, 0);
  define_macro(b, "?F", file_parts(newer), 0);
  define_macro(b, "!F", file_parts(other + newer), 0);

  // A rule without commands may just group its dependencies, so finding no inference is no error
  // here; the result then tells whether a dependency was available.
  if (rule->commands.empty()) return infer(b, name, rule, false, newest > t) ? 1 : report;
  NameRecord& rec = *rule->name;
  if (newest <= t) {
    rec.time = t;
    return report;
  }
  b.rebuilding = true;
  if (b.opt.touch) {
    touch(name);
  } else {
    // Only inference has a base and a source; clearing both keeps values from an earlier target
    // out of these commands.
    define_automatic(b, "*", "");
    define_automatic(b, "<", "");
    define_automatic(b, "@", name);
    std::vector<Command*> commands = rule->commands;
    if (run_commands(b, commands, &name)) return 0;
  }
  // Commands that leave no file behind still count as done: the missing file gets the start time,
  // so the target is not made a second time.
  rec.time = b.opt.dry_run ? b.start_time : file_time(b, name, true);
  return 1;
}

}  // namespace

int64_t file_time(Builder& b, const std::string& name, bool missing_is_now) {
  check_interrupt(b);
  if (auto t = platform::file_time(name)) return *t;
  return missing_is_now ? b.start_time : kMissing;
}

// In a circle a -> b -> a, the second request for a returns 1 at once. The time of a is still
// kMissing then, so it doesn't make b look out of date.
int make_target(Builder& b, const std::string& name, bool must_exist) {
  NameRecord* rec = b.tables.find_name(name);
  if (rec && rec->time != kMissing) return 1;
  // Every target made inside another takes stack, and so does every nested
  // build: a chain this deep, or a makefile that starts itself, fails as an
  // allocation does instead of overflowing the stack.
  if (b.making >= kMaxMaking) fatal(b, "no room");
  // A target met again while it is being made is a circular dependency:
  // it is taken as it stands.
  if (!b.tables.in_progress.insert(name).second) return 1;
  ++b.making;
  // A destructor undoes both marks, so they are also cleared when an Exit passes through. It holds
  // `name` by reference, so the caller's string must outlive the call.
  struct Done {
    Builder& b;
    const std::string& name;
    ~Done() {
      b.tables.in_progress.erase(name);
      --b.making;
    }
  } done{b, name};
  return make_known_target(b, name, must_exist);
}

void remove_current_target(Builder& b) {
  if (!b.current_target) return;
  std::string target = std::move(*b.current_target);
  b.current_target.reset();
  if (Rule* precious = b.tables.find_rule(".PRECIOUS"))
    for (NameRecord* d : precious->deps)
      if (d->name == target) return;
  int error = 0;
  // Directories are kept away from std::remove, which on POSIX systems deletes an empty one.
  if (platform::is_directory(target))
    error = EISDIR;
  else if (std::remove(target.c_str()) != 0)
    error = errno;
  if (error == ENOENT) return;
  std::string message = std::string(kProgram) + ": " + target + (error ? " could not be removed.\n" : " removed.\n");
  std::fflush(stdout);
  std::fputs(message.c_str(), b.errors);
  std::fflush(b.errors);
}

}  // namespace mk
