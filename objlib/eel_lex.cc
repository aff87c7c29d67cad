// @(#)eel_lex.cc	1.1
// The description reader's lexical level: characters (comments, environment
// references, push-back), words and numbers, keywords, include files and
// attribute letters.
#include "objlib/eel_lex.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "objlib/eel_load.h"
#include "objlib/eel_records.h"

eel_dsc_value eel_dsc_lval;

namespace {

constexpr int kPushBack = 80;
constexpr int kWord = 80;
constexpr int kVarName = 100;
constexpr int kIncludeDepth = 16;
// Expanding references without end (a variable naming itself) would never
// finish: after this many in one load the rest vanish.
constexpr int kExpansions = 4096;

struct Include {
  FILE* stream;
  Include* down;
  int line;
  const char* context;
  int saved;
};

FILE* in = nullptr;
const char* context = nullptr;
int line = 1;
int prev_line = 1;  // line of the word token before the last one
int last_line = 1;
int column = 0;
bool in_comment = false;
char pushback[kPushBack];
int pb = kPushBack;
char word[kWord];
bool keywords_on = true;
Include* includes = nullptr;
int include_depth = 0;
int expansions = 0;

// Next character from the push-back buffer or the stream, counted.
int raw() {
  int c = pb < kPushBack ? static_cast<unsigned char>(pushback[pb++]) : (in ? std::getc(in) : EOF);
  if (c == EOF) return EOF;
  ++column;
  if (c == '\n') {
    column = 0;
    ++line;
  }
  return c;
}

void skip_block_comment() {
  in_comment = true;
  for (int c = raw(), prev = 0; c != EOF; prev = c, c = raw())
    if (prev == '*' && c == '/') break;
  in_comment = false;
}

// "$" has been read: expands the reference that follows.
void expand_reference() {
  char name[kVarName];
  int n = 0;
  int c = raw();
  if (c == EOF) return;
  if (c != '(') {
    name[n++] = char(c);
  } else {
    for (;;) {
      c = raw();
      if (c == ')') break;
      if (c == '\n' || c == EOF) {
        eel_dsc_ungetc(c);
        eel_report_error("Missing ')' at line %d", line);
        return;
      }
      if (n == kVarName - 1) {
        eel_report_error("Missing ')' at line %d", line);
        while ((c = raw()) != ')' && c != '\n' && c != EOF) {
        }
        if (c == '\n') eel_dsc_ungetc(c);
        return;
      }
      name[n++] = char(c);
    }
  }
  name[n] = '\0';
  if (++expansions > kExpansions) {
    if (expansions == kExpansions + 1) eel_report_error("Environment variable to long in line %d", line);
    return;
  }
  const char* value = std::getenv(name);
  if (!value) return;
  for (size_t i = std::strlen(value); i-- > 0;) eel_dsc_ungetc(static_cast<unsigned char>(value[i]));
}

bool is_word_char(int c) {
  return (c >= 0 && c < 128 && std::isalnum(c)) || c == '_' || c == '?' || c == '.' || c == '-' ||
         c == '\\' || c == '/' || c == ':';
}

bool pop_include() {
  Include* inc = includes;
  if (!inc) return false;
  if (in) std::fclose(in);
  in = inc->stream;
  line = inc->line;
  context = inc->context;
  includes = inc->down;
  --include_depth;
  eel_dsc_ungetc(inc->saved);
  return true;
}

int digit_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// The word in `word` as a number, or false for an identifier.
bool word_number(uint64_t* out) {
  const char* p = word;
  bool negative = *p == '-';
  if (negative) ++p;
  size_t len = std::strlen(p);
  int shift = 0;
  if (len > 0) {
    char last = p[len - 1];
    shift = last == 'k' ? 10 : last == 'M' ? 20 : last == 'G' ? 30 : 0;
    if (shift) --len;
  }
  if (len == 0) return false;
  int base = 10;
  size_t start = 0;
  if (len >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    start = 2;
  } else if (p[0] == '0') {
    base = 8;
    start = 1;
  }
  uint64_t v = 0;
  for (size_t i = start; i < len; ++i) {
    int d = digit_value(static_cast<unsigned char>(p[i]));
    if (d >= base) return false;
    v = v * unsigned(base) + unsigned(d);
  }
  v <<= shift;
  *out = negative ? 0 - v : v;
  return true;
}

int read_quoted() {
  int n = 0;
  for (int c = eel_dsc_getc(); c != '"' && c != EOF; c = eel_dsc_getc())
    if (n < kWord - 1) word[n++] = char(c);
  word[n] = '\0';
  return EEL_T_QUOTED;
}

constexpr eel_keyword kKeywords[] = {
    {EEL_T_ADDRESS, "addr"},    {EEL_T_ADDRESS, "address"},   {EEL_T_ALIGN, "align"},
    {EEL_T_AMODE, "amode"},     {EEL_T_ASSERT, "asse"},       {EEL_T_ASSERT, "assert"},
    {EEL_T_ATTRIBUTE, "attr"},  {EEL_T_ATTRIBUTE, "attribute"}, {EEL_T_BLOCK, "block"},
    {EEL_T_BUS, "bus"},         {EEL_T_CHIPS, "chips"},       {EEL_T_COPY, "copy"},
    {EEL_T_CPU, "cpu"},         {EEL_T_DST, "dst"},           {EEL_T_FIXED, "fixed"},
    {EEL_T_GAP, "gap"},         {EEL_T_HEAP, "heap"},         {EEL_T_LABEL, "label"},
    {EEL_T_LAYOUT, "layout"},   {EEL_T_LENGTH, "leng"},       {EEL_T_LENGTH, "length"},
    {EEL_T_LOAD_MOD, "load_mod"}, {EEL_T_MAP, "map"},         {EEL_T_MAU, "mau"},
    {EEL_T_MEM, "mem"},         {EEL_T_MEMORY, "memory"},     {EEL_T_OTHERS, "others"},
    {EEL_T_RESERVED, "reserved"}, {EEL_T_PAGE, "page"},       {EEL_T_POOL, "pool"},
    {EEL_T_PROCESS, "process"}, {EEL_T_REGSFR, "regsfr"},     {EEL_T_SECTION, "section"},
    {EEL_T_CLUSTER, "cluster"}, {EEL_T_SELECTION, "selection"}, {EEL_T_SKIP, "skip"},
    {EEL_T_SIZE, "size"},       {EEL_T_SOFTWARE, "software"}, {EEL_T_SPACE, "space"},
    {EEL_T_SRC, "src"},         {EEL_T_STACK, "stack"},       {EEL_T_START, "start"},
    {EEL_T_TABLE, "table"},
};
constexpr int kKeywordCount = sizeof kKeywords / sizeof kKeywords[0];
constexpr int kChains = 128;
int chain_head[kChains];
int chain_next[kKeywordCount];
int keyword_inits = 0;

unsigned keyword_hash(const char* text) {
  unsigned h = 0;
  for (const char* p = text; *p; ++p) h = (static_cast<unsigned char>(*p) + 4 * h) & 0xff;
  return h & 0x7f;
}

}  // namespace

void eel_dsc_ungetc(int c) {
  if (c == EOF) return;
  if (pb == 0) {
    eel_report_error("Environment variable to long in line %d", line);
    return;
  }
  pushback[--pb] = char(c);
  if (c == '\n')
    --line;
  else if (column > 0)
    --column;
}

int eel_dsc_getc() {
  for (;;) {
    int c = raw();
    if (c == '#' && column == 1 && !in_comment) {
      for (int d = eel_dsc_getc(); d != '\n' && d != EOF; d = eel_dsc_getc()) {
      }
      return '\n';
    }
    if (c == '/') {
      int d = raw();
      if (d == '*') {
        skip_block_comment();
        continue;
      }
      if (d == '/' && !in_comment) {
        while ((d = raw()) != '\n' && d != EOF) {
        }
        return '\n';
      }
      eel_dsc_ungetc(d);
      return '/';
    }
    if (c == '$') {
      expand_reference();
      continue;
    }
    return c;
  }
}

int eel_dsc_lex() {
  int c;
  for (;;) {
    c = eel_dsc_getc();
    // A carriage return (DOS line ends) and a NUL count as blanks.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0) continue;
    if (c == EOF) {
      if (pop_include()) continue;
      word[0] = '\0';
      return -1;
    }
    break;
  }
  if (c == '"') return read_quoted();
  if (!is_word_char(c) && c != '*') {
    word[0] = char(c);
    word[1] = '\0';
    return c;
  }
  int n = 0;
  bool too_long = false;
  for (int prev = 0;; prev = c, c = eel_dsc_getc()) {
    if (c == '*' && prev == '/') {
      // "/*" inside a word: the comment ends the word and the '/' goes.
      skip_block_comment();
      if (!too_long) --n;
      break;
    }
    if (!is_word_char(c) && c != '*') {
      eel_dsc_ungetc(c);
      break;
    }
    if (n < kWord - 1)
      word[n++] = char(c);
    else
      too_long = true;
  }
  word[n] = '\0';
  if (too_long) eel_report_error("Word too long at line %d", line);
  uint64_t v;
  if (!word_number(&v)) return EEL_T_IDENT;
  eel_dsc_lval.num = static_cast<I3E_NUM*>(eel_var_pool(sizeof(I3E_NUM)));
  if (eel_dsc_lval.num) i3e_u64_to_num(v, eel_dsc_lval.num);
  return EEL_T_NUMBER;
}

int eel_dsc_token() {
  int t = eel_dsc_lex();
  if (t > 128) {
    prev_line = last_line;
    last_line = line;
  }
  bool kw = keywords_on;
  keywords_on = true;
  if (t == -1) return 0;
  if (t == EEL_T_QUOTED) t = EEL_T_IDENT;
  else if (t == EEL_T_IDENT && kw) {
    if (const eel_keyword* k = eel_dsc_keyword(word)) return k->token;
  }
  if (t == EEL_T_IDENT) eel_dsc_lval.str = eel_strdup(word);
  return t;
}

void eel_dsc_include(const char* name) {
  if (include_depth >= kIncludeDepth) {
    eel_report_error("Include file '%s' nested too deeply at line %d", name, line);
    return;
  }
  auto* inc = static_cast<Include*>(eel_var_pool(sizeof(Include)));
  if (!inc) throw eel_abandon{3};
  inc->saved = eel_dsc_getc();
  FILE* f = eel_find_file(name);
  if (!f) {
    eel_note_missing_file(name);
    throw eel_abandon{2};
  }
  inc->stream = in;
  inc->line = line;
  inc->context = context;
  inc->down = includes;
  includes = inc;
  ++include_depth;
  in = f;
  line = 1;
  context = eel_strdup(name);
  eel_dsc_ungetc('\n');
  eel_dsc_getc();
}

void eel_dsc_keywords_init() {
  if (keyword_inits++ != 0) return;
  for (int& h : chain_head) h = -1;
  for (int i = 0; i < kKeywordCount; ++i) {
    unsigned h = keyword_hash(kKeywords[i].text);
    chain_next[i] = chain_head[h];
    chain_head[h] = i;
  }
}

const eel_keyword* eel_dsc_keyword(const char* text) {
  eel_dsc_keywords_init();
  for (int i = chain_head[keyword_hash(text)]; i >= 0; i = chain_next[i])
    if (std::strcmp(kKeywords[i].text, text) == 0) return &kKeywords[i];
  return nullptr;
}

uint16_t eel_dsc_attr_bits(uint16_t* number, uint16_t initial, const char* text, const char* allowed) {
  return eel_dsc_attr_bits_as(number, initial, text, allowed, true);
}

uint16_t eel_dsc_attr_bits_as(uint16_t* number, uint16_t initial, const char* text, const char* allowed,
                              bool report) {
  unsigned bits = initial;
  bool clear = false;
  bool in_number = false;
  uint32_t value = 0;
  auto end_number = [&] {
    if (in_number && number && *number < value) *number = uint16_t(value);
    in_number = false;
    value = 0;
  };
  for (const char* p = text; *p; ++p) {
    int c = static_cast<unsigned char>(*p);
    if (report && !std::strchr(allowed, c)) eel_report_error("Wrong attribute '%c' at line %d", c, line);
    if (c >= '0' && c <= '9') {
      in_number = true;
      value = value * 10 + unsigned(c - '0');
      if (value > 0xffff) value = 0xffff;
      continue;
    }
    if (c == 'g') continue;
    end_number();
    if (c == '-') {
      clear = true;
      continue;
    }
    unsigned bit = c == 'w' ? 0x01 : c == 'R' ? 0x02 : c == 'b' ? 0x08 : c == 'x' ? 0x10 : c == 'i' ? 0x40
                 : c == 'f' ? 0x80 : 0;
    if (clear)
      bits &= ~bit;
    else
      bits |= bit;
    clear = false;
  }
  end_number();
  return uint16_t((initial & 0xff00) | (bits & 0xff));
}

void eel_dsc_open(FILE* stream, const char* name) {
  in = stream;
  context = name;
  line = 1;
  prev_line = last_line = 1;
  column = 0;
  pb = kPushBack;
  keywords_on = true;
  expansions = 0;
}

const char* eel_dsc_context() { return context; }
int eel_dsc_line() { return line; }
int eel_dsc_prev_line() { return prev_line; }
const char* eel_dsc_text() { return word; }
void eel_dsc_no_keywords() { keywords_on = false; }

void eel_dsc_close_all() {
  while (includes) {
    if (in) std::fclose(in);
    in = includes->stream;
    includes = includes->down;
  }
  include_depth = 0;
  if (in && in != stdin) std::fclose(in);
  in = nullptr;
  context = nullptr;
}

void eel_dsc_reset_reader() {
  eel_dsc_close_all();
  line = prev_line = last_line = 1;
  column = 0;
  in_comment = false;
  pb = kPushBack;
  word[0] = '\0';
  keywords_on = true;
  expansions = 0;
  eel_msg_count = 0;
}
