#include "objlib/i3e_emlw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objlib/i3e_expr.h"
#include "objlib/i3e_lib.h"

namespace {

std::vector<uint8_t> out;
int capture(int byte, FILE*) {
  out.push_back(uint8_t(byte));
  return byte;
}
int fail_after = -1;
int failing(int byte, FILE* f) {
  if (fail_after-- == 0) return -1;
  return capture(byte, f);
}
// Any non-null stream: the capture hook never touches it.
FILE* const S = reinterpret_cast<FILE*>(1);

class I3eEmlw : public ::testing::Test {
 protected:
  void SetUp() override {
    i3e_reset();
    i3e_set_output_hook(capture);
    out.clear();
  }
  void TearDown() override { i3e_reset(); }
  std::vector<uint8_t> take() {
    std::vector<uint8_t> r = out;
    out.clear();
    return r;
  }
};

using B = std::vector<uint8_t>;

TEST_F(I3eEmlw, Numbers) {
  struct {
    uint32_t n;
    B num, lng;
  } rows[] = {
      {0, {0x00}, {0x00}},
      {127, {0x7F}, {0x7F}},
      {128, {0x81, 0x80}, {0x81, 0x80}},
      {255, {0x81, 0xFF}, {0x81, 0xFF}},
      {256, {0x82, 0x01, 0x00}, {0x82, 0x01, 0x00}},
      {0xFFFF, {0x82, 0xFF, 0xFF}, {0x82, 0xFF, 0xFF}},
      {0x10000, {}, {0x83, 0x01, 0x00, 0x00}},
      {0x01000000, {}, {0x84, 0x01, 0x00, 0x00, 0x00}},
  };
  for (auto& r : rows) {
    if (!r.num.empty()) {
      EXPECT_EQ(i3e_emit_num(uint16_t(r.n), S), int(r.num.size()));
      EXPECT_EQ(take(), r.num) << r.n;
      EXPECT_EQ(i3e_emit_num(uint16_t(r.n), nullptr), int(r.num.size()));
    }
    EXPECT_EQ(i3e_emit_long(r.n, S), int(r.lng.size()));
    EXPECT_EQ(take(), r.lng) << r.n;
  }
  EXPECT_TRUE(out.empty()) << "a null stream writes nothing";
}

TEST_F(I3eEmlw, Names) {
  EXPECT_EQ(i3e_emit_name(nullptr, S), 1);
  EXPECT_EQ(take(), B{0x00});
  EXPECT_EQ(i3e_emit_name("abc", S), 4);
  EXPECT_EQ(take(), (B{0x03, 'a', 'b', 'c'}));
  struct {
    size_t len;
    B head;
  } rows[] = {{127, {0x7F}}, {128, {0xDE, 0x80}}, {200, {0xDE, 0xC8}}, {300, {0xDF, 0x01, 0x2C}},
              {65535, {0xDF, 0xFF, 0xFF}}};
  for (auto& r : rows) {
    std::string name(r.len, 'n');
    EXPECT_EQ(i3e_emit_name(name.c_str(), S), int(r.head.size() + r.len));
    B got = take();
    ASSERT_EQ(got.size(), r.head.size() + r.len);
    EXPECT_EQ(B(got.begin(), got.begin() + long(r.head.size())), r.head) << r.len;
    EXPECT_EQ(got.back(), 'n');
  }
  std::string huge(65536, 'n');
  i3e_clear_error();
  EXPECT_EQ(i3e_emit_name(huge.c_str(), S), 0);
  EXPECT_STREQ(i3e_last_error(), "name too long");
  EXPECT_TRUE(take().empty());
}

TEST_F(I3eEmlw, RecordCodes) {
  struct {
    int id;
    B bytes;
  } rows[] = {{REC_MB, {0xE0}},  {REC_AD, {0xEC}},        {REC_AS, {0xE2}},
              {REC_LD, {0xED}},  {REC_ME, {0xE1}},        {REC_BB1, {0xF8, 1}},
              {REC_BB10, {0xF8, 10}}, {REC_BB11, {0xF8, 11}}, {REC_BE, {0xF9}},
              {REC_TY, {0xF2}},  {REC_BB2, {0xF8, 2}},    {REC_CO, {0xEA}},
              {REC_DT, {0xEB}},  {REC_BB0, {0xF8, 0}},    {REC_F6, {0xF6}},
              {REC_FB, {0xFB}}};
  for (auto& r : rows) {
    EXPECT_EQ(i3e_emit_record(r.id, S), int(r.bytes.size()));
    EXPECT_EQ(take(), r.bytes) << r.id;
  }
  EXPECT_EQ(i3e_emit_record(256, S), 0);
  EXPECT_EQ(i3e_emit_record(290, S), 0);
  // Two load-with-relocation records in a row become one; another record
  // ends the run.
  i3e_emit_record(REC_LR, S);
  i3e_emit_byte(0x01, S);
  i3e_emit_record(REC_LR, S);
  i3e_emit_byte(0x02, S);
  i3e_emit_record(REC_SB, S);
  i3e_emit_record(REC_LR, S);
  EXPECT_EQ(take(), (B{0xE4, 0x01, 0x02, 0xE5, 0xE4}));
  EXPECT_EQ(i3e_emit_var('G', S), 1);
  EXPECT_EQ(take(), B{0xC7});
}

TEST_F(I3eEmlw, Expressions) {
  // P1 + 0x1234 as a variable, a number and an operator; a holder writes
  // only its operands.
  i3e_exp_push_var('P', 1);
  i3e_exp_push_num(0x1234);
  i3e_exp_push_op(0xA5);
  EXPR* e = i3e_exp_pop();
  EXPECT_EQ(i3e_emit_expr(e, S), 6);
  EXPECT_EQ(take(), (B{0xD0, 0x01, 0x82, 0x12, 0x34, 0xA5}));
  e->a->width = 2;
  EXPECT_EQ(i3e_emit_expr_expanded(e, S), 8);
  EXPECT_EQ(take(), (B{0xD0, 0x82, 0x00, 0x01, 0x82, 0x12, 0x34, 0xA5}));
  i3e_expr_free(e);

  // Wide numbers: the standard form carries four value bytes at most.
  i3e_exp_push_long(-2);
  e = i3e_exp_pop();
  i3e_emit_expr(e, S);
  EXPECT_EQ(take(), (B{0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}));
  i3e_set_standard_form(true);
  i3e_emit_expr(e, S);
  EXPECT_EQ(take(), (B{0x84, 0xFF, 0xFF, 0xFF, 0xFE}));
  i3e_expr_free(e);

  // A pair: the cell with the operand writes the operand, its partner the
  // code.
  i3e_exp_push_num(5);
  i3e_exp_push_op(0x93);
  i3e_exp_push_op(0xA6);
  e = i3e_exp_pop();
  i3e_emit_expr(e, S);
  EXPECT_EQ(take(), (B{0x05, 0x93, 0xA6}));
  i3e_expr_free(e);
}

TEST_F(I3eEmlw, OutputFailureGivesZero) {
  i3e_set_output_hook(failing);
  fail_after = 1;
  EXPECT_EQ(i3e_emit_long(0x123456, S), 0);
  fail_after = 2;
  EXPECT_EQ(i3e_emit_name("abcdef", S), 0);
  fail_after = -1;
  EXPECT_EQ(i3e_emit_name("ab", S), 3);
}

}  // namespace
