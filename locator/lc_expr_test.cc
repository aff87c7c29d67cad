#include "locator/lc_expr.h"

#include <gtest/gtest.h>

#include <vector>

#include "locator/lc_gram.h"
#include "objlib/i3e_expr.h"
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
    uint8_t buffer[9];
    uint8_t* end = write_number(buffer, r.value);
    EXPECT_EQ(std::vector<uint8_t>(buffer, end), r.bytes) << r.value;
    const uint8_t* cursor = buffer;
    uint64_t back = read_number(cursor, end);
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
  number_to_address_bytes(0x1234, b, 1);
  EXPECT_EQ(b[0], 0x34);
  number_to_address_bytes(0x0102030405060708ull, b, 10);
  EXPECT_EQ(std::vector<uint8_t>(b, b + 10),
            (std::vector<uint8_t>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

std::unique_ptr<LcExpr> num(uint32_t v) {
  auto e = std::make_unique<LcExpr>();
  i3e_ulong_to_num(v, &e->num);
  return e;
}

std::unique_ptr<LcExpr> op(int code, std::vector<std::unique_ptr<LcExpr>> operands) {
  auto e = std::make_unique<LcExpr>();
  e->kind = LcExpr::OPERATOR;
  e->code = code;
  e->operands = std::move(operands);
  return e;
}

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
  auto cond = op(0xB8, list(op(0xB6, list(num(0))), op(0xB7, list(num(7))), num(9)));
  auto range = op(0xB5, list(num(0x12), num(0), num(3)));
  for (auto* e : {sum.get(), cond.get(), range.get()}) {
    EXPR* t = lc_expr_to_tree(*e);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(i3e_eval(t, nullptr, nullptr), 0) << lc_expr_text(*e);
    EXPECT_EQ(i3e_num_value(t), e == sum.get() ? 12u : e == cond.get() ? 9u : 0x12u);
    i3e_expr_free(t);
  }
  i3e_reset();
}

}  // namespace
