#include "objlib/i3e_sect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objlib/i3e_lib.h"

namespace {

class I3eSect : public ::testing::Test {
 protected:
  void SetUp() override { i3e_reset(); }
  void TearDown() override { i3e_reset(); }
};

TEST_F(I3eSect, LettersGiveBits) {
  struct {
    const char* letters;
    uint16_t type, number, access;
    int16_t flags;
  } rows[] = {
      {"WRX", 0x007, 0, 0, 0},     {"AS", 0x010, 0, 0x10, 0}, {"CZ", 0x008, 1, 0x08, 0},
      {"Y12", 0, 12, 0, 0},        {"Y1", 0x008, 1, 0, 0},    {"gbif", 0x1E0, 0, 0, 0},
      {"EMUCSO", 0, 0, 0x3F, 0},   {"NP", 0, 0, 0, 3},        {"DHJKLQTV9", 0, 0, 0, 0},
  };
  int n = 0;
  for (auto& r : rows) {
    std::string name = "s" + std::to_string(n++);
    int out = -1;
    int i = i3e_sect_attr(name.c_str(), r.letters, &out, 0);
    ASSERT_GT(i, 0) << r.letters;
    EXPECT_EQ(out, 1);
    const I3E_SECT* s = i3e_sect_record(i);
    EXPECT_EQ(s->type, r.type) << r.letters;
    EXPECT_EQ(s->number, r.number) << r.letters;
    EXPECT_EQ(s->access, r.access) << r.letters;
    EXPECT_EQ(s->flags, r.flags) << r.letters;
    EXPECT_EQ(s->align, 1);
    EXPECT_EQ(s->index, i);
  }
}

TEST_F(I3eSect, KnownNamesAndChecks) {
  int out;
  int code = i3e_sect_attr("code", "XR", &out, 1);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(i3e_sect_attr("code", "XR", &out, 1), code);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(i3e_sect_attr("code", "W", &out, 1), code);
  EXPECT_EQ(out, 2);
  EXPECT_EQ(i3e_sect_attr("code", "W", &out, 0), code);
  EXPECT_EQ(out, 0) << "no check, no complaint";
  EXPECT_EQ(i3e_sect_attr("code", "W", nullptr, 1), code);
  // Unnamed sections are always new and never found.
  int a = i3e_sect_define(nullptr, 0, 0, 0, 0, &out, 0);
  int b = i3e_sect_define(nullptr, 0, 0, 0, 0, &out, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(i3e_sect_count(), b + 1);
  EXPECT_EQ(i3e_sect_find("missing"), 0);
}

TEST_F(I3eSect, GrowsAndKeepsNames) {
  static std::vector<uint16_t> seen;
  seen.clear();
  struct Big {
    I3E_SECT s;
    char user[40];
  };
  i3e_sect_setup(sizeof(Big), [](uint16_t i, intptr_t user) { seen.push_back(uint16_t(i + user)); }, 1000);
  for (int i = 1; i <= 300; ++i) {
    std::string name = "sec" + std::to_string(i);
    ASSERT_EQ(i3e_sect_define(name.c_str(), 0, 0, 0, 0, nullptr, 0), i);
    reinterpret_cast<Big*>(i3e_sect_record(i))->user[39] = char(i);
  }
  for (int i = 1; i <= 300; ++i) {
    std::string name = "sec" + std::to_string(i);
    ASSERT_EQ(i3e_sect_find(name.c_str()), i) << name;
    EXPECT_EQ(reinterpret_cast<Big*>(i3e_sect_record(i))->user[39], char(i));
  }
  ASSERT_EQ(seen.size(), 300u);
  EXPECT_EQ(seen.front(), 1001);
}

TEST_F(I3eSect, IndexPastTheTableIsRefused) {
  i3e_sect_attr("one", "X", nullptr, 0);
  i3e_clear_error();
  EXPECT_EQ(i3e_sect_record(2), nullptr);
  EXPECT_STREQ(i3e_last_error(), "section index out of range");
  EXPECT_EQ(i3e_sect_record(0), nullptr);
  EXPECT_EQ(i3e_sect_record(-1), nullptr);
  EXPECT_NE(i3e_sect_record(1), nullptr);
}

}  // namespace
