/*
 * Checks the number format, the conversion of grammar trees into library cells, and the helpers
 * that evaluate and take apart such trees. The small builders num, op, var and list make the trees
 * that the grammar would deliver, and lc_expr_to_tree turns them into cells, which each test frees
 * again unless a helper has used them up. The Helpers fixture sets the library up with the
 * locator's record size, which evaluation through the variable table depends on.
 */
#include "locator/lc_expr.h"

#include <gtest/gtest.h>

#include <vector>

#include "locator/lc_err.h"
#include "locator/lc_gram.h"
#include "locator/lc_hash2.h"
#include "locator/lc_mufom.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_lib.h"

namespace {

TEST(Numbers, WrittenAndReadBack) {
  struct Row {
    uint16_t value;
    std::vector<uint8_t> bytes;
  } rows[] = {
      {5, {0x05}},
      {127, {0x7F}},
      {200, {0x81, 0xC8}},
      {300, {0x82, 0x01, 0x2C}},
      {0xFFFF, {0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Row& r : rows) {
    // Nine bytes is the longest form write_number produces, the one for 0xFFFF.
    uint8_t buffer[9];
    uint8_t* end = write_number(buffer, r.value);
    EXPECT_EQ(std::vector<uint8_t>(buffer, end), r.bytes) << r.value;
    const uint8_t* cursor = buffer;
    uint64_t back = read_number(cursor, end);
    // The reader must stop exactly where the writer stopped, or the next field of a record would
    // be read from the wrong place.
    EXPECT_EQ(cursor, end);
    EXPECT_EQ(back, r.value == 0xFFFF ? ~uint64_t{0} : r.value);
  }
  const uint8_t cut[] = {0x83, 0x01};  // cut short: what is there
  const uint8_t* cursor = cut;
  EXPECT_EQ(read_number(cursor, cut + 2), 1u);
}

TEST(Numbers, AddressBytesMostSignificantFirst) {
  uint8_t b[10];
  number_to_address_bytes(0x123456, b, 3);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 3), (std::vector<uint8_t>{0x12, 0x34, 0x56}));
  // A value wider than the field loses its high bytes: 0x1234 in one byte leaves 34.
  number_to_address_bytes(0x1234, b, 1);
  EXPECT_EQ(b[0], 0x34);
  number_to_address_bytes(0x0102030405060708ull, b, 10);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 10),
            (std::vector<uint8_t>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

std::unique_ptr<LcExpr> num(uint32_t v) {
  // The kind is not set, because a new LcExpr is a NUMBER by default; the grammar relies on the
  // same.
  auto e = std::make_unique<LcExpr>();
  i3e_ulong_to_num(v, &e->num);
  return e;
}

// Leaves the height alone, which only the grammar's limit uses; lc_expr_to_tree works out the
// depth of the cells by itself.
std::unique_ptr<LcExpr> op(int code, std::vector<std::unique_ptr<LcExpr>> operands) {
  auto e = std::make_unique<LcExpr>();
  e->kind = LcExpr::OPERATOR;
  e->code = code;
  e->operands = std::move(operands);
  return e;
}

// An initializer list cannot hold move-only pointers, so the items are pushed one by one, in the
// order written.
template <typename... T>
std::vector<std::unique_ptr<LcExpr>> list(T... items) {
  std::vector<std::unique_ptr<LcExpr>> v;
  (v.push_back(std::move(items)), ...);
  return v;
}

TEST(Trees, FoldLikeTheLibrarysOwn) {
  i3e_reset();
  // (8 + 6) AND 12, a condition, and a range check that passes its value on.
  auto sum = op(0xB0, list(op(0xA5, list(num(8), num(6))), num(12)));
  // The condition is 0, so the @ELSE operand 9 is chosen and the 7 is passed over.
  auto cond = op(0xB8, list(op(0xB6, list(num(0))), op(0xB7, list(num(7))), num(9)));
  auto range = op(0xB5, list(num(0x12), num(0), num(3)));
  for (auto* e : {sum.get(), cond.get(), range.get()}) {
    EXPR* t = lc_expr_to_tree(*e);
    ASSERT_NE(t, nullptr);
    // No hook and no table are needed, as these trees hold no variables.
    EXPECT_EQ(i3e_eval(t, nullptr, nullptr), 0) << lc_expr_text(*e);
    EXPECT_EQ(i3e_num_value(t), e == sum.get() ? 12u : e == cond.get() ? 9u : 0x12u);
    i3e_expr_free(t);
  }
  i3e_reset();
}

std::unique_ptr<LcExpr> var(char letter, int64_t index) {
  auto e = std::make_unique<LcExpr>();
  e->kind = LcExpr::VARIABLE;
  // Letters count from 1 in the low bits: L gives 0xCC, X gives 0xD8.
  e->code = 0xC0 | (letter - 'A' + 1);
  e->index = index;
  return e;
}

class Helpers : public ::testing::Test {
 protected:
  void SetUp() override {
    i3e_reset();
    // variable_value casts each record to LcSymbol, so the library must allocate records of that
    // size.
    i3e_set_mufom_size(sizeof(LcSymbol), lc_report_hook, lcm::F411);
  }
  void TearDown() override {
    // The variables go first, while the library that their value cells came from is still set up.
    lc_var_release();
    i3e_reset();
  }
};

TEST_F(Helpers, SectionOfAndRelocatable) {
  // X1 + (P3 - 4): the first section variable is P3.
  auto e = op(0xA5, list(var('X', 1), op(0xA6, list(var('P', 3), num(4)))));
  EXPR* t = lc_expr_to_tree(*e);
  EXPECT_EQ(expr_section_of(t), 3u);
  EXPR* plain = lc_number_cell(7);
  EXPECT_EQ(expr_section_of(plain), 0u);
  i3e_expr_free(plain);

  // L2 + 4 becomes (S2 + L2) + 4; an S variable of its own makes it 0.
  auto low = op(0xA5, list(var('L', 2), num(4)));
  EXPR* r = lc_expr_to_tree(*low);
  // The rewrite returns 1 although it puts S2 into the tree; the second call, without rewriting,
  // finds that S2 and returns 0.
  EXPECT_EQ(expr_relocatable(r, 1), 1);
  ASSERT_EQ(r->a->code, 0xA5);
  EXPECT_EQ(r->a->a->code, 0xC0 | ('S' & 0x1F));
  EXPECT_EQ(r->a->b->code, 0xC0 | ('L' & 0x1F));
  EXPECT_EQ(r->a->b->index, 2u);
  EXPECT_EQ(expr_relocatable(r, 0), 0);
  i3e_expr_free(r);
  i3e_expr_free(t);
}

TEST_F(Helpers, SimplifyThroughTheTableAndTakeFirst) {
  // The value cell is handed to the variable table and is not freed here. With L1 = 0x100, L1 + 4
  // folds to 0x104.
  lc_var_set('L', 1, lc_number_cell(0x100));
  auto e = op(0xA5, list(var('L', 1), num(4)));
  EXPR* t = expr_simplify(lc_expr_to_tree(*e));
  ASSERT_TRUE(i3e_is_num(t->code));
  EXPECT_EQ(i3e_num_value(t), 0x104u);
  i3e_expr_free(t);
  uint64_t v = 0;
  // X9 has no value, so evaluation cannot fold it; it runs on a copy, and the tree is still there
  // to be freed.
  EXPR* unknown = lc_expr_to_tree(*var('X', 9));
  EXPECT_FALSE(lc_eval_number(unknown, &v));
  i3e_expr_free(unknown);

  // Holders of a four-operand operator: 1 2 3 4 in push order.
  auto ins = op(0xB4, list(num(1), num(2), num(3), num(4)));
  EXPR* four = lc_expr_to_tree(*ins);
  // The root holds holder(1, 2) and holder(3, 4). Taking 1 frees the first holder and leaves the
  // bare 2 in the cursor; taking 2 leaves null.
  EXPR* holders = four->a;
  EXPR* first = expr_take_first(&holders);
  EXPECT_EQ(i3e_num_value(first), 1u);
  EXPR* second = expr_take_first(&holders);
  EXPECT_EQ(i3e_num_value(second), 2u);
  EXPECT_EQ(holders, nullptr);
  i3e_expr_free(first);
  i3e_expr_free(second);
  // A holder chain unwound to its first operand.
  EXPR* rest = expr_simplify(four->b);
  EXPECT_EQ(i3e_num_value(rest), 3u);
  i3e_expr_free(rest);
  // Both operand trees are used up by now and their links are stale, so just the root cell is
  // freed and not the whole tree.
  i3e_cell_free(four);
}

}  // namespace
