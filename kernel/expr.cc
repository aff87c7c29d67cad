// EvalExpression and the parser's token feed over the command lexer.
#include "kernel/expr.h"

#include <cstring>

#include "kernel/ctype.h"
#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/expr_fetch.h"
#include "kernel/expr_names.h"
#include "kernel/expr_ops.h"
#include "kernel/lexer.h"

namespace {

// The type words that the lexer gives as names (the grammar's own tokens).
constexpr int kTokenVoid = 340, kTokenSigned = 341;

// Tokens after which the next one starts a new operand: a name there is
// the expression's end when it is a command word.
bool EndsOperand(int token) {
  switch (token) {
    case TK_NAME: case TK_NUMBER: case TK_FLOAT: case TK_CHAR: case TK_STRING:
    case TK_RPAREN: case TK_RBRACK: case TK_INC: case TK_DEC:
      return true;
    default:
      return false;
  }
}

// Tokens that end an expression and belong to the command that follows.
bool EndsExpression(int token) {
  switch (token) {
    case TK_EOL: case TK_SEMI: case TK_LBRACE: case TK_RBRACE: case TK_SLASH: case TK_AT:
      return true;
    default:
      return false;
  }
}

// Whether the current name token is a command word as the dispatcher
// reads one.
bool IsCommandWordHere() { return LookupCommand() != 0; }

// A '?' opens a conditional only when its ':' follows in the command;
// otherwise it is the display command after its expression.
bool OpensConditional() {
  const char* cursor = LexCursor();
  char text[kTokenBuffer];
  int length = 0, depth = 0, open = 1;
  for (;;) {
    int token = LexToken(&cursor, text, kTokenBuffer, &length, nullptr);
    if (EndsExpression(token)) return false;
    if (token == TK_LPAREN || token == TK_LBRACK) depth++;
    if (token == TK_RPAREN || token == TK_RBRACK) {
      if (depth == 0) return false;
      depth--;
    }
    if (depth == 0 && token == TK_QUEST) open++;
    if (depth == 0 && token == TK_COLON && --open == 0) return true;
  }
}

Se StringLiteral(const TokenSlot& slot) {
  Se s = seNil;
  s.SetBt(btChar);
  PushTq(s, tqArray);
  s.dim[0] = slot.length;
  s.SetSt(stGlobal);
  s.SetSc(scHost);
  s.value = AddHostData(std::string_view(slot.text, size_t(slot.length)));
  return s;
}

Se Constant(const TokenConstant& c) {
  switch (c.type) {
    case ConstType::Long: return SeFLong(btLong, c.value);
    case ConstType::Double: return SeFDouble(c.dvalue);
    default: return SeFLong(btInt, c.value);
  }
}

}  // namespace

// The token feed: the dispatcher's current token first, then the lexer's.
// A token that ends the expression stays current and reads as the end of
// input.
int yylex(Se* value, ExprParse& parse) {
  int token = parse.first ? CurToken().token : NextToken();
  parse.first = false;
  const TokenSlot& slot = CurToken();
  *value = seNil;
  if (EndsExpression(token)) return 0;
  if (token == TK_NAME && EndsOperand(parse.last) && IsCommandWordHere()) return 0;
  if (token == TK_QUEST && !OpensConditional()) return 0;
  // "data:0x30, bd w": a comma before a command word ends the expression.
  if (token == TK_COMMA && parse.parens == 0 && PeekToken() == TK_NAME && IsCommandWord(PeekedToken().text)) {
    NextToken();
    return 0;
  }
  if (token == TK_NAME && vLanguage == 1) {
    if (std::strcmp(slot.text, "void") == 0) token = kTokenVoid;
    if (std::strcmp(slot.text, "signed") == 0) token = kTokenSigned;
  }
  int last = parse.last;
  parse.last = token;
  uint32_t bit = parse.parens < 32 ? 1u << parse.parens : 0;
  switch (token) {
    case TK_LPAREN:
      parse.parens++;
      bit = parse.parens < 32 ? 1u << parse.parens : 0;
      parse.type_parens &= ~bit;
      break;
    case TK_RPAREN:
      if (parse.type_parens & bit) parse.last = TK_LPAREN;  // a cast: no operand ended
      parse.type_parens &= ~bit;
      if (parse.parens > 0) parse.parens--;
      break;
    case TK_UNSIGNED: case TK_CHAR_KW: case TK_SHORT: case TK_INT: case TK_LONG:
    case TK_FLOAT_KW: case TK_DOUBLE: case TK_STRUCT: case TK_UNION: case TK_ENUM:
    case kTokenVoid: case kTokenSigned:
      if (last == TK_LPAREN) parse.type_parens |= bit;
      break;
    case TK_NAME:
      *value = SeFName(slot.text);
      break;
    case TK_NUMBER: case TK_FLOAT: case TK_CHAR:
      *value = Constant(CurConstant());
      break;
    case TK_STRING:
      *value = StringLiteral(slot);
      break;
    case TK_SPACE:
      value->name = InternName(slot.text);
      break;
    default:
      break;
  }
  return token;
}

void yyerror(ExprParse&, const char* message) { ReportError("%s", message); }

void EvalExpression(Se& result) {
  // Skipping ends with the parse, also when an error abandons it.
  struct SkipReset {
    SkipReset() { vcSkipEval = 0; }
    ~SkipReset() { vcSkipEval = 0; }
  } reset;
  ReleaseHostData();
  ExprParse parse;
  RunExprParser(parse);
  result = parse.result;
}

bool IsBlankValue(const Se& v) {
  return v.name == nullptr && v.value == seNil.value && v.sym == seNil.sym && v.type == 0 &&
         v.qual == 0;
}

int32_t SeToLong(Se& value) {
  FetchIfNeeded(value);
  Se v;
  MakeRvalue(v, value);
  Coerce(BasicType(btLong, true), v);
  return v.Get<int32_t>();
}

int32_t EvalInt(Se& value) {
  EvalExpression(value);
  if (IsBlankValue(value)) return 0;
  return SeToLong(value);
}
