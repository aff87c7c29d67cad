#include "kernel/expr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/display.h"
#include "kernel/error.h"
#include "kernel/expr_names.h"
#include "kernel/lexer.h"
#include "kernel/settings.h"

namespace {

// Evaluates text as the dispatcher does (first token current) and prints
// the value in the natural format; an error gives its message line.
std::string Eval(const char* text) {
  static bool ready = (InitResStore(), true);
  (void)ready;
  SetLexCursor(text);
  testing::internal::CaptureStdout();
  try {
    NextToken();
    Se v;
    EvalExpression(v);
    PrintValue(v, nullptr, true, true, 0);
  } catch (const UserError&) {
  }
  return testing::internal::GetCapturedStdout();
}

struct Case {
  const char* text;
  const char* out;
};

TEST(Expr, ConstantsAndOperators) {
  const Case cases[] = {
      {"1+2", "3"},
      {"0x1F", "31"},
      {"017", "15"},
      {"40000", "40000"},
      {"32767+1", "-32768"},
      {"7//2", "3"},
      {"(-7)//2", "-3"},
      {"(-7)%2", "-1"},
      {"1<<16", "0"},
      {"1L<<16", "65536"},
      {"(-1L)>>40", "-1"},
      {"(~0)", "-1"},
      {"(!0.0)", "1"},
      {"2.5<3.0", "1"},
      {"0.1", "0.10000000000000001"},
      {"'A'", "65"},
      {"(char)65", "'A'"},
      {"(char)7", "'^G'"},
      {"(unsigned)-1", "65535"},
      {"(unsigned char)300", "44"},
      {"(char)100+(char)100", "'^H'"},
      {"(int)(char)100+(char)100", "200"},
      {"2*3+4*5", "26"},
      {"2*(3+4)*5", "70"},
      {"1?2:3", "2"},
      {"0?(1?2:3):(4?5:6)", "5"},
      {"1?0?7:8:9", "8"},
      {"0?2:3", "3"},
      {"1,2", "2"},
      {"1.5+1", "2.5"},
      {"(float)0.1", "0.10000000149011612"},
      {"1L+(float)0.5", "1.5"},
      {"-2.5", "-2.5"},
      {"sizeof(long)", "4"},
      {"sizeof 1", "2"},
      {"sizeof(char *)", "4"},
      {"sizeof(int[])", "0"},
      {"(char *)0x10", "010h"},
      {"(char code *)0x10+1", "011h"},
      {"(long *)0x10+1", "014h"},
      {"(char *)0x18-(char *)0x10", "8"},
      {"code:0x10", "0ff0010h  255"},
      {"sfr:0xe0", "sfr:0e0h  255"},
      {"&xdat:0x10", "010010h"},
      {"&code:0x10", "0ff0010h"},
      {"\"abc\"", "\"abc\""},
      {"\"abc\"[1]", "'b'"},
      {"*(\"abc\"+2)", "'c'"},
      {"1+\"abc\"[11]", "1"},
      {"sizeof \"abc\"", "4"},
      {"5 ; 6", "5"},
      {"(short)1<<32", "1"},
      {"(short)1<<31", "0"},
      {"1L<<40", "0"},
      {"1L<<31", "-2147483648"},
      {"((unsigned long)-1)>>40", "0"},
      {"((unsigned long)-1)>>31", "1"},
      {"(-1)>>20", "-1"},
      {"((unsigned)0xffff)>>4", "4095"},
      {"1<<256", "1"},
      {"(char)1==(char)1", "'^A'"},
      {"(char)-128//(char)-1", "'^@'"},
      {"(-7L)%2", "-1"},
      {"((unsigned)-7)%2", "1"},
      {"65535*65535", "-131071"}, {"255*257", "-1"}, {"(unsigned)255*257", "65535"},
      {"(unsigned)1-2", "65535"},
      {"-(unsigned)1", "65535"},
      {"(int)-2.7", "-2"},
      {"(long)3.9e0", "syntax error\n"},
      {"(int)100000.0", "-31072"},
      {"0x7fffffff+1", "-2147483648"},
      {"0xffffffff", "-1"},
      {"(unsigned long)0xffffffff", "4294967295"},
      {"x=1", "Unknown name 'x'\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.out) << c.text;
}

TEST(Expr, Errors) {
  const Case cases[] = {
      {"7//0", "Divide by zero\n"},
      {"7%0", "Divide by zero\n"},
      {"7.0//0.0", "Divide by zero\n"},
      {"1.5&1", "Double not allowed in '&'\n"},
      {"(float)1.5%1", "Float not allowed in '%'\n"},
      {"1.5<<1", "Double not allowed in '<<'\n"},
      {"~1.5", "Double not allowed in '~'\n"},
      {"foo", "Unknown name 'foo'\n"},
      {"1+foo", "Unknown name 'foo'\n"},
      {"1+", "syntax error\n"},
      {"1 2", "syntax error\n"},
      {"(1", "syntax error\n"},
      {"3=4", "You may not assign to a constant\n"},
      {"&3", "Operand for '&' incorrect\n"},
      {"*3", "Cannot allow that combination of operand(s) and operator\n"},
      {"(int *)1-(char *)1", "Can't subtract pointers to different types\n"},
      {"(void *)1-(void *)1", "Can't subtract void pointers\n"},
      {"(struct s *)0", "Struct Identifier (s) not found\n"},
      {"(union u)0", "Union identifier (u) not found\n"},
      {"(enum e)0", "Enum identifier (e) not found\n"},
      {"(int ******)0", "00h"},
      {"(int *******)0", "int has more than 6 dimensions\n"},
      {"(void)1", "Result type undefined\n"},
      {"$arg", "$arg not supported\n"},
      {":x", "No such global: x\n"},
      {"main#10", "No symbol information for routine \"main\" present\n"},
      {"3#x", "No such local: x\n"},
      {"1(2)", "Warning: coercing expression into function type.\n"
                "Command line procedure call not supported.\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.out) << c.text;
}

// The operand that C does not evaluate is not evaluated here either: no
// divide error, no unknown-name fetch, no store.
TEST(Expr, SkippedOperands) {
  const Case cases[] = {
      {"0&&1//0", "0"},
      {"1||1//0", "1"},
      {"1&&1//0", "Divide by zero\n"},
      {"0||1//0", "Divide by zero\n"},
      {"1?2:1//0", "2"},
      {"0?1//0:3", "3"},
      {"0&&(3=4)", "0"},
      {"sizeof(1//0)", "2"},
      {"0&&foo", "Unknown name 'foo'\n"},
      {"1?2.5:1", "2.5"},
      {"0?2.5:1", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.out) << c.text;
}

TEST(Expr, EmptyAndTerminators) {
  SetLexCursor("");
  NextToken();
  Se v;
  EvalExpression(v);
  EXPECT_TRUE(IsBlankValue(v));

  SetLexCursor("12+1 /x");
  NextToken();
  EXPECT_EQ(EvalInt(v), 13);
  EXPECT_EQ(CurToken().token, TK_SLASH);

  SetLexCursor("12 ?4x");
  NextToken();
  EXPECT_EQ(EvalInt(v), 12);
  EXPECT_EQ(CurToken().token, TK_QUEST);

  SetLexCursor("; 5");
  NextToken();
  EvalExpression(v);
  EXPECT_TRUE(IsBlankValue(v));
  EXPECT_EQ(CurToken().token, TK_SEMI);
}

TEST(Expr, DeepNestingOverflowsTheStack) {
  std::string deep(200, '(');
  deep += "1";
  deep += std::string(200, ')');
  EXPECT_EQ(Eval(deep.c_str()), "yacc stack overflow\n");
  EXPECT_EQ(Eval("((((1))))"), "1");
  EXPECT_EQ(Eval("1+2"), "3");
}

// A program's names as the stack-frame module gives them: a global int in
// xdat, a procedure in code and one special variable. The target has no
// memory, so the global reads as all ones.
class FakeScope : public ExprScope {
 public:
  bool FSpcFName(const char* name, Se& out) override {
    if (std::string(name) != "$v") return false;
    out = special;
    out.name = InternName(name);
    out.SetSt(stGlobal);
    out.SetSc(scSpecial);
    out.SetHeld(false);
    return true;
  }
  bool FGlobalFName(const char* name, Se& out) override {
    if (std::string(name) != "g") return false;
    out = BasicType(btInt, false);
    out.name = InternName(name);
    out.SetSt(stGlobal);
    out.value = 0x10100;
    return true;
  }
  bool FProcFName(const char* name, Se& out) override {
    if (std::string(name) != "main") return false;
    out = BasicType(btInt, false);
    PushTq(out, tqProc);
    out.name = InternName(name);
    out.SetSt(stProc);
    out.value = 0xff0010;
    return true;
  }
  void FetchSpecial(const Se&, uint8_t* out) override { std::memcpy(out, special.bytes, 8); }
  void StoreSpecial(Se&, const Se& y) override { special = y; }
  Se special = SeFLong(btInt, 7);
};

TEST(Expr, NamesThroughTheScope) {
  FakeScope scope;
  SetExprScope(&scope);
  const Case cases[] = {
      {"g", "g = -1"},
      {"g+1", "0"},
      {"sizeof g", "2"},
      {"&g", "010100h"},
      {"*&g", "010100h  -1"},
      {"g=5", "g = 5"},
      {"main", "main = 0ff0010h"},
      {"main+1", "Cannot allow that combination of operand(s) and operator\n"},
      {"$v", "$v = 7"},
      {"0&&($v=3)", "0"},
      {"$v*2", "14"},
      {"$v=1.5", "$v = 1.5"},
      {"$v", "$v = 1.5"},
      {"$w", "Unknown name '$w'\n"},
      {"(long)g", "-1"},
      {"(char)g+(unsigned)g", "65534"},
      {"(g)", "g = -1"},
      {"g+(char)g", "-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.text), c.out) << c.text;
  SetExprScope(nullptr);
  EXPECT_EQ(Eval("g"), "Unknown name 'g'\n");
}

}  // namespace
