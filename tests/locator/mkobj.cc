// mkobj: writes a relocatable IEEE-695 object from a line-oriented text, for
// the locator's tests. One record a line, in the grammar's terms:
//   MB 251B main        AD 8 3 M        AS W0 0x40       ST 1 XRY1 code
//   SA 1 2              NI 1 _main      AS I1 L1 4 +     LD 01 02 03
//   LR #0102 [ L1 4 + ] raw f3           BB1 0/4 types    BE
// Numbers are decimal or 0x hexadecimal (n/w forces w value bytes), "-" is
// an omitted field, names are words, variables a letter with an index
// ("L-" without one), operators their IEEE-695 names ("@-" is minus) or
// @xx in hex, "$hex" bytes put in as they are. ';' starts a comment.
// Usage: mkobj [-o out] [in]   (standard input and output by default)
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "objlib/i3e_emlw.h"

namespace {

// Everything goes through the library's low-layer emitters into `out`.
std::vector<uint8_t> out;
int to_out(int byte, FILE*) {
  out.push_back(static_cast<uint8_t>(byte));
  return byte;
}
FILE* const sink = stdout;  // the hook never writes to it
int line_number = 0;
int mau_bytes = 1;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "mkobj: line %d: %s\n", line_number, what.c_str());
  std::exit(2);
}

bool parse_u64(const std::string& w, uint64_t& v) {
  if (w.empty() || !std::isdigit(static_cast<unsigned char>(w[0]))) return false;
  char* end = nullptr;
  v = std::strtoull(w.c_str(), &end, 0);
  return *end == '\0';
}

void number(uint64_t v, int width = 0) {
  if (width == 0 && v <= 0xFFFFFFFFu) {
    i3e_emit_long(static_cast<uint32_t>(v), sink);
    return;
  }
  int n = 1;
  while (n < 8 && (v >> (8 * n)) != 0) ++n;
  if (width) n = width;
  out.push_back(static_cast<uint8_t>(0x80 + n));
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool try_number(const std::string& w) {
  size_t slash = w.find('/');
  uint64_t v = 0, width = 0;
  if (slash != std::string::npos) {
    if (!parse_u64(w.substr(0, slash), v) || !parse_u64(w.substr(slash + 1), width) || width < 1 ||
        width > 8)
      return false;
    number(v, static_cast<int>(width));
    return true;
  }
  if (!parse_u64(w, v)) return false;
  number(v);
  return true;
}

void num_word(const std::string& w) {
  if (w == "-")
    out.push_back(0x80);
  else if (!try_number(w))
    fail("number expected: " + w);
}

void name(const std::string& w) {
  if (w == "-") {
    out.push_back(0x80);
    return;
  }
  std::string text = w == "''" ? "" : w;
  if (!i3e_emit_name(text.c_str(), sink)) fail("name too long: " + w);
}

void letter(char c) {
  if (c < 'A' || c > 'Z') fail(std::string("letter expected: ") + c);
  i3e_emit_var(c, sink);
}

struct Op {
  const char* name;
  uint8_t code;
};
constexpr Op kOps[] = {
    {"@F", 0xA0},   {"@T", 0xA1},   {"@ABS", 0xA2}, {"@NEG", 0xA3},    {"@NOT", 0xA4},
    {"+", 0xA5},    {"@-", 0xA6},  {"/", 0xA7},    {"*", 0xA8},       {"@MAX", 0xA9},
    {"@MIN", 0xAA}, {"@MOD", 0xAB}, {"<", 0xAC},    {">", 0xAD},       {"=", 0xAE},
    {"/=", 0xAF},   {"@AND", 0xB0}, {"@OR", 0xB1},  {"@XOR", 0xB2},    {"@EXT", 0xB3},
    {"@INS", 0xB4}, {"@ERR", 0xB5}, {"@IF", 0xB6},  {"@ELSE", 0xB7},   {"@END", 0xB8},
    {"@ESCAPE", 0xB9},
};

bool try_op(const std::string& w) {
  for (const Op& op : kOps)
    if (w == op.name) {
      i3e_emit_op(op.code, sink);
      return true;
    }
  if (w.size() == 3 && w[0] == '@' && std::isxdigit(static_cast<unsigned char>(w[1]))) {
    i3e_emit_op(static_cast<int>(std::strtoul(w.c_str() + 1, nullptr, 16)), sink);
    return true;
  }
  return false;
}

// A variable: letter, then an index, "-" for an omitted one, or nothing.
bool try_variable(const std::string& w) {
  if (w.empty() || w[0] < 'A' || w[0] > 'Z') return false;
  std::string rest = w.substr(1);
  uint64_t index = 0;
  if (!rest.empty() && rest != "-" && !parse_u64(rest, index)) return false;
  letter(w[0]);
  if (rest == "-")
    out.push_back(0x80);
  else if (!rest.empty())
    number(index);
  return true;
}

void variable(const std::string& w) {
  if (!try_variable(w)) fail("variable expected: " + w);
}

void hex_bytes(const std::vector<std::string>& words, size_t from);

// Any word of an expression or a block head; "$hex" is put in verbatim.
void word(const std::string& w) {
  if (w[0] == '$') {
    hex_bytes({"", w.substr(1)}, 1);
  } else if (w == "-") {
    out.push_back(0x80);
  } else if (!try_number(w) && !try_op(w) && !try_variable(w)) {
    fail("unknown word: " + w);
  }
}

void hex_bytes(const std::vector<std::string>& words, size_t from) {
  for (size_t i = from; i < words.size(); ++i) {
    const std::string& w = words[i];
    for (size_t j = 0; j + 1 < w.size() + 1; j += 2) {
      if (j + 2 > w.size()) fail("hex bytes expected: " + w);
      out.push_back(static_cast<uint8_t>(std::strtoul(w.substr(j, 2).c_str(), nullptr, 16)));
    }
  }
}

struct Record {
  const char* word;
  uint8_t code;
  int block;  // -1 for no block
};
constexpr Record kRecords[] = {
    {"MB", 0xE0, -1}, {"ME", 0xE1, -1}, {"AS", 0xE2, -1}, {"IR", 0xE3, -1}, {"LR", 0xE4, -1},
    {"SB", 0xE5, -1}, {"ST", 0xE6, -1}, {"SA", 0xE7, -1}, {"NI", 0xE8, -1}, {"NX", 0xE9, -1},
    {"CO", 0xEA, -1}, {"DT", 0xEB, -1}, {"AD", 0xEC, -1}, {"LD", 0xED, -1}, {"EE", 0xEE, -1},
    {"EF", 0xEF, -1}, {"NN", 0xF0, -1}, {"AT", 0xF1, -1}, {"TY", 0xF2, -1}, {"WX", 0xF4, -1},
    {"F6", 0xF6, -1}, {"RE", 0xF7, -1}, {"FB", 0xFB, -1}, {"BE", 0xF9, -1},
    {"BB0", 0xF8, 0}, {"BB1", 0xF8, 1}, {"BB2", 0xF8, 2}, {"BB3", 0xF8, 3}, {"BB4", 0xF8, 4},
    {"BB5", 0xF8, 5}, {"BB6", 0xF8, 6}, {"BB10", 0xF8, 10}, {"BB11", 0xF8, 11},
};

void record(const std::vector<std::string>& w) {
  const std::string& r = w[0];
  if (r == "raw") {
    hex_bytes(w, 1);
    return;
  }
  const Record* rec = nullptr;
  for (const Record& k : kRecords)
    if (r == k.word) rec = &k;
  if (!rec) fail("unknown record: " + r);
  i3e_emit_byte(rec->code, sink);  // as written: consecutive LR stay apart
  if (rec->block >= 0) i3e_emit_byte(rec->block, sink);
  auto need = [&](size_t n) {
    if (w.size() < n + 1) fail(r + " needs " + std::to_string(n) + " fields");
  };
  auto rest_words = [&](size_t from) {
    for (size_t i = from; i < w.size(); ++i) word(w[i]);
  };
  if (r == "MB" || r == "NI" || r == "NX" || r == "F6" || r == "NN" || r == "CO") {
    need(2);
    if (r == "MB") name(w[1]); else num_word(w[1]);
    name(w[2]);
  } else if (r == "AD") {
    need(2);
    num_word(w[1]);
    num_word(w[2]);
    uint64_t bits = 0;
    if (parse_u64(w[1], bits) && bits >= 8) mau_bytes = static_cast<int>(bits / 8);
    if (w.size() > 3) letter(w[3][0]);
  } else if (r == "AS" || r == "AT") {
    need(1);
    variable(w[1]);
    rest_words(2);
  } else if (r == "ST") {
    need(3);
    num_word(w[1]);
    const std::string& letters = w[2];
    for (size_t i = 0; i < letters.size(); ++i) {
      if (letters[i] == '-') break;  // no letters
      letter(letters[i]);
      if (letters[i] == 'Y') {
        size_t j = i + 1;
        while (j < letters.size() && std::isdigit(static_cast<unsigned char>(letters[j]))) ++j;
        number(std::strtoull(letters.substr(i + 1, j - i - 1).c_str(), nullptr, 10));
        i = j - 1;
      }
    }
    name(w[3]);
  } else if (r == "LD") {
    std::vector<uint8_t> saved;
    saved.swap(out);
    hex_bytes(w, 1);
    std::vector<uint8_t> bytes;
    bytes.swap(out);
    out.swap(saved);
    number(bytes.size() / static_cast<size_t>(mau_bytes));
    out.insert(out.end(), bytes.begin(), bytes.end());
  } else if (r == "LR") {
    for (size_t i = 1; i < w.size(); ++i) {
      if (w[i][0] == '#') {
        std::vector<uint8_t> saved;
        saved.swap(out);
        hex_bytes({"", w[i].substr(1)}, 1);
        std::vector<uint8_t> bytes;
        bytes.swap(out);
        out.swap(saved);
        number(bytes.size());
        out.insert(out.end(), bytes.begin(), bytes.end());
      } else if (w[i] == "[") out.push_back(0xBA);
      else if (w[i] == "]") out.push_back(0xBB);
      else if (w[i] == "(") out.push_back(0xBE);
      else if (w[i] == ")") out.push_back(0xBF);
      else word(w[i]);
    }
  } else if (r == "IR") {
    need(2);
    letter(w[1][0]);
    rest_words(2);
  } else if (rec->block == 1 || rec->block == 2 || rec->block == 3 || rec->block == 4 ||
             rec->block == 5 || rec->block == 6 || rec->block == 10 || rec->block == 11) {
    // size and name, then the head's own fields as words; names by position.
    need(2);
    num_word(w[1]);
    name(w[2]);
    for (size_t i = 3; i < w.size(); ++i) {
      bool is_name = rec->block == 10 && (i == 3 || i == 5);
      if (is_name) name(w[i]); else word(w[i]);
    }
  } else {
    rest_words(1);  // everything else: numbers, variables, operators
  }
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    if (w[0] == ';') break;  // comment
    words.push_back(w);
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  i3e_set_output_hook(to_out);
  const char* output = nullptr;
  const char* input = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
      output = argv[++i];
    else
      input = argv[i];
  }
  std::ifstream file;
  if (input) {
    file.open(input);
    if (!file) {
      std::fprintf(stderr, "mkobj: cannot open %s\n", input);
      return 2;
    }
  }
  std::istream& in = input ? static_cast<std::istream&>(file) : std::cin;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    std::vector<std::string> words = split(line);
    if (!words.empty()) record(words);
  }
  FILE* f = output ? std::fopen(output, "wb") : stdout;
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size()) {
    std::fprintf(stderr, "mkobj: cannot write %s\n", output ? output : "standard output");
    return 2;
  }
  if (output) std::fclose(f);
  return 0;
}
