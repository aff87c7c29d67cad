/*
 * Stores macro definitions and replaces references in text by their values. Records form a stack:
 * a nested build's definition shadows the outer one, which returns when the stack is cut back.
 * lookup_macro gives every name it is asked for a record, filled from the environment at first
 * use. expand and expand_value call each other for values that hold references, and BusyGuard
 * marks the value in work so that a loop ends the run.
 */
#include "builder/macros.h"

#include "builder/functions.h"
#include "builder/text.h"

namespace mk {

namespace {

constexpr size_t kMaxOpen = 32;       // "$(" levels open in one reference
constexpr size_t kMaxName = 96;       // characters of one reference
constexpr int kMaxExpanding = 1000;   // values expanded inside values
// Texts that double with every definition would take all memory: past
// this size an expansion fails as an allocation does.
constexpr size_t kMaxText = size_t{16} << 20;

// Adding to the end of a deque leaves references to its elements valid, so a Macro& held during an
// expansion survives records pushed meanwhile.
Macro& push_record(Builder& b, const std::string& name, int priority) {
  MacroTable& t = b.macros;
  Macro m;
  m.name = name;
  m.priority = priority;
  m.level = b.level;
  auto it = t.newest.find(name);
  if (it != t.newest.end()) m.shadowed = it->second;
  t.records.push_back(std::move(m));
  t.newest[name] = t.records.size() - 1;
  return t.records.back();
}

char closer_of(char open) { return open == '(' ? ')' : '}'; }

struct BusyGuard {
  Macro& m;
  Builder& b;
  BusyGuard(Builder& builder, Macro& macro) : m(macro), b(builder) {
    ++m.busy;
    if (++b.expanding > kMaxExpanding) fatal(b, "Macro/function nesting too deep: " + m.name);
  }
  ~BusyGuard() {
    --m.busy;
    --b.expanding;
  }
};

}  // namespace

Macro& lookup_macro(Builder& b, const std::string& name, int priority) {
  auto it = b.macros.newest.find(name);
  if (it != b.macros.newest.end()) {
    Macro& m = b.macros.records[it->second];
    // With A=$(B) and B=$(A), expanding A reaches A again while it is busy. define_macro passes
    // here too, so redefining a macro during its own expansion is equally fatal.
    if (m.busy) fatal(b, "Loop detected while expanding " + name);
    return m;
  }
  Macro& m = push_record(b, name, priority);
  m.value = b.host.get_env(name);
  // Under -e the environment's value outranks later definitions of priority 0.
  if (m.value && b.opt.env_override) m.priority = 1;
  return m;
}

void define_macro(Builder& b, const std::string& name, const std::string& value, int priority) {
  Macro* m = &lookup_macro(b, name, priority);
  if (m->priority != 0 && priority == 0) return;
  // A record from an outer level is shadowed, not overwritten, so the outer build finds its own
  // value again.
  if (m->level < b.level) m = &push_record(b, name, m->priority);
  m->value = value;
  m->priority = priority;
}

bool define_from_text(Builder& b, std::string_view text, int priority) {
  size_t eq = text.find('=');
  if (eq == std::string_view::npos) return false;
  size_t end = 0;
  while (end < eq && !is_space(text[end])) ++end;
  std::string name(text.substr(0, end));
  // Both spellings of an append are taken. In "A+=x" the plus belongs to the name "A+" and is cut
  // off below; in "A +=x" the name already ends at the space.
  bool append = eq > 0 && text[eq - 1] == '+';
  if (name.empty() || name == "+") fatal(b, "Badly formed macro");
  if (append && end == eq) name.pop_back();
  name = expand(b, name);
  if (name.empty()) fatal(b, "Badly formed macro");

  size_t start = eq + 1;
  while (start < text.size() && is_space(text[start])) ++start;
  // References are expanded now, except function calls and references to the macro being defined,
  // which are written back as text. A call such as $(match .c $(SRC)) is stored with SRC replaced
  // and runs when the macro is used.
  std::string value = expand(b, text.substr(start), &name);
  if (append) {
    const Macro& old = lookup_macro(b, name, priority);
    if (old.value) value = *old.value + " " + value;
  }
  define_macro(b, name, value, priority);
  return true;
}

void define_builtin_macros(Builder& b) { define_macro(b, "$", "$", 0); }

std::string expand_value(Builder& b, Macro& m, const std::string* kept) {
  if (!m.value) return {};
  BusyGuard busy(b, m);
  return expand(b, *m.value, kept);
}

std::string expand(Builder& b, std::string_view text, const std::string* kept) {
  std::string out;
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    size_t dollar = text.find('$', i);
    if (dollar == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    out += text.substr(i, dollar - i);
    if (out.size() > kMaxText) fatal(b, "no room");
    i = dollar + 1;
    if (i == n) fatal(b, "syntax error, incomplete macro.");
    char open = text[i++];
    bool paren = open == '(' || open == '{';
    std::string name;
    if (!paren) {
      name = open;
    } else {
      // A stack of the closers still awaited: after "$(x ${" it holds ")}". Nested references are
      // collected unexpanded, with their own brackets; the outermost closer is not collected.
      std::string closers(1, closer_of(open));
      auto collect = [&](char c) {
        if (name.size() >= kMaxName) fatal(b, "Macro too long: " + name);
        name += c;
      };
      while (!closers.empty() && i < n) {
        char c = text[i++];
        if (c == '$' && i < n && (text[i] == '(' || text[i] == '{')) {
          if (closers.size() >= kMaxOpen) fatal(b, "Macro/function nesting too deep: " + name);
          closers += closer_of(text[i]);
          collect(c);
          collect(text[i++]);
        } else if (c == closers.back()) {
          closers.pop_back();
          if (!closers.empty()) collect(c);
        } else {
          collect(c);
        }
      }
      if (!closers.empty()) fatal(b, "Improper macro.\n" + out);
    }

    auto put_back = [&] {
      out += '$';
      if (paren) out += open;
      out += name;
      if (paren) out += closer_of(open);
    };
    // A blank inside the reference makes it a function call. References among its arguments are
    // expanded first, so the function sees plain words.
    if (name.find_first_of(" \t") != std::string::npos) {
      if (name.find('$') != std::string::npos) name = expand(b, name, kept);
      if (kept)
        put_back();
      else
        out += call_function(b, name);
    } else if (kept && name == *kept) {
      put_back();
    } else {
      Macro& m = lookup_macro(b, name);
      if (m.value) {
        // A one-character value is taken literally. This lets "$$" give "$": the value of the
        // macro "$" is itself a dollar, and expanding it would fail as an incomplete macro.
        if (m.value->size() > 1 && m.value->find('$') != std::string::npos)
          out += expand_value(b, m, kept);
        else
          out += *m.value;
      }
    }
  }
  if (out.size() > kMaxText) fatal(b, "no room");
  return out;
}

}  // namespace mk
