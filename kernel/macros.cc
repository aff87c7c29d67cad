#include "kernel/macros.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "kernel/error.h"
#include "kernel/namehash.h"
#include "kernel/output.h"
#include "platform/files.h"

namespace {

constexpr const char* kPrefix = "Macro expansion error: ";
constexpr size_t kBuffer = 200;  // each expansion buffer, NUL included
constexpr size_t kMaxWord = 49;
constexpr int kMaxPasses = 50;

struct MacroRec : NameNode {
  int params = 0;
  std::string body;
  MacroRec* sorted_next = nullptr;
  Macro view{};  // what MacroListHead hands out
};

struct MacroTable {
  NameHash table{31};
  RecPool<MacroRec> pool{32};
  MacroRec* head = nullptr;
};

std::unique_ptr<MacroTable> macros;

MacroTable& Table() {
  if (!macros) macros = std::make_unique<MacroTable>();
  return *macros;
}

bool IsWordStart(int c) { return std::isalpha(c) || c == '_'; }
bool IsWordChar(int c) { return std::isalnum(c) || c == '_' || c == '.'; }

// The largest n of any $n outside double-quoted strings.
int CountParams(const std::string& body) {
  int max = 0;
  bool quoted = false;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '\\' && quoted && i + 1 < body.size()) {
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '$' && !quoted && i + 1 < body.size() && std::isdigit(static_cast<unsigned char>(body[i + 1]))) {
      int n = 0;
      while (i + 1 < body.size() && std::isdigit(static_cast<unsigned char>(body[i + 1])))
        n = std::min(n * 10 + (body[++i] - '0'), 10000);
      max = std::max(max, n);
    }
  }
  return max;
}

void RelinkViews() {
  for (MacroRec* m = Table().head; m; m = m->sorted_next)
    m->view = Macro{m->name.c_str(), m->params, m->body.c_str(), m->sorted_next ? &m->sorted_next->view : nullptr};
}

// The destination of one expansion pass.
class Out {
 public:
  void Put(char c) {
    if (text.size() + 1 >= kBuffer) ReportError("%s out of space", kPrefix);
    text.push_back(c);
  }
  // A whole body or argument.
  void PutAll(const std::string& s) {
    if (text.size() + s.size() >= kBuffer) ReportError("%s expansion too large", kPrefix);
    text += s;
  }
  std::string text;
};

// Index just past the double-quoted string that starts at i.
size_t SkipString(const std::string& s, size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size())
      ++i;
    else if (s[i] == '"')
      return i + 1;
  }
  return s.size();
}

// Reads the n arguments of a call whose '(' is at i; returns the index
// after the ')'.
size_t ReadArgs(const std::string& s, size_t i, int n, std::vector<std::string>& args) {
  ++i;  // '('
  for (int k = 1; k <= n; ++k) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    int depth = 0;
    while (i < s.size()) {
      char c = s[i];
      if (c == '"') {
        i = SkipString(s, i);
        continue;
      }
      if (c == '(') ++depth;
      if (c == ')' && depth-- == 0) break;
      if (c == ',' && depth == 0) break;
      ++i;
    }
    if (i >= s.size()) ReportError(k < n ? "%s missing ','" : "%s missing ')'", kPrefix);
    if (i == start) ReportError("%s not enough args", kPrefix);
    args.push_back(s.substr(start, i - start));
    if (s[i] == ')' && k < n) ReportError("%s not enough args", kPrefix);
    if (s[i] == ',' && k == n) ReportError("%s missing ')'", kPrefix);
    ++i;
  }
  return i;
}

void PutBody(Out& out, const std::string& body, const std::vector<std::string>& args) {
  std::string text;
  for (size_t i = 0; i < body.size();) {
    char c = body[i];
    if (c == '"') {
      size_t end = SkipString(body, i);
      text.append(body, i, end - i);
      i = end;
    } else if (c == '$' && i + 1 < body.size() && std::isdigit(static_cast<unsigned char>(body[i + 1]))) {
      size_t j = i + 1;
      size_t k = 0;
      while (j < body.size() && std::isdigit(static_cast<unsigned char>(body[j])))
        k = std::min<size_t>(k * 10 + static_cast<size_t>(body[j++] - '0'), 10000);
      // $0 names no argument: it stays as text.
      if (k >= 1 && k <= args.size()) {
        if (text.size() + args[k - 1].size() >= kBuffer) ReportError("%s expansion too large", kPrefix);
        text += args[k - 1];
      } else {
        text.append(body, i, j - i);
      }
      i = j;
    } else {
      text.push_back(c);
      ++i;
    }
  }
  out.PutAll(text);
}

// One pass; returns whether a macro was expanded.
bool ExpandPass(const std::string& src, Out& out) {
  bool expanded = false;
  size_t i = 0;
  while (i < src.size()) {
    unsigned char c = static_cast<unsigned char>(src[i]);
    if (c == '"') {
      size_t end = SkipString(src, i);
      for (size_t j = i; j < end; ++j) out.Put(src[j]);
      i = end;
      continue;
    }
    if (!IsWordStart(c)) {
      out.Put(src[i++]);
      continue;
    }
    size_t start = i;
    while (i < src.size() && IsWordChar(static_cast<unsigned char>(src[i]))) ++i;
    std::string word = src.substr(start, i - start);
    MacroRec* m = word.size() <= kMaxWord ? static_cast<MacroRec*>(Table().table.Lookup(word.c_str())) : nullptr;
    // "!=" after a word is the operator, never a suppression mark.
    bool bang = m && i < src.size() && src[i] == '!' && !(i + 1 < src.size() && src[i + 1] == '=');
    if (bang && !(i + 1 < src.size() && src[i + 1] == '!')) {
      for (char w : word) out.Put(w);
      ++i;  // the '!' is dropped
      continue;
    }
    if (bang) ++i;  // "!!": expand and keep one '!'
    if (!m) {
      for (char w : word) out.Put(w);
      continue;
    }
    std::vector<std::string> args;
    if (m->params > 0) {
      size_t j = i;
      while (j < src.size() && (src[j] == ' ' || src[j] == '\t')) ++j;
      if (j >= src.size() || src[j] != '(') ReportError("%s missing '('", kPrefix);
      i = ReadArgs(src, j, m->params, args);
    }
    PutBody(out, m->body, args);
    expanded = true;
  }
  return expanded;
}

}  // namespace

void InitMacros() { macros = std::make_unique<MacroTable>(); }

bool HaveMacros() { return Table().head != nullptr; }

void DefineMacro(const char* name, const char* body) {
  MacroTable& t = Table();
  bool created = false;
  MacroRec* m;
  try {
    m = InsertName(t.table, name, t.pool, &created);
  } catch (const std::bad_alloc&) {
    ReportError("Can't define macro: out of space");
  }
  if (!created) CmdPrintf("Redefining macro: %s\n", name);
  try {
    m->body = body;
  } catch (const std::bad_alloc&) {
    ReportError("Can't define macro: out of space");
  }
  m->params = CountParams(m->body);
  if (created) {
    MacroRec** link = &t.head;
    while (*link && (*link)->name < m->name) link = &(*link)->sorted_next;
    m->sorted_next = *link;
    *link = m;
  }
  RelinkViews();
}

void UndefMacro(const char* name) {
  MacroTable& t = Table();
  auto* m = static_cast<MacroRec*>(t.table.Lookup(name));
  if (!m) ReportError("Unknown macro '%s'", name);
  for (MacroRec** link = &t.head; *link; link = &(*link)->sorted_next) {
    if (*link == m) {
      *link = m->sorted_next;
      break;
    }
  }
  t.table.Remove(name);
  m->name.clear();
  m->body.clear();
  m->sorted_next = nullptr;
  RelinkViews();
}

void ClearMacros() {
  while (Table().head) {
    std::string name = Table().head->name;
    UndefMacro(name.c_str());
  }
}

void ShowMacro(const char* name) {
  auto* m = static_cast<MacroRec*>(Table().table.Lookup(name));
  if (!m) ReportError("Unknown macro '%s'", name);
  CmdPrintf("%s\n", m->body.c_str());
}

void ListMacros() {
  if (!Table().head) {
    CmdPrintf("No macros defined\n");
    return;
  }
  static const char kBlanks[] = "                ";
  for (MacroRec* m = Table().head; m; m = m->sorted_next) {
    int pad = std::max(0, 15 - static_cast<int>(m->name.size()));
    CmdPrintf("%s%.*s ", m->name.c_str(), pad, kBlanks);
    CmdPrintf("%s\n", m->body.c_str());
  }
}

void SaveMacros(const char* file, bool ask) {
  if (!file || !*file) ReportError("'save' must have a filename; type 'help save' for more information");
  if (!Table().head) ReportError("No macros to save; file not created");
  if (ask && platform::file_exists(file) && !AskYesNo("That file exists; do you wish to overwrite it? ")) return;
  FILE* f = std::fopen(file, "w");
  if (!f) ReportError("Can't open file '%s'", file);
  for (MacroRec* m = Table().head; m; m = m->sorted_next) {
    std::fprintf(f, "set %s \"", m->name.c_str());
    // Backslashes are doubled as well as quotes escaped, so that reading
    // the line back gives the body unchanged.
    for (char c : m->body) {
      if (c == '"' || c == '\\') std::fputc('\\', f);
      std::fputc(c, f);
    }
    std::fputs("\"\n", f);
  }
  if (!platform::close_written(f)) ReportError("Can't write file '%s': %s", file, std::strerror(errno));
}

std::string ExpandMacros(const char* line) {
  std::string text;
  for (int pass = 0;; ++pass) {
    if (pass > kMaxPasses) ReportError("%s expansion looping", kPrefix);
    Out out;
    bool expanded = ExpandPass(pass == 0 ? std::string(line ? line : "") : text, out);
    text = std::move(out.text);
    if (!expanded) return text;
  }
}

const Macro* MacroListHead() { return Table().head ? &Table().head->view : nullptr; }
