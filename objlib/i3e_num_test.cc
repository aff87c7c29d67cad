#include "objlib/i3e_num.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>
#include <sstream>
#include <string>

#include "objlib/i3e_lib.h"

namespace {

// "82 12 34": the code byte, then the value bytes right-aligned in the cell.
I3E_NUM N(const std::string& text) {
  std::istringstream in(text);
  unsigned b;
  I3E_NUM n{};
  in >> std::hex >> b;
  n.code = uint8_t(b);
  std::string rest;
  std::getline(in, rest);
  std::istringstream vals(rest);
  unsigned bytes[8];
  int k = 0;
  while (k < 8 && vals >> std::hex >> b) bytes[k++] = b;
  for (int i = 0; i < k; ++i) n.v[8 - k + i] = uint8_t(bytes[i]);
  return n;
}

// The code and the value bytes of the number's length, as N takes them.
std::string S(const I3E_NUM& n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", n.code);
  std::string s = buf;
  int len = i3e_num_len(&n);
  for (int i = 8 - len; i < 8; ++i) {
    std::snprintf(buf, sizeof buf, " %02X", n.v[i]);
    s += buf;
  }
  // Bytes before the length must be zero after every operation.
  for (int i = 0; i < 8 - len; ++i)
    if (n.v[i]) s += " (dirty)";
  return s;
}

enum Op { ADD, SUB, AND, OR, XOR, NOT, NEG, SHL, SHR };

struct Row {
  const char* name;
  Op op;
  const char* a;
  const char* b;  // second operand, or the shift count in decimal
  const char* want;
};

constexpr Row arithmetic[] = {
    {"5-7 borrows through all bytes", SUB, "8F 05", "8F 07", "88 FF FF FF FF FF FF FF FE"},
    {"7-5", SUB, "8F 07", "8F 05", "8F 02"},
    {"add carries into a new byte", ADD, "81 FF", "8F 01", "82 01 00"},
    {"add keeps its length", ADD, "82 00 05", "8F 01", "82 00 06"},
    {"-1+2 stays eight bytes", ADD, "88 FF FF FF FF FF FF FF FF", "8F 02", "88 00 00 00 00 00 00 00 01"},
    {"add of two short bytes", ADD, "8F 40", "8F 40", "81 80"},
    {"add of empty cells", ADD, "80", "80", "80"},
    {"add carry out of byte 1 is lost", ADD, "88 80 00 00 00 00 00 00 00", "88 80 00 00 00 00 00 00 00", "88 00 00 00 00 00 00 00 00"},
    {"and normalises", AND, "82 12 34", "8F 0F", "8F 04"},
    {"or takes the longer operand's bytes", OR, "82 12 00", "8F 05", "82 12 05"},
    {"xor to zero", XOR, "82 12 34", "82 12 34", "8F 00"},
    {"complement of a short value is eight bytes", NOT, "8F 00", "", "88 FF FF FF FF FF FF FF FF"},
    {"negate", NEG, "8F 01", "", "88 FF FF FF FF FF FF FF FF"},
    {"negate -1", NEG, "88 FF FF FF FF FF FF FF FF", "", "8F 01"},
    {"shl 63 is negative", SHL, "8F 01", "63", "88 80 00 00 00 00 00 00 00"},
    {"shr 63 of the top bit", SHR, "88 80 00 00 00 00 00 00 00", "63", "8F 01"},
    {"shr is logical", SHR, "88 FF FF FF FF FF FF FF FF", "60", "8F 0F"},
    {"negative count shifts the other way", SHL, "82 01 00", "-8", "8F 01"},
    {"shl by 64 clears", SHL, "8F 01", "64", "8F 00"},
    {"shl by most negative count", SHL, "8F 01", "-32768", "8F 00"},
    {"shl crosses bytes", SHL, "8F 01", "12", "82 10 00"},
};

TEST(I3eNum, Arithmetic) {
  for (const Row& r : arithmetic) {
    I3E_NUM a = N(r.a), res{};
    I3E_NUM b = r.op < NOT ? N(r.b) : I3E_NUM{};
    switch (r.op) {
      case ADD: i3e_num_add(&res, &a, &b); break;
      case SUB: i3e_num_sub(&res, &a, &b); break;
      case AND: i3e_num_and(&res, &a, &b); break;
      case OR: i3e_num_or(&res, &a, &b); break;
      case XOR: i3e_num_xor(&res, &a, &b); break;
      case NOT: i3e_num_not(&res, &a); break;
      case NEG: i3e_num_neg(&res, &a); break;
      case SHL: i3e_num_shl(&res, &a, int16_t(std::stoi(r.b))); break;
      case SHR: i3e_num_shr(&res, &a, int16_t(std::stoi(r.b))); break;
    }
    EXPECT_EQ(S(res), r.want) << r.name;
  }
}

TEST(I3eNum, ResultMayAliasOperand) {
  I3E_NUM a = N("8F 05"), b = N("8F 07");
  i3e_num_sub(&a, &a, &b);
  EXPECT_EQ(S(a), "88 FF FF FF FF FF FF FF FE");
  i3e_num_add(&a, &a, &a);
  EXPECT_EQ(S(a), "88 FF FF FF FF FF FF FF FC");
}

TEST(I3eNum, Comparisons) {
  struct {
    const char* a;
    const char* b;
    int gt, lt, eq;
  } rows[] = {
      {"81 80", "88 FF FF FF FF FF FF FF FF", 1, 0, 0},  // 128 > -1
      {"88 FF FF FF FF FF FF FF FE", "88 FF FF FF FF FF FF FF FF", 0, 1, 0},
      {"82 01 00", "81 FF", 1, 0, 0},
      {"80", "8F 00", 0, 0, 1},
      {"88 00 00 00 00 00 00 00 00", "80", 0, 0, 1},
      {"8F 03", "8F 05", 0, 1, 0},
  };
  for (auto& r : rows) {
    I3E_NUM a = N(r.a), b = N(r.b), out{};
    EXPECT_EQ(i3e_num_gt(nullptr, &a, &b), r.gt) << r.a << " > " << r.b;
    EXPECT_EQ(i3e_num_lt(&out, &a, &b), r.lt) << r.a << " < " << r.b;
    EXPECT_EQ(S(out), r.lt ? "8F 01" : "8F 00");
    EXPECT_EQ(i3e_num_eq(nullptr, &a, &b), r.eq) << r.a << " = " << r.b;
  }
}

TEST(I3eNum, FromIntegers) {
  I3E_NUM n;
  struct {
    int kind;  // 0 ulong, 1 long, 2 ushort, 3 short
    int64_t v;
    const char* want;
  } rows[] = {
      {0, 0x7F, "8F 7F"},
      {0, 0x80, "81 80"},
      {0, 0xFFFFFFFF, "84 FF FF FF FF"},
      {0, 0, "8F 00"},
      {0, 0x01000000, "84 01 00 00 00"},
      {1, -1, "88 FF FF FF FF FF FF FF FF"},
      {1, 300, "82 01 2C"},
      {2, 0xFFFF, "82 FF FF"},
      {2, 0x7F, "8F 7F"},
      {3, -2, "88 FF FF FF FF FF FF FF FE"},
      {3, 0x100, "82 01 00"},
  };
  for (auto& r : rows) {
    std::memset(&n, 0xAA, sizeof n);  // every byte must be written
    switch (r.kind) {
      case 0: i3e_ulong_to_num(uint32_t(r.v), &n); break;
      case 1: i3e_long_to_num(int32_t(r.v), &n); break;
      case 2: i3e_ushort_to_num(uint16_t(r.v), &n); break;
      case 3: i3e_short_to_num(int16_t(r.v), &n); break;
    }
    EXPECT_EQ(S(n), r.want) << r.kind << " " << r.v;
  }
}

TEST(I3eNum, ToIntegers) {
  I3E_NUM u, s;
  i3e_ulong_to_num(0xFFFFFFFF, &u);
  i3e_long_to_num(-1, &s);
  EXPECT_EQ(i3e_num_to_ulong(&u), 0xFFFFFFFFu);
  EXPECT_EQ(i3e_num_to_ulong(&s), 0xFFFFFFFFu);
  EXPECT_EQ(i3e_num_to_short(&s), 0xFFFF);
  I3E_NUM big = N("86 01 02 03 04 05 06");
  EXPECT_EQ(i3e_num_to_ulong(&big), 0x03040506u);
  EXPECT_EQ(i3e_num_to_short(&big), 0x0506);
}

TEST(I3eNum, ToBytes) {
  I3E_NUM n = N("82 12 34");
  uint8_t out[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(i3e_num_to_bytes(&n, out, 4), out + 4);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{0, 0, 0x12, 0x34, 0xEE}));
  EXPECT_EQ(i3e_num_to_bytes(&n, out, 1), out + 1);
  EXPECT_EQ(out[0], 0x34);  // only the low byte when the count is short
}

TEST(I3eNum, SetWidth) {
  I3E_NUM n = N("82 12 34");
  EXPECT_EQ(i3e_num_set_width(&n, 1), 2);
  EXPECT_EQ(S(n), "81 34");
  n = N("8F 05");
  EXPECT_EQ(i3e_num_set_width(&n, 4), 0);
  EXPECT_EQ(S(n), "84 00 00 00 05");
  n = N("A5");
  EXPECT_EQ(i3e_num_set_width(&n, 2), 1);
  n = N("8F 05");
  i3e_clear_error();
  EXPECT_EQ(i3e_num_set_width(&n, 8), -1);
  EXPECT_STREQ(i3e_last_error(), "w < 8 && w > 0");
  EXPECT_EQ(i3e_num_set_width(&n, 0), -1);
  EXPECT_EQ(S(n), "8F 05");
}

}  // namespace
