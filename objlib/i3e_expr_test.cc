/*
 * Checks the expression code by building trees on its stack in postfix order, evaluating them and
 * comparing their printed form and status with what is expected. A shared fixture resets the
 * library around each test and sizes variable records so that every record can carry a value tree.
 * Evaluation works in place on a popped tree and substitutes copies of variable values, so tests
 * free both the evaluated tree and the values they attached. The later tests cover the limits:
 * runaway substitution, a full or short stack, excessive nesting, pair links and a failing
 * allocator.
 */
#include "objlib/i3e_expr.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_lib.h"
#include "objlib/i3e_var.h"

namespace {

// A variable record with its value in the user's part.
struct Var {
  // Must stay the first member: value_of casts the library's record pointer straight to Var.
  MUFOM m;
  EXPR* value;
};
EXPR* value_of(MUFOM* m) { return reinterpret_cast<Var*>(m)->value; }

// The tree in reverse Polish form: numbers in hex, variables as letter and
// index, operators by code, holders as "nop".
std::string rpn(const EXPR* e) {
  if (!e) return "";
  char buf[32];
  if (i3e_is_num(e->code)) {
    std::snprintf(buf, sizeof buf, "%llx", (unsigned long long)i3e_num_value(e));
    return buf;
  }
  if (i3e_is_var(e->code)) {
    // The low five bits are the letter's number, so code 0xD8 gives 0x18, and '@' (0x40) plus 0x18
    // is 'X'.
    std::snprintf(buf, sizeof buf, "%c%u", '@' + (e->code & 0x1F), e->index);
    return buf;
  }
  std::string s;
  auto add = [&](const std::string& part) {
    // A missing link prints as nothing and must not add a space, or one-operand operators would
    // not match the expected text.
    if (part.empty()) return;
    if (!s.empty()) s += ' ';
    s += part;
  };
  add(rpn(e->a));
  // In pair cells the second link is the partner, whose own second link leads back here; following
  // it would recurse without end.
  if (e->code != 0x93 && e->code != 0x95) add(rpn(e->b));
  if (e->code == EXPR_NOP) return s;
  std::snprintf(buf, sizeof buf, "op%02X", e->code);
  add(buf);
  return s;
}

class I3eExpr : public ::testing::Test {
 protected:
  void SetUp() override {
    i3e_reset();
    // Set before any record is made, since var() writes a value behind the MUFOM part.
    i3e_set_mufom_size(sizeof(Var), nullptr, 0);
  }
  void TearDown() override { i3e_reset(); }

  // A variable with a value tree (null: none).
  MUFOM* var(char letter, uint32_t index, EXPR* value, uint16_t flags = 0) {
    int fresh;
    MUFOM* m = i3e_var_get(letter, index, nullptr, &fresh);
    reinterpret_cast<Var*>(m)->value = value;
    m->flags = flags;
    // The record only points at the tree. Evaluation copies it, so it is still whole when a test
    // frees the list at its end; null entries are harmless there.
    owned.push_back(value);
    return m;
  }
  EXPR* num(uint32_t v) {
    i3e_exp_push_ulong(v);
    return i3e_exp_pop();
  }
  // Evaluates the one tree left on the stack; returns its text after.
  std::string eval_top(int* status = nullptr) {
    // The popped tree belongs to this function, so its text must be taken before it is freed. The
    // depth check then catches a build that left more than one tree behind.
    EXPR* e = i3e_exp_pop();
    int s = i3e_eval(e, value_of, nullptr);
    if (status) *status = s;
    std::string text = rpn(e);
    i3e_expr_free(e);
    EXPECT_EQ(i3e_exp_depth(), 0);
    return text;
  }
  std::vector<EXPR*> owned;
};

TEST_F(I3eExpr, FoldsOperatorsOverNumbers) {
  struct Row {
    const char* name;
    std::function<void()> build;
    const char* want;
  } rows[] = {
      {"3 < 5", [] { i3e_exp_push_num(3); i3e_exp_push_num(5); i3e_exp_push_op(0xAC); }, "1"},
      {"5 > 3", [] { i3e_exp_push_num(5); i3e_exp_push_num(3); i3e_exp_push_op(0xAD); }, "1"},
      {"4 = 5", [] { i3e_exp_push_num(4); i3e_exp_push_num(5); i3e_exp_push_op(0xAE); }, "0"},
      {"1 << 4", [] { i3e_exp_push_num(1); i3e_exp_push_num(4); i3e_exp_push_op(0x90); }, "10"},
      {"0x100 >> 4", [] { i3e_exp_push_num(0x100); i3e_exp_push_num(4); i3e_exp_push_op(0x91); }, "10"},
      {"7 - 5 + 0x100", [] {
         i3e_exp_push_num(7); i3e_exp_push_num(5); i3e_exp_push_op(0xA6);
         i3e_exp_push_num(0x100); i3e_exp_push_op(0xA5); }, "102"},
      {"neg 1", [] { i3e_exp_push_num(1); i3e_exp_push_op(0xA3); }, "ffffffffffffffff"},
      {"not 0", [] { i3e_exp_push_num(0); i3e_exp_push_op(0xA4); }, "ffffffffffffffff"},
      {"and or xor", [] {
         i3e_exp_push_num(0xF0); i3e_exp_push_num(0x3C); i3e_exp_push_op(0xB0);   // 30
         i3e_exp_push_num(0x01); i3e_exp_push_op(0xB1);                           // 31
         i3e_exp_push_num(0xFF); i3e_exp_push_op(0xB2); }, "ce"},
      {"division is never folded", [] { i3e_exp_push_num(8); i3e_exp_push_num(2); i3e_exp_push_op(0xA7); },
       "8 2 opA7"},
      {"IF 1 ELSE 7 END 9", [] {
         // 0xB8 takes three trees: the IF cell, the ELSE cell and 9. The IF cell is evaluated
         // first and records that its condition folded, which the ELSE cell needs before it gives
         // way to its operand 7. Condition 1 then selects the first branch.
         i3e_exp_push_num(1); i3e_exp_push_op(0xB6); i3e_exp_push_num(7); i3e_exp_push_op(0xB7);
         i3e_exp_push_num(9); i3e_exp_push_op(0xB8); }, "7"},
      {"IF 0 ELSE 7 END 9", [] {
         // A zero condition still counts as folded, so both branches are available and END takes
         // the second, 9.
         i3e_exp_push_num(0); i3e_exp_push_op(0xB6); i3e_exp_push_num(7); i3e_exp_push_op(0xB7);
         i3e_exp_push_num(9); i3e_exp_push_op(0xB8); }, "9"},
      // 0x93: the operand's cell and a partner that takes it over.
      {"pair 0x93 duplicates", [] { i3e_exp_push_num(5); i3e_exp_push_op(0x93); i3e_exp_push_op(0xA5); }, "a"},
      // 0x94: two cells that take each other's value.
      {"pair 0x94 exchanges", [] {
         // After the exchange the first cell holds 3 and the second 1, so the subtraction is 3 - 1
         // and not 1 - 3.
         i3e_exp_push_num(1); i3e_exp_push_num(3); i3e_exp_push_op(0x94); i3e_exp_push_op(0xA6); }, "2"},
  };
  for (auto& r : rows) {
    r.build();
    int status;
    EXPECT_EQ(eval_top(&status), r.want) << r.name;
    // A space in the wanted text means an operator is left, which must go with a non-zero status;
    // a lone number must give 0.
    EXPECT_EQ(status != 0, std::string(r.want).find(' ') != std::string::npos) << r.name;
  }
}

TEST_F(I3eExpr, UnresolvedSumGathersItsConstants) {
  // (X5 + 1) + 2 with X5 unknown becomes X5 + 3.
  i3e_exp_push_var('X', 5);
  i3e_exp_push_num(1);
  i3e_exp_push_op(0xA5);
  i3e_exp_push_num(2);
  i3e_exp_push_op(0xA5);
  int status;
  // The inner sum reports that it is an unfolded operand plus a constant. The outer one then
  // regroups to X5 + (2 + 1) and evaluates again, which folds the constants to 3.
  EXPECT_EQ(eval_top(&status), "X5 3 opA5");
  EXPECT_NE(status, 0);

  // 2 + (1 + X5): the unfolded operand moves first.
  i3e_exp_push_num(2);
  i3e_exp_push_num(1);
  i3e_exp_push_var('X', 5);
  i3e_exp_push_op(0xA5);
  i3e_exp_push_op(0xA5);
  // Both sums swap their links, giving (X5 + 1) + 2, and the same regrouping follows.
  EXPECT_EQ(eval_top(&status), "X5 3 opA5");
}

TEST_F(I3eExpr, SubstitutesVariablesWithValues) {
  var('I', 1, num(0x100));
  var('X', 2, nullptr);                   // no value: stays
  var('X', 3, num(7), MUFOM_WEAK);        // weak: not substituted
  i3e_exp_push_var('I', 1);
  i3e_exp_push_num(2);
  i3e_exp_push_op(0xA5);
  int status;
  EXPECT_EQ(eval_top(&status), "102");
  EXPECT_EQ(status, 0);

  i3e_exp_push_var('X', 2);
  i3e_exp_push_num(2);
  i3e_exp_push_op(0xA6);
  // Only 0xA5 reorders its operands; a subtraction with an unresolved side keeps its shape.
  EXPECT_EQ(eval_top(&status), "X2 2 opA6");
  EXPECT_NE(status, 0);

  i3e_exp_push_var('X', 3);
  EXPECT_EQ(eval_top(&status), "X3");
  EXPECT_NE(status, 0);

  // The first X or I variable met is remembered, the root too.
  i3e_exp_push_var('N', 9);
  i3e_exp_push_var('X', 2);
  i3e_exp_push_op(0xA5);
  EXPR* e = i3e_exp_pop();
  i3e_eval(e, value_of, nullptr);
  EXPECT_EQ(i3e_eval_root(), e);
  ASSERT_NE(i3e_eval_symbol(), nullptr);
  // N9 has no record and is passed over. X2 has one, and it is remembered before its missing value
  // is noticed.
  EXPECT_EQ(i3e_eval_symbol()->index, 2u);
  i3e_expr_free(e);
  for (EXPR* v : owned) i3e_expr_free(v);
}

TEST_F(I3eExpr, ValueNamingItselfEndsWithAnError) {
  i3e_exp_push_var('I', 1);
  i3e_exp_push_num(1);
  i3e_exp_push_op(0xA5);
  // The value is I1 + 1 itself, so each substitution brings in another I1. It costs two levels of
  // evaluation and three cells, so the limit of 2000 levels is reached long before the one on
  // cells.
  var('I', 1, i3e_exp_pop());
  i3e_exp_push_var('I', 1);
  i3e_clear_error();
  int status;
  eval_top(&status);
  EXPECT_NE(status, 0);
  EXPECT_STREQ(i3e_last_error(), "expression nested too deeply");
  for (EXPR* v : owned) i3e_expr_free(v);
}

TEST_F(I3eExpr, ValuesThatDoubleEndWithAnError) {
  // X1 = X0 + X0, X2 = X1 + X1, ... would substitute 2^24 cells.
  var('X', 0, num(1));
  for (uint32_t k = 1; k <= 24; ++k) {
    i3e_exp_push_var('X', k - 1);
    // Each operand needs its own cell, because a tree frees both its links.
    i3e_exp_dup();
    i3e_exp_push_op(0xA5);
    var('X', k, i3e_exp_pop());
  }
  i3e_exp_push_var('X', 24);
  i3e_clear_error();
  int status;
  eval_top(&status);
  EXPECT_NE(status, 0);
  // Nesting grows by only two levels per variable here, so the cell count is the limit that stops
  // it.
  EXPECT_STREQ(i3e_last_error(), "expression too large");
  // Smaller chains still fold: X10 is 2^10.
  i3e_exp_push_var('X', 10);
  // Each outermost evaluation starts with a fresh cell count and clears the abandoned state, so
  // the failure above does not carry over. X10 substitutes 4093 cells, well under 200000.
  EXPECT_EQ(eval_top(&status), "400");
  for (EXPR* v : owned) i3e_expr_free(v);
}

TEST_F(I3eExpr, RangeCheckReportsThroughTheHook) {
  // Static because the hook is a plain function pointer, so its lambda cannot capture; cleared
  // because it outlives one run of the test.
  static std::vector<std::string> got;
  got.clear();
  i3e_set_range_hook([](const char* text) { got.push_back(text); });
  struct {
    uint16_t cond, msg;
    const char* want;  // null: no report
  } rows[] = {{0, 2, nullptr}, {1, 2, "Branch out of range"}, {1, 1, "Jump out of range"},
              {1, 3, "Value out of range"}, {1, 77, " "}};
  // Operands go in as value, condition, message number. Numbers above 3, such as 77, fall back to
  // the first text, a single space.
  for (auto& r : rows) {
    got.clear();
    i3e_exp_push_num(0x1234);
    i3e_exp_push_num(r.cond);
    i3e_exp_push_num(r.msg);
    i3e_exp_push_op(0xB5);
    EXPECT_EQ(eval_top(), "1234");  // the value is kept either way
    if (r.want) {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0], r.want);
    } else {
      EXPECT_TRUE(got.empty());
    }
  }
}

TEST_F(I3eExpr, StackMisuseIsAnErrorNotAnAbort) {
  for (int i = 0; i < STACK_SIZE; ++i) EXPECT_EQ(i3e_exp_push_num(uint16_t(i)), 0);
  i3e_clear_error();
  EXPECT_EQ(i3e_exp_push_num(10), -1);
  EXPECT_STREQ(i3e_last_error(), "sp < STACK_SIZE");
  EXPECT_EQ(i3e_exp_push_var('X', 1), -1);
  // The tree to duplicate exists, so it is the full stack that refuses this.
  EXPECT_EQ(i3e_exp_dup(), -1);
  EXPECT_EQ(i3e_exp_depth(), STACK_SIZE);
  i3e_exp_clear();

  struct {
    int code, pushed;
    const char* error;
  } rows[] = {{0xA5, 1, "sp >= 2"}, {0xB5, 2, "sp >= 3"}, {0xB4, 3, "sp >= 4"},
              {0xA3, 0, "sp >= 1"}, {0x85, 2, "IS_EXPR_OPERAND( ex ) || ex->t.ype == EXPR_NOP"},
              {0xC1, 2, "IS_EXPR_OPERAND( ex ) || ex->t.ype == EXPR_NOP"}};
  // The bad codes get two operands so that a shortage cannot be what refuses them.
  for (auto& r : rows) {
    for (int i = 0; i < r.pushed; ++i) i3e_exp_push_num(1);
    i3e_clear_error();
    EXPECT_EQ(i3e_exp_push_op(r.code), -1) << r.code;
    EXPECT_STREQ(i3e_last_error(), r.error) << r.code;
    EXPECT_EQ(i3e_exp_depth(), r.pushed) << "the stack stays as it was";
    i3e_exp_clear();
  }
  EXPECT_EQ(i3e_exp_pop(), nullptr);
  EXPECT_STREQ(i3e_last_error(), "sp >= 1");

  // A pair push needs room for its second cell.
  for (int i = 0; i < STACK_SIZE; ++i) i3e_exp_push_num(1);
  // One tree comes off and two go on, so a full stack of 10 would need 11 places.
  EXPECT_EQ(i3e_exp_push_op(0x93), -1);
  EXPECT_EQ(i3e_exp_depth(), STACK_SIZE);
  i3e_exp_clear();
}

TEST_F(I3eExpr, DeepTreesAreRefused) {
  i3e_exp_push_num(1);
  int i = 0;
  for (; i < 2 * EXPR_MAX_DEPTH; ++i) {
    i3e_exp_push_num(1);
    // An operator is refused when its tallest operand's height plus 2 exceeds 1000, the 2 allowing
    // for a holder below the operator. Operand height here is i + 1, so the loop breaks at i = 998
    // with two trees left to clear.
    if (i3e_exp_push_op(0xA5) != 0) break;
  }
  EXPECT_LT(i, 2 * EXPR_MAX_DEPTH);
  EXPECT_STREQ(i3e_last_error(), "expression nested too deeply");
  i3e_exp_clear();
}

TEST_F(I3eExpr, OperandPlacementAndCopies) {
  // Four operands: two holders; three: operand 1 and a holder.
  for (int v = 1; v <= 4; ++v) i3e_exp_push_num(uint16_t(v));
  i3e_exp_push_op(0xB4);
  EXPR* four = i3e_exp_pop();
  EXPECT_EQ(four->a->code, EXPR_NOP);
  EXPECT_EQ(four->b->code, EXPR_NOP);
  EXPECT_EQ(rpn(four), "1 2 3 4 opB4");
  for (int v = 1; v <= 3; ++v) i3e_exp_push_num(uint16_t(v));
  i3e_exp_push_op(0xB3);
  EXPR* three = i3e_exp_pop();
  EXPECT_EQ(rpn(three->a), "1");
  EXPECT_EQ(three->b->code, EXPR_NOP);

  EXPR* copy = i3e_expr_copy(four);
  EXPECT_EQ(rpn(copy), rpn(four));
  EXPECT_NE(copy->a, four->a);
  i3e_expr_free(copy);
  i3e_expr_free(four);
  i3e_expr_free(three);

  // A copied pair is linked within the copy, not to the original.
  i3e_exp_push_num(1);
  i3e_exp_push_num(3);
  i3e_exp_push_op(0x94);
  i3e_exp_push_op(0xA6);
  EXPR* orig = i3e_exp_pop();
  EXPR* dup = i3e_expr_copy(orig);
  // The partners must point at each other inside the copy, or evaluating one tree would rewrite
  // cells of the other. Both are evaluated below and each gives 3 - 1.
  EXPECT_EQ(dup->a->b, dup->b);
  EXPECT_EQ(dup->b->b, dup->a);
  i3e_exp_push_copy(dup);
  i3e_expr_free(dup);
  EXPECT_EQ(eval_top(), "2");
  EXPECT_EQ(i3e_eval(orig, value_of, nullptr), 0);
  EXPECT_EQ(rpn(orig), "2");
  i3e_expr_free(orig);

  // Freeing one half of a pair leaves the other without a partner.
  i3e_exp_push_num(1);
  i3e_exp_push_num(3);
  i3e_exp_push_op(0x94);
  i3e_expr_free(i3e_exp_pop());
  EXPR* half = i3e_exp_pop();
  EXPECT_EQ(half->b, nullptr);
  // The remaining cell still has its operand 1, but with no partner to exchange with it cannot
  // fold.
  EXPECT_NE(i3e_eval(half, value_of, nullptr), 0);
  i3e_expr_free(half);
}

TEST_F(I3eExpr, DupSwapAndWidth) {
  i3e_exp_push_num(1);
  i3e_exp_push_num(2);
  i3e_exp_swap();
  // The stack is now 2 1 1, so the sum takes the two ones and leaves 2 below it.
  i3e_exp_dup();
  i3e_exp_push_op(0xA5);  // 1 + 1
  i3e_exp_push_op(0xA6);  // 2 - 2
  EXPECT_EQ(eval_top(), "0");

  i3e_exp_push_var('X', 1);
  EXPECT_EQ(i3e_exp_set_width(2), 0);
  EXPR* v = i3e_exp_pop();
  EXPECT_EQ(v->width, 2);
  i3e_expr_free(v);
  i3e_exp_push_num(0x1234);
  // The result 2 says the value was cut: one byte keeps 0x34, held in the last byte of v, and the
  // code becomes 0x81. A variable only records its width.
  EXPECT_EQ(i3e_exp_set_width(1), 2);
  EXPR* n = i3e_exp_pop();
  EXPECT_EQ(n->code, 0x81);
  EXPECT_EQ(n->v[7], 0x34);
  i3e_expr_free(n);

  i3e_exp_push_empty();
  EXPR* empty = i3e_exp_pop();
  EXPECT_EQ(empty->code, 0x80);
  EXPECT_NE(i3e_eval(empty, value_of, nullptr), 0) << "an empty number is not folded";
  i3e_expr_free(empty);
  EXPECT_EQ(i3e_exp_push_mufom(nullptr), 0);
  EXPECT_EQ(eval_top(), "0");
}

TEST_F(I3eExpr, OutOfMemoryLeavesTheStackAlone) {
  static int calls = 0;
  i3e_set_mufom_size(sizeof(Var), [](intptr_t) { ++calls; }, 0);
  // Must come before the failing allocator is installed, so that two operands are already on the
  // stack.
  i3e_exp_push_num(1);  // obtains the first block of cells
  i3e_exp_push_num(2);
  ut_set_block_allocator([](size_t) -> void* { return nullptr; });
  // Use up the block so the next cell needs a new one.
  std::vector<EXPR*> hold;
  while (EXPR* c = i3e_cell_alloc()) hold.push_back(c);
  // The loop stops at the first refused cell, so the hook has run exactly once.
  EXPECT_EQ(calls, 1);
  // Cells are obtained before operands are taken off, so both numbers remain and the same push
  // succeeds below.
  EXPECT_EQ(i3e_exp_push_op(0xA5), -1);
  EXPECT_EQ(i3e_exp_depth(), 2);
  EXPECT_EQ(i3e_exp_push_num(3), -1);
  ut_set_block_allocator(nullptr);
  for (EXPR* c : hold) i3e_cell_free(c);
  EXPECT_EQ(i3e_exp_push_op(0xA5), 0);
  EXPECT_EQ(eval_top(), "3");
}

}  // namespace
