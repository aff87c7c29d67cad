/*
 * Evaluates a function call taken from a macro reference, such as "match .c a.c b.h".
 * call_function reads the first word, finds it in kFunctions and passes the same scanner on, so
 * the function continues at its first argument. The result is returned as text; an unknown
 * function or a missing required argument ends the run through fatal.
 */
#include "builder/functions.h"

#include "builder/text.h"

namespace mk {

namespace {

constexpr size_t kMaxSeparator = 81;

std::string_view rest_after(const WordScanner& scan) {
  std::string_view rest = scan.rest();
  while (!rest.empty() && is_space(rest.front())) rest.remove_prefix(1);
  return rest;
}

std::string join(WordScanner& scan, std::string_view separator) {
  std::string out;
  bool first = true;
  while (auto w = scan.next()) {
    if (!first) out += separator;
    out += *w;
    first = false;
  }
  return out;
}

// A separator in double quotes: quotes dropped, "\n", "\t", octal "\101"
// and "\c" decoded.
std::string decode_separator(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A bare quote is dropped wherever it stands. A quote after a backslash is kept, because the
    // escape code below reads it.
    if (c == '"') continue;
    // A backslash at the very end has nothing to escape and stands for itself.
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    c = text[++i];
    if (c == 'n') {
      out += '\n';
    } else if (c == 't') {
      out += '\t';
    } else if (c >= '0' && c <= '7') {
      int value = 0;
      for (int digits = 0; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits, ++i)
        value = value * 8 + (text[i] - '0');
      // The digit loop stops one past the last digit, and the outer loop will advance again.
      // "\101" runs through 1, 8 and 65 and gives 'A'.
      --i;
      out += static_cast<char>(value);
    } else {
      out += c;
    }
  }
  return out;
}

// Keeps the words whose text from the last dot on equals the suffix: ".c main.c util.h lib.c"
// gives "main.c lib.c".
std::string fn_match(Builder& b, WordScanner& scan) {
  auto suffix = scan.next();
  if (!suffix || suffix->front() != '.') fatal(b, "match: first argument (suffix) is missing");
  std::string out;
  while (auto w = scan.next()) {
    size_t dot = w->rfind('.');
    if (dot == std::string_view::npos || w->substr(dot) != *suffix) continue;
    if (!out.empty()) out += ' ';
    out += *w;
  }
  return out;
}

// Joins the remaining words with the separator between them: "+ a.obj b.obj" gives "a.obj+b.obj".
std::string fn_separate(Builder& b, WordScanner& scan) {
  auto separator = scan.next();
  if (!separator) fatal(b, "separate: first argument (separator) is missing");
  if (separator->size() > kMaxSeparator) fatal(b, "separate: first argument too long");
  std::string sep = separator->front() == '"' ? decode_separator(*separator) : std::string(*separator);
  return join(scan, sep);
}

std::string fn_protect(Builder& b, WordScanner& scan) {
  std::string_view rest = rest_after(scan);
  return rest.empty() ? std::string() : protect(rest);
}

std::string fn_exist(Builder& b, WordScanner& scan) {
  auto file = scan.next();
  if (!file) fatal(b, "exist: first argument (file name) is missing");
  // A missing file gives empty text before the second argument is looked at, so that argument's
  // absence is fatal only when the file exists.
  if (!b.host.exists(std::string(*file))) return {};
  std::string_view rest = rest_after(scan);
  if (rest.empty()) fatal(b, "exist: second argument is missing");
  return std::string(rest);
}

struct Function {
  std::string_view word;
  std::string (*call)(Builder&, WordScanner&);
};

constexpr Function kFunctions[] = {
    {"match", fn_match},
    {"separate", fn_separate},
    {"protect", fn_protect},
    {"exist", fn_exist},
};

}  // namespace

std::string call_function(Builder& b, std::string_view call) {
  WordScanner scan(call);
  auto word = scan.next();
  if (!word) return {};
  for (const Function& f : kFunctions)
    if (f.word == *word) return f.call(b, scan);
  fatal(b, "Unknown function: " + std::string(*word));
}

}  // namespace mk
