#include "kernel/lexer.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "kernel/error.h"
#include "kernel/output.h"
#include "sim/space.h"

int vLanguage = 1;
bool vfCaseSensitive = false;

namespace {

struct Keyword {
  const char* name;
  int token;
};

constexpr Keyword kAllLanguages[] = {{"$in", TK_IN}, {"$arg", TK_ARG}};

constexpr Keyword kC[] = {
    {"sizeof", TK_SIZEOF}, {"unsigned", TK_UNSIGNED}, {"char", TK_CHAR_KW},  {"short", TK_SHORT},
    {"int", TK_INT},       {"long", TK_LONG},         {"float", TK_FLOAT_KW}, {"double", TK_DOUBLE},
    {"struct", TK_STRUCT}, {"union", TK_UNION},       {"enum", TK_ENUM}};

constexpr Keyword kPascal[] = {
    {"and", TK_ANDAND}, {"or", TK_OROR}, {"not", TK_NOT}, {"div", TK_DIV}, {"mod", TK_MOD}};

constexpr Keyword kFortranDots[] = {
    {".NE.", TK_NE},  {".EQ.", TK_EQ},   {".LT.", TK_LT},     {".LE.", TK_LE},
    {".GT.", TK_GT},  {".GE.", TK_GE},   {".OR.", TK_OROR},   {".AND.", TK_ANDAND},
    {".NOT.", TK_NOT}, {".TRUE.", TK_NUMBER}, {".FALSE.", TK_NUMBER}};

struct Operator {
  const char* text;
  int token;
};

// Longest forms first, so the first match is the longest.
constexpr Operator kOperators[] = {
    {"//=", TK_DIV_ASSIGN}, {"<<=", TK_SHL_ASSIGN}, {">>=", TK_SHR_ASSIGN},
    {"!=", TK_NE},          {"%=", TK_MOD_ASSIGN},  {"&&", TK_ANDAND},     {"&=", TK_AND_ASSIGN},
    {"*=", TK_MUL_ASSIGN},  {"+=", TK_ADD_ASSIGN},  {"++", TK_INC},        {"-=", TK_SUB_ASSIGN},
    {"--", TK_DEC},         {"->", TK_ARROW},       {"//", TK_DIV},        {":=", TK_ASSIGN},
    {"<=", TK_LE},          {"<<", TK_SHL},         {"<>", TK_NE},         {"==", TK_EQ},
    {">=", TK_GE},          {">>", TK_SHR},         {">&", TK_SHR},        {"^=", TK_XOR_ASSIGN},
    {"||", TK_OROR},        {"|=", TK_OR_ASSIGN},
    {"!", TK_NOT},          {"#", TK_HASH},         {"%", TK_MOD},         {"&", TK_AND},
    {"(", TK_LPAREN},       {")", TK_RPAREN},       {"*", TK_STAR},        {"+", TK_PLUS},
    {",", TK_COMMA},        {"-", TK_MINUS},        {".", TK_DOT},         {"/", TK_SLASH},
    {":", TK_COLON},        {";", TK_SEMI},         {"<", TK_LT},          {"=", TK_ASSIGN},
    {">", TK_GT},           {"?", TK_QUEST},        {"@", TK_AT},          {"[", TK_LBRACK},
    {"\\", TK_BSLASH},      {"]", TK_RBRACK},       {"^", TK_CARET},       {"{", TK_LBRACE},
    {"|", TK_OR},           {"}", TK_RBRACE},       {"~", TK_TILDE}};

constexpr int kMaxNumberChars = 30;
constexpr int kMaxDotOperator = 10;

const char* cursor = nullptr;
const char* token_start = nullptr;
TokenSlot next_slot, peek_slot;
TokenConstant constant;

bool KeywordEqual(const char* a, const char* b) {
  if (vfCaseSensitive) return std::strcmp(a, b) == 0;
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

template <size_t N>
void LookupKeyword(int* token, const char* text, const Keyword (&table)[N]) {
  for (const Keyword& k : table) {
    if (KeywordEqual(k.name, text)) {
      *token = k.token;
      return;
    }
  }
}

bool IsWordStart(int c) { return std::isalpha(c) || c == '_' || c == '$'; }
bool IsWordChar(int c) { return std::isalnum(c) || c == '_' || c == '$'; }

// Copies a token's text into the slot buffer; a text that does not fit
// with its NUL is an error.
void CopyText(char* buffer, int size, int* length, const char* from, size_t n) {
  if (n >= static_cast<size_t>(size)) ReportError("Token too long");
  std::memcpy(buffer, from, n);
  buffer[n] = '\0';
  *length = static_cast<int>(n);
}

int LexNumber(const char** cur, char* buffer, int size, int* length, TokenConstant* out) {
  const char* start = *cur;
  const char* p = start;
  uint32_t value = 0;
  bool is_float = false;
  if (p[0] == '0' && p[1] == 'x') {
    p += 2;
    while (std::isxdigit(static_cast<unsigned char>(*p))) {
      int c = std::tolower(static_cast<unsigned char>(*p++));
      value = value * 16 + static_cast<uint32_t>(std::isdigit(c) ? c - '0' : c - 'a' + 10);
    }
  } else if (p[0] == '0' && p[1] != '.') {
    ++p;
    while (*p >= '0' && *p <= '7') value = value * 8 + static_cast<uint32_t>(*p++ - '0');
  } else {
    while (std::isdigit(static_cast<unsigned char>(*p))) value = value * 10 + static_cast<uint32_t>(*p++ - '0');
    // A point after the digits makes a floating constant; in FORTRAN a
    // point before a letter opens a dot operator instead.
    if (*p == '.' && !(vLanguage == 3 && std::isalpha(static_cast<unsigned char>(p[1])))) {
      is_float = true;
      ++p;
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
  }
  if (p - start > kMaxNumberChars) ReportError("Numeric literal exceeds max length");
  bool is_long = false;
  if (!is_float && (*p == 'L' || *p == 'l')) {
    is_long = true;
    ++p;
  }
  CopyText(buffer, size, length, start, static_cast<size_t>(p - start));
  *cur = p;
  if (out) {
    if (is_float) {
      out->type = ConstType::Double;
      out->dvalue = std::strtod(std::string(start, p).c_str(), nullptr);
      out->value = 0;
    } else {
      out->type = (is_long || value >= 0x8000) ? ConstType::Long : ConstType::Int;
      out->value = static_cast<int32_t>(value);
      out->dvalue = 0;
    }
  }
  return is_float ? TK_FLOAT : TK_NUMBER;
}

int LexFortranDot(const char** cur, char* buffer, int size, int* length, TokenConstant* out) {
  const char* start = *cur;
  const char* close = std::strchr(start + 1, '.');
  size_t n = close ? static_cast<size_t>(close - start + 1) : std::strlen(start);
  if (n > kMaxDotOperator) ReportError("Bad operator");
  if (!close) {
    *cur = start + n;
    return TK_EOL;
  }
  std::string text(start, n);
  int token = TK_EOL;
  LookupKeyword(&token, text.c_str(), kFortranDots);
  if (token == TK_EOL) {
    *cur = start + n;
    return TK_EOL;
  }
  CopyText(buffer, size, length, start, n);
  *cur = start + n;
  if (token == TK_NUMBER && out) {
    out->type = ConstType::Int;
    out->value = KeywordEqual(text.c_str(), ".TRUE.") ? 1 : 0;
    out->dvalue = 0;
  }
  return token;
}

}  // namespace

int ReadCharEscape(const char** cur) {
  const char* p = *cur;
  if (*p != '\\') {
    *cur = p + 1;
    return static_cast<unsigned char>(*p);
  }
  ++p;
  if (*p >= '0' && *p <= '7') {
    int v = 0;
    for (int i = 0; i < 3 && *p >= '0' && *p <= '7'; ++i) v = v * 8 + (*p++ - '0');
    *cur = p;
    return v & 0xFF;
  }
  int c;
  switch (*p) {
    case 'b': c = 8; break;
    case 'f': c = 12; break;
    case 'n': c = 10; break;
    case 'r': c = 13; break;
    case 't': c = 9; break;
    case '\0':  // a backslash at the very end stands for itself
      *cur = p;
      return '\\';
    default: c = static_cast<unsigned char>(*p); break;
  }
  *cur = p + 1;
  return c;
}

int LexToken(const char** cur, char* buffer, int size, int* length, TokenConstant* out) {
  buffer[0] = '\0';
  *length = 0;
  if (!cur || !*cur) return TK_EOL;
  const char* p = *cur;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (p[0] == '/' && p[1] == '*') {
      const char* end = std::strstr(p + 2, "*/");
      if (!end) {
        CmdPrintf("Warning: PVN comment terminated by end of command line\n%s\n", p);
        *cur = p + std::strlen(p);
        return TK_EOL;
      }
      p = end + 2;
      continue;
    }
    break;
  }
  *cur = p;
  int c = static_cast<unsigned char>(*p);
  if (c == '\0') return TK_EOL;

  if (IsWordStart(c)) {
    const char* start = p;
    while (IsWordChar(static_cast<unsigned char>(*p))) ++p;
    CopyText(buffer, size, length, start, static_cast<size_t>(p - start));
    *cur = p;
    int token = TK_NAME;
    LookupKeyword(&token, buffer, kAllLanguages);
    if (vLanguage == 1) LookupKeyword(&token, buffer, kC);
    if (vLanguage == 2) LookupKeyword(&token, buffer, kPascal);
    if (IsSpaceKeyword(buffer)) token = TK_SPACE;
    return token;
  }

  if (std::isdigit(c)) return LexNumber(cur, buffer, size, length, out);

  if (c == '\'') {
    ++p;
    if (*p == '\0') ReportError("Character constant is missing ending '");
    int ch = ReadCharEscape(&p);
    if (*p != '\'') ReportError("Character constant is missing ending '");
    *cur = p + 1;
    buffer[0] = static_cast<char>(ch);
    buffer[1] = '\0';
    *length = 1;
    if (out) {
      out->type = ConstType::Int;
      out->value = ch;
      out->dvalue = 0;
    }
    return TK_CHAR;
  }

  if (c == '"') {
    ++p;
    int n = 0;
    while (*p != '"') {
      if (*p == '\0') ReportError("String constant is missing ending \"");
      if (n >= size - 1) ReportError("String too long");
      buffer[n++] = static_cast<char>(ReadCharEscape(&p));
    }
    buffer[n] = '\0';
    *length = n;
    *cur = p + 1;
    return TK_STRING;
  }

  if (vLanguage == 3) {
    if (p[0] == '*' && p[1] == '*') {
      CopyText(buffer, size, length, p, 2);
      *cur = p + 2;
      return TK_POWER;
    }
    if (c == '.') return LexFortranDot(cur, buffer, size, length, out);
  }
  if (vLanguage == 2) {
    if (p[0] == '^' && p[1] == '.') {
      CopyText(buffer, size, length, p, 2);
      *cur = p + 2;
      return TK_ARROW;
    }
    if (p[0] == '=' && p[1] != '=') {
      CopyText(buffer, size, length, p, 1);
      *cur = p + 1;
      return TK_EQ;
    }
  }
  for (const Operator& op : kOperators) {
    size_t n = std::strlen(op.text);
    if (std::strncmp(p, op.text, n) == 0) {
      CopyText(buffer, size, length, p, n);
      *cur = p + n;
      return op.token;
    }
  }
  *cur = p + 1;
  if (std::ispunct(c)) return TK_EOL;
  CopyText(buffer, size, length, p, 1);
  return TK_BADCHAR;
}

void SetLexCursor(const char* line) { cursor = line; }
const char* LexCursor() { return cursor; }
const char* TokenStart() { return token_start; }

int NextToken() {
  token_start = cursor;
  next_slot.token = LexToken(&cursor, next_slot.text, kTokenBuffer, &next_slot.length, &constant);
  return next_slot.token;
}

int PeekToken() {
  const char* copy = cursor;
  TokenConstant ignored;
  peek_slot.token = LexToken(&copy, peek_slot.text, kTokenBuffer, &peek_slot.length, &ignored);
  return peek_slot.token;
}

void UngetToken() { cursor = token_start; }

const TokenSlot& CurToken() { return next_slot; }
const TokenSlot& PeekedToken() { return peek_slot; }
const TokenConstant& CurConstant() { return constant; }

LexStateKeeper::LexStateKeeper()
    : cursor_(cursor), start_(token_start), next_(next_slot), peek_(peek_slot), constant_(constant) {}

LexStateKeeper::~LexStateKeeper() {
  cursor = cursor_;
  token_start = start_;
  next_slot = next_;
  peek_slot = peek_;
  constant = constant_;
}
