// An independent model of the debugger's integer expression rules, used as
// the oracle of a differential test: it generates random expressions over
// int (16 bits) and long (32 bits), signed and unsigned, computes what the
// debugger must print for each with explicit wrap-around at every step,
// and writes them as an end-to-end table that feeds them to tarnwin -nw.
//
// The rules modelled: constants below 0x8000 are int, others (and those
// with L) long; the result of a binary operator has the larger type, at
// equal size the unsigned one; there is no promotion; shifts take the low
// byte of the converted count, 16-bit kinds shift modulo 32, 32-bit kinds
// give 0 (or the sign) from 32 on; comparisons and logical operators give
// 1 or 0 in the common type; && || ?: skip the operand C skips; division
// truncates toward zero and a quotient that does not fit (the most negative
// value over -1) wraps; a zero divisor is "Divide by zero".
//
// Usage: expr_oracle SEED CASES LINES_PER_CASE
#include <cinttypes>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

struct Type {
  int bits;  // 16 or 32
  bool is_unsigned;
};

struct Value {
  Type type;
  int64_t v;  // held sign- or zero-extended from type.bits
};

struct DivideByZero {};

constexpr int kParserStack = 20;

int64_t Wrap(Type t, int64_t v) {
  if (t.bits == 16) return t.is_unsigned ? int64_t(uint16_t(v)) : int64_t(int16_t(v));
  return t.is_unsigned ? int64_t(uint32_t(v)) : int64_t(int32_t(v));
}

Value Make(Type t, int64_t v) { return {t, Wrap(t, v)}; }

Type Common(Type a, Type b) {
  if (a.bits != b.bits) return a.bits > b.bits ? a : b;
  return {a.bits, a.is_unsigned || b.is_unsigned};
}

enum Kind { kConst, kUnary, kBinary, kCast, kCond };

struct Node {
  Kind kind;
  std::string op;  // operator text, or the constant's text
  Type type{16, false};  // kConst: its type; kCast: the target
  int64_t value = 0;
  std::unique_ptr<Node> a, b, c;
};

// C precedence, higher binds tighter.
int Prec(const std::string& op) {
  static const std::pair<const char*, int> table[] = {
      {"?", 1},  {"||", 2}, {"&&", 3}, {"|", 4},  {"^", 5},  {"&", 6},  {"==", 7}, {"!=", 7},
      {"<", 8},  {">", 8},  {"<=", 8}, {">=", 8}, {"<<", 9}, {">>", 9}, {"+", 10}, {"-", 10},
      {"*", 11}, {"//", 11}, {"%", 11}};
  for (const auto& [text, prec] : table)
    if (op == text) return prec;
  return 12;
}

int NodePrec(const Node& n) { return n.kind == kBinary || n.kind == kCond ? Prec(n.op) : 13; }

std::string Text(const Node& n);

// A unary operand goes in parentheses too, so that "a- -b" cannot read as
// "a--b".
std::string Operand(const Node& n, int min_prec) {
  std::string t = Text(n);
  return NodePrec(n) < min_prec || n.kind == kUnary ? "(" + t + ")" : t;
}

std::string Text(const Node& n) {
  switch (n.kind) {
    case kConst: return n.op;
    case kUnary: return n.op + Operand(*n.a, 13);
    case kCast: {
      const char* name = n.type.bits == 16 ? (n.type.is_unsigned ? "unsigned" : "int")
                                           : (n.type.is_unsigned ? "unsigned long" : "long");
      return std::string("(") + name + ")" + Operand(*n.a, 13);
    }
    case kCond:
      return Operand(*n.a, 2) + "?" + Operand(*n.b, 2) + ":" + Operand(*n.c, 1);
    default: {
      int p = Prec(n.op);
      return Operand(*n.a, p) + n.op + Operand(*n.b, p + 1);
    }
  }
}

// How many symbols the parser holds at most while it reads the node's
// text: each pending operator with its left operand, each open
// parenthesis, and the markers of && || ?:. Generated expressions stay
// within the parser's 20-entry stack.
int Depth(const Node& n);

int OperandDepth(const Node& n, int min_prec) {
  bool paren = NodePrec(n) < min_prec || n.kind == kUnary;
  return paren ? 1 + std::max(Depth(n), 2) : Depth(n);
}

int Depth(const Node& n) {
  switch (n.kind) {
    case kConst: return 1;
    case kUnary: return 1 + OperandDepth(*n.a, 13);
    case kCast: return 4 + OperandDepth(*n.a, 13);
    case kCond:
      return std::max({OperandDepth(*n.a, 2), 3 + OperandDepth(*n.b, 2), 6 + OperandDepth(*n.c, 1)});
    default: {
      int p = Prec(n.op);
      int marker = n.op == "&&" || n.op == "||" ? 1 : 0;
      return std::max(OperandDepth(*n.a, p), 2 + marker + OperandDepth(*n.b, p + 1));
    }
  }
}

// skip: the node is an operand C does not evaluate; its type still counts.
Value Eval(const Node& n, bool skip);

Value Binary(const std::string& op, Value a, Value b, bool skip) {
  Type t = Common(a.type, b.type);
  int64_t x = Wrap(t, a.v), y = Wrap(t, b.v);
  auto truth = [&](bool c) { return Make(t, c ? 1 : 0); };
  if (op == "+") return Make(t, x + y);
  if (op == "-") return Make(t, x - y);
  if (op == "*") return Make(t, int64_t(uint64_t(x) * uint64_t(y)));
  if (op == "//" || op == "%") {
    if (skip) return Make(t, 0);
    if (y == 0) throw DivideByZero{};
    if (op == "%") return Make(t, x % y);
    return Make(t, x / y);
  }
  if (op == "<<" || op == ">>") {
    unsigned count = unsigned(uint64_t(y) & 0xff);
    bool left = op == "<<";
    if (t.bits == 16) {
      count %= 32;
      if (left) return Make(t, int64_t(uint32_t(uint16_t(x)) << count));
      return Make(t, t.is_unsigned ? int64_t(uint32_t(uint16_t(x)) >> count)
                                   : int64_t(int32_t(int16_t(x)) >> count));
    }
    if (count >= 32) return Make(t, !left && !t.is_unsigned && x < 0 ? -1 : 0);
    if (left) return Make(t, int64_t(uint32_t(x) << count));
    return Make(t, t.is_unsigned ? int64_t(uint32_t(x) >> count) : int64_t(int32_t(x) >> count));
  }
  if (op == "&") return Make(t, x & y);
  if (op == "^") return Make(t, x ^ y);
  if (op == "|") return Make(t, x | y);
  if (op == "==") return truth(x == y);
  if (op == "!=") return truth(x != y);
  if (op == "<") return truth(x < y);
  if (op == ">") return truth(x > y);
  if (op == "<=") return truth(x <= y);
  if (op == ">=") return truth(x >= y);
  if (op == "&&") return truth(x != 0 && y != 0);
  return truth(x != 0 || y != 0);
}

Value Eval(const Node& n, bool skip) {
  switch (n.kind) {
    case kConst: return Make(n.type, n.value);
    case kCast: {
      Value a = Eval(*n.a, skip);
      return Make(n.type, a.v);
    }
    case kUnary: {
      Value a = Eval(*n.a, skip);
      if (n.op == "-") return Make(a.type, -a.v);
      if (n.op == "~") return Make(a.type, ~a.v);
      return Make(a.type, a.v == 0 ? 1 : 0);
    }
    case kCond: {
      Value c = Eval(*n.a, skip);
      bool take = c.v != 0;
      Value x = Eval(*n.b, skip || !take);
      Value y = Eval(*n.c, skip || take);
      Type t = Common(x.type, y.type);
      return Make(t, take ? x.v : y.v);
    }
    default: {
      Value a = Eval(*n.a, skip);
      bool right_skipped = false;
      if (n.op == "&&") right_skipped = a.v == 0;
      if (n.op == "||") right_skipped = a.v != 0;
      Value b = Eval(*n.b, skip || right_skipped);
      return Binary(n.op, a, b, skip);
    }
  }
}

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  std::unique_ptr<Node> Expr(int depth) {
    int pick = depth <= 0 ? 0 : Pick(10);
    if (pick < 3) return Const();
    auto n = std::make_unique<Node>();
    if (pick == 3) {
      static const char* ops[] = {"-", "~", "!"};
      n->kind = kUnary;
      n->op = ops[Pick(3)];
      n->a = Expr(depth - 1);
    } else if (pick == 4) {
      n->kind = kCast;
      n->type = {Pick(2) ? 16 : 32, Pick(2) == 1};
      n->a = Expr(depth - 1);
    } else if (pick == 5 && Pick(3) == 0) {
      n->kind = kCond;
      n->op = "?";
      n->a = Expr(depth - 1);
      n->b = Expr(depth - 1);
      n->c = Expr(depth - 1);
    } else {
      static const char* ops[] = {"+",  "-",  "*",  "//", "%",  "<<", ">>", "&",  "^", "|",
                                  "==", "!=", "<",  ">",  "<=", ">=", "&&", "||", "+", "-"};
      n->kind = kBinary;
      n->op = ops[Pick(20)];
      n->a = Expr(depth - 1);
      n->b = (n->op == "<<" || n->op == ">>") && Pick(2) ? ShiftCount() : Expr(depth - 1);
    }
    return n;
  }

 private:
  int Pick(int n) { return int(rng_() % unsigned(n)); }

  std::unique_ptr<Node> Constant(uint64_t v, bool long_suffix, bool hex) {
    auto n = std::make_unique<Node>();
    n->kind = kConst;
    char buf[32];
    std::snprintf(buf, sizeof buf, hex ? "0x%" PRIx64 "%s" : "%" PRIu64 "%s", v,
                  long_suffix ? "L" : "");
    n->op = buf;
    n->type = {long_suffix || v >= 0x8000 ? 32 : 16, false};
    n->value = int64_t(v);
    return n;
  }

  std::unique_ptr<Node> ShiftCount() { return Constant(uint64_t(Pick(41)), false, false); }

  std::unique_ptr<Node> Const() {
    static const uint64_t edges[] = {0,      1,      2,          3,          7,          15,
                                     16,     31,     32,         255,        256,        32767,
                                     32768,  65535,  65536,      0x7fffffff, 0x80000000, 0xffffffff,
                                     100000, 0x1234, 0xfffffffe, 2147483647};
    uint64_t v = Pick(2) ? uint64_t(Pick(100)) : edges[Pick(int(std::size(edges)))];
    return Constant(v, Pick(5) == 0, Pick(4) == 0);
  }

  std::mt19937 rng_;
};

std::string Expected(const Node& n) {
  try {
    Value v = Eval(n, false);
    return std::to_string(v.v);
  } catch (const DivideByZero&) {
    return "Divide by zero";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: expr_oracle SEED CASES LINES_PER_CASE\n");
    return 2;
  }
  unsigned seed = unsigned(std::strtoul(argv[1], nullptr, 10));
  int cases = std::atoi(argv[2]), lines = std::atoi(argv[3]);
  Generator gen(seed);
  std::printf("# Generated by expr_oracle %u %d %d: integer expressions and the values an\n"
              "# independent model of the evaluator's rules gives them.\n",
              seed, cases, lines);
  for (int c = 0; c < cases; c++) {
    std::string input, expect;
    for (int i = 0; i < lines; i++) {
      auto n = gen.Expr(1 + i % 4);
      // Outside the node: the start state and the enclosing parentheses.
      while (2 + OperandDepth(*n, 14) > kParserStack) n = gen.Expr(1 + i % 4);
      // A line that starts with an operator would start with a command
      // word ('-', '!', '~'): the whole expression goes in parentheses.
      std::string text = "(" + Text(*n) + ")";
      input += "< " + text + "\n";
      expect += "> " + Expected(*n) + "\n";
    }
    std::printf("\n=== differential %d\nrun tarnwin -nw\n%s%sstatus 0\n", c, input.c_str(),
                expect.c_str());
  }
  return 0;
}
