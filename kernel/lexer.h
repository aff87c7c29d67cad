// The command-language lexer: cuts the command line being executed into
// tokens for the dispatcher and the expression parser (its token numbers
// are the parser's terminals). Three source languages (1 C, 2 Pascal,
// 3 FORTRAN) differ in a few operators and keywords. Number and character
// constants leave their value in the token constant. Every lexer error is
// a user error.
//
// The dispatcher reads the first token of a command with NextToken and
// hands an expression to the parser with that token current; the parser
// leaves the first token after the expression current (the cursor after
// it), so the dispatcher can go on with the command word that follows.
#pragma once

#include <cstdint>

enum Token : int {
  TK_ERROR = 256,  // the parser's error token
  TK_EOL = 257,
  TK_NOT = 258,     // ! (Pascal not, FORTRAN .NOT.)
  TK_HASH = 260,    // #
  TK_MOD = 262,     // % (Pascal mod)
  TK_AND = 263,     // &
  TK_LPAREN = 265,  // (
  TK_RPAREN = 266,  // )
  TK_STAR = 267,    // *
  TK_PLUS = 268,    // +
  TK_COMMA = 269,   // ,
  TK_MINUS = 270,   // -
  TK_DOT = 271,     // .
  TK_SLASH = 272,   // /
  TK_COLON = 273,   // :
  TK_SEMI = 274,    // ;
  TK_LT = 275,      // < (.LT.)
  TK_ASSIGN = 276,  // = :=
  TK_GT = 277,      // > (.GT.)
  TK_QUEST = 278,   // ?
  TK_AT = 279,      // @
  TK_LBRACK = 280,  // [
  TK_BSLASH = 281,  // backslash
  TK_RBRACK = 282,  // ]
  TK_CARET = 283,   // ^
  TK_LBRACE = 285,  // {
  TK_OR = 286,      // |
  TK_RBRACE = 287,  // }
  TK_TILDE = 288,   // ~
  TK_ADD_ASSIGN = 289,
  TK_SUB_ASSIGN = 290,
  TK_MUL_ASSIGN = 291,
  TK_DIV_ASSIGN = 292,  // //=
  TK_MOD_ASSIGN = 293,
  TK_XOR_ASSIGN = 294,
  TK_AND_ASSIGN = 295,
  TK_OR_ASSIGN = 296,
  TK_SHL_ASSIGN = 297,
  TK_SHR_ASSIGN = 298,
  TK_ANDAND = 299,  // && (Pascal and, .AND.)
  TK_OROR = 300,    // || (Pascal or, .OR.)
  TK_LE = 301,      // <= (.LE.)
  TK_GE = 302,      // >= (.GE.)
  TK_EQ = 303,      // == (Pascal =, .EQ.)
  TK_NE = 304,      // != <> (.NE.)
  TK_SHL = 305,     // <<
  TK_SHR = 306,     // >> >&
  TK_ARROW = 307,   // -> (Pascal ^.)
  TK_DIV = 308,     // // (Pascal div)
  TK_NUMBER = 309,  // integer constant (.TRUE. .FALSE.)
  TK_NAME = 310,
  TK_STRING = 311,
  TK_CHAR = 312,
  TK_FLOAT = 313,
  TK_SIZEOF = 316,
  TK_IN = 317,   // $in
  TK_ARG = 318,  // $arg
  TK_INC = 319,  // ++
  TK_DEC = 320,  // --
  TK_UNSIGNED = 322,
  TK_CHAR_KW = 323,
  TK_SHORT = 324,
  TK_INT = 325,
  TK_LONG = 326,
  TK_FLOAT_KW = 327,
  TK_DOUBLE = 328,
  TK_STRUCT = 329,
  TK_UNION = 330,
  TK_ENUM = 331,
  TK_POWER = 332,  // FORTRAN **
  TK_BADCHAR = 333,
  TK_SPACE = 339,  // an address-space keyword (code, xdat, sfr, ...)
};

constexpr int kTokenBuffer = 100;

// The constant of the last number or character token.
enum class ConstType { Int, Long, Double };
struct TokenConstant {
  ConstType type = ConstType::Int;
  int32_t value = 0;  // Int and Long (a character constant is an Int)
  double dvalue = 0;  // Double
};

// A token as one of the two slots holds it. Strings keep their length
// (they may hold NUL bytes).
struct TokenSlot {
  int token = TK_EOL;
  char text[kTokenBuffer] = {};
  int length = 0;
};

// The source language (1 C, 2 Pascal, 3 FORTRAN) and the case switch of
// keyword comparison (the 'Z' command's searches).
extern int vLanguage;
extern bool vfCaseSensitive;

// Sets the cursor to a new line (null: nothing to read).
void SetLexCursor(const char* line);
const char* LexCursor();
// Where the current token's text began (blanks before it included).
const char* TokenStart();

// Reads the next token into the NextToken slot and advances the cursor.
int NextToken();
// Puts the cursor back to where the current token began.
void UngetToken();
// The same into the PeekToken slot; the cursor stays.
int PeekToken();
const TokenSlot& CurToken();   // the NextToken slot
const TokenSlot& PeekedToken();
const TokenConstant& CurConstant();

// The tokenizer behind both: reads one token at *cursor, advances it.
int LexToken(const char** cursor, char* buffer, int size, int* length, TokenConstant* constant);

// One character of a string or character constant, with escapes: up to
// three octal digits, \b \f \n \r \t, anything else stands for itself.
int ReadCharEscape(const char** cursor);

// The lexer's whole state (cursor, both slots, constant), saved and put
// back around a nested command line, so the outer line goes on where it
// stood.
class LexStateKeeper {
 public:
  LexStateKeeper();
  ~LexStateKeeper();
  LexStateKeeper(const LexStateKeeper&) = delete;
  LexStateKeeper& operator=(const LexStateKeeper&) = delete;

 private:
  const char* cursor_;
  const char* start_;
  TokenSlot next_, peek_;
  TokenConstant constant_;
};
