#include "kernel/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/error.h"

namespace {

struct Lexed {
  std::vector<int> tokens;
  std::vector<std::string> texts;
};

Lexed LexAll(const char* line, int language = 1) {
  vLanguage = language;
  Lexed out;
  SetLexCursor(line);
  for (int i = 0; i < 20; ++i) {
    int t = NextToken();
    if (t == TK_EOL) break;
    out.tokens.push_back(t);
    out.texts.emplace_back(CurToken().text, CurToken().length);
  }
  vLanguage = 1;
  return out;
}

// Runs the lexer over the line and returns the text of the user error it
// reported (the message goes to standard output).
std::string LexError(const char* line, int language = 1) {
  testing::internal::CaptureStdout();
  try {
    LexAll(line, language);
  } catch (const UserError&) {
    vLanguage = 1;
    return testing::internal::GetCapturedStdout();
  }
  testing::internal::GetCapturedStdout();
  return "(no error)";
}

TEST(Lexer, Tokens) {
  struct Case {
    const char* line;
    int language;
    std::vector<int> tokens;
  } cases[] = {
      {"a//b", 1, {TK_NAME, TK_DIV, TK_NAME}},
      {"a/b", 1, {TK_NAME, TK_SLASH, TK_NAME}},
      {"a/=b", 1, {TK_NAME, TK_SLASH, TK_ASSIGN, TK_NAME}},
      {"x>>=1", 1, {TK_NAME, TK_SHR_ASSIGN, TK_NUMBER}},
      {"p->q <> r >& s", 1, {TK_NAME, TK_ARROW, TK_NAME, TK_NE, TK_NAME, TK_SHR, TK_NAME}},
      {"a:=b //= c", 1, {TK_NAME, TK_ASSIGN, TK_NAME, TK_DIV_ASSIGN, TK_NAME}},
      {"++ -- && || ~", 1, {TK_INC, TK_DEC, TK_ANDAND, TK_OROR, TK_TILDE}},
      {"sizeof int $in $arg", 1, {TK_SIZEOF, TK_INT, TK_IN, TK_ARG}},
      {"SIZEOF Struct", 1, {TK_SIZEOF, TK_STRUCT}},
      {"sizeof mod", 2, {TK_NAME, TK_MOD}},
      {"a = b ^. c", 2, {TK_NAME, TK_EQ, TK_NAME, TK_ARROW, TK_NAME}},
      {"a == b", 2, {TK_NAME, TK_EQ, TK_NAME}},
      {"mod", 1, {TK_NAME}},
      {"a .EQ. b .and. .TRUE.", 3, {TK_NAME, TK_EQ, TK_NAME, TK_ANDAND, TK_NUMBER}},
      {"2**3", 3, {TK_NUMBER, TK_POWER, TK_NUMBER}},
      {"1.EQ.2", 3, {TK_NUMBER, TK_EQ, TK_NUMBER}},
      {"code:0x10 sfr", 1, {TK_SPACE, TK_COLON, TK_NUMBER, TK_SPACE}},
      {"a /* note */ b", 1, {TK_NAME, TK_NAME}},
      {"\x01 \xe9", 1, {TK_BADCHAR, TK_BADCHAR}},
      {"a ` b", 1, {TK_NAME}},  // unknown punctuation ends the line
      {"\"s\" 'c'", 1, {TK_STRING, TK_CHAR}},
  };
  for (const Case& c : cases) EXPECT_EQ(LexAll(c.line, c.language).tokens, c.tokens) << c.line;
}

TEST(Lexer, NumberValues) {
  struct Case {
    const char* text;
    int token;
    ConstType type;
    int32_t value;
    double dvalue;
  } cases[] = {
      {"0x1F", TK_NUMBER, ConstType::Int, 31, 0},
      {"017", TK_NUMBER, ConstType::Int, 15, 0},
      {"100", TK_NUMBER, ConstType::Int, 100, 0},
      {"40000", TK_NUMBER, ConstType::Long, 40000, 0},
      {"4L", TK_NUMBER, ConstType::Long, 4, 0},
      {"0x8000", TK_NUMBER, ConstType::Long, 0x8000, 0},
      {"1.5", TK_FLOAT, ConstType::Double, 0, 1.5},
      {"1.", TK_FLOAT, ConstType::Double, 0, 1.0},
      {"0.25", TK_FLOAT, ConstType::Double, 0, 0.25},
      {"'A'", TK_CHAR, ConstType::Int, 65, 0},
      {"'\\n'", TK_CHAR, ConstType::Int, 10, 0},
      {"'\\101'", TK_CHAR, ConstType::Int, 65, 0},
  };
  for (const Case& c : cases) {
    SetLexCursor(c.text);
    EXPECT_EQ(NextToken(), c.token) << c.text;
    EXPECT_EQ(CurConstant().type, c.type) << c.text;
    if (c.type == ConstType::Double)
      EXPECT_DOUBLE_EQ(CurConstant().dvalue, c.dvalue) << c.text;
    else
      EXPECT_EQ(CurConstant().value, c.value) << c.text;
    EXPECT_EQ(NextToken(), TK_EOL) << c.text;
  }
  // 08 is the octal 0 followed by the decimal 8.
  EXPECT_EQ(LexAll("08").texts, (std::vector<std::string>{"0", "8"}));
}

TEST(Lexer, StringsAndEscapes) {
  Lexed l = LexAll("\"a\\\"b\\\\c\\tq\\0z\"");
  ASSERT_EQ(l.tokens, std::vector<int>{TK_STRING});
  EXPECT_EQ(l.texts[0], std::string("a\"b\\c\tq\0z", 9));
}

TEST(Lexer, Errors) {
  EXPECT_EQ(LexError("\"abc"), "String constant is missing ending \"\n");
  EXPECT_EQ(LexError("'a"), "Character constant is missing ending '\n");
  EXPECT_EQ(LexError("'"), "Character constant is missing ending '\n");
  EXPECT_EQ(LexError("1234567890123456789012345678901"), "Numeric literal exceeds max length\n");
  EXPECT_EQ(LexError("123456789012345678901234567890"), "(no error)");
  EXPECT_EQ(LexError(("\"" + std::string(120, 'x') + "\"").c_str()), "String too long\n");
  EXPECT_EQ(LexError(std::string(100, 'n').c_str()), "Token too long\n");
  EXPECT_EQ(LexError(std::string(99, 'n').c_str()), "(no error)");
  EXPECT_EQ(LexError("a .VERYLONGOP. b", 3), "Bad operator\n");
}

TEST(Lexer, UnterminatedCommentWarnsAndEndsTheLine) {
  testing::internal::CaptureStdout();
  Lexed l = LexAll("a /* open b");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: PVN comment terminated by end of command line\n/* open b\n");
  EXPECT_EQ(l.tokens, std::vector<int>{TK_NAME});
}

TEST(Lexer, PeekLeavesTheCursor) {
  SetLexCursor("one two");
  EXPECT_EQ(PeekToken(), TK_NAME);
  EXPECT_STREQ(PeekedToken().text, "one");
  NextToken();
  EXPECT_STREQ(CurToken().text, "one");
  PeekToken();
  EXPECT_STREQ(PeekedToken().text, "two");
  EXPECT_STREQ(LexCursor(), " two");
}

}  // namespace
