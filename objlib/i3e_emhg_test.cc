#include "objlib/i3e_emhg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_emlw.h"
#include "objlib/i3e_lib.h"
#include "objlib/i3e_sect.h"
#include "objlib/i3e_var.h"

namespace {

using B = std::vector<uint8_t>;

struct Var {
  MUFOM m;
  EXPR* value;
};
EXPR* value_of(MUFOM* m) { return reinterpret_cast<Var*>(m)->value; }

B contents(FILE* f) {
  B b;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) b.push_back(uint8_t(c));
  return b;
}

bool has(const B& hay, const B& needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}
B text(const std::string& s) { return B(s.begin(), s.end()); }

class I3eEmhg : public ::testing::Test {
 protected:
  void SetUp() override {
    i3e_reset();
    i3e_set_mufom_size(sizeof(Var), nullptr, 0);
    f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const char* q = std::getenv("QEL_VELMORA");
    had_env = q != nullptr;
    if (q) saved_env = q;
  }
  void TearDown() override {
    for (EXPR* e : owned) i3e_expr_free(e);
    i3e_reset();
    std::fclose(f);
    if (had_env)
      setenv("QEL_VELMORA", saved_env.c_str(), 1);
    else
      unsetenv("QEL_VELMORA");
  }
  EXPR* num(uint32_t v) {
    i3e_exp_push_ulong(v);
    owned.push_back(i3e_exp_pop());
    return owned.back();
  }
  MUFOM* var(char letter, uint32_t index, EXPR* value) {
    int fresh;
    MUFOM* m = i3e_var_get(letter, index, nullptr, &fresh);
    reinterpret_cast<Var*>(m)->value = value;
    return m;
  }
  FILE* f = nullptr;
  bool had_env = false;
  std::string saved_env;
  std::vector<EXPR*> owned;
};

// One absolute module: a section CODE at 0x100 of four bytes, the public
// main = 0x100, four bytes of data, start at 0x100.
TEST_F(I3eEmhg, StandardFormMatchesTheHandWrittenBytes) {
  setenv("QEL_VELMORA", "", 1);
  i3e_set_standard_form(true);
  i3e_set_object_format(1, -1);
  i3e_emit_setup("80C251", "t", 8, 3, 'M', "tarnloc t.obj");
  int code = i3e_sect_attr("CODE", "A", nullptr, 0);
  var('L', uint32_t(code), num(0x100));
  var('S', uint32_t(code), num(4));
  MUFOM* main_ = i3e_ivar_get("main", nullptr);
  reinterpret_cast<Var*>(main_)->value = num(0x100);

  i3e_emit_header(f);
  i3e_emit_ad(f);
  i3e_emit_env(f);
  i3e_emit_sections(value_of, f);
  i3e_emit_externals(value_of, f);
  i3e_mark_debug_part(f);
  i3e_mark_data_part(f);
  i3e_emit_sb(code, false, f);
  i3e_emit_record(REC_AS, f);
  i3e_emit_var('P', f);
  i3e_emit_num(uint16_t(code), f);
  i3e_emit_expr(num(0x100), f);
  const uint8_t data[] = {0x12, 0x34, 0xE0, 0xFF};
  i3e_emit_ld(4, data, f);
  i3e_emit_start(num(0x100), f);
  i3e_emit_end(f);
  i3e_emit_directory(f);

  // Written out by hand from the IEEE-695 encoding.
  const B want = {
      0xE0, 0x06, '8', '0', 'C', '2', '5', '1', 0x01, 't',  // MB
      0xEC, 0x08, 0x03, 0xCD,                               // AD 8 bits, 3 MAUs, M
      0xE2, 0xD7, 0x00, 0x84, 0x00, 0x00, 0x00, 0x4E,       // AS W0: AD extension at 78
      0xE2, 0xD7, 0x01, 0x84, 0x00, 0x00, 0x00, 0x5E,       // AS W1: environment at 94
      0xE2, 0xD7, 0x02, 0x84, 0x00, 0x00, 0x00, 0x6E,       // AS W2: sections at 110
      0xE2, 0xD7, 0x03, 0x84, 0x00, 0x00, 0x00, 0x81,       // AS W3: externals at 129
      0xE2, 0xD7, 0x04, 0x84, 0x00, 0x00, 0x00, 0x00,       // AS W4: no debug part
      0xE2, 0xD7, 0x05, 0x84, 0x00, 0x00, 0x00, 0x94,       // AS W5: data at 148
      0xE2, 0xD7, 0x06, 0x84, 0x00, 0x00, 0x00, 0xA2,       // AS W6: trailer at 162
      0xE2, 0xD7, 0x07, 0x84, 0x00, 0x00, 0x00, 0xA9,       // AS W7: module end at 169
      0xF0, 0x00, 0x00,                                     // NN N0 ""
      0xF1, 0xCE, 0x00, 0x00, 0x25, 0x01, 0x01,             // ATN0 37: version 1.1
      0xF1, 0xCE, 0x00, 0x00, 0x26, 0x01,                   // ATN0 38: absolute
      0xF0, 0x01, 0x00,                                     // NN N1 ""
      0xF1, 0xCE, 0x01, 0x00, 0x32, 0x82, 0x07, 0xA0,       // ATN1 50: 1952
      0x09, 0x0F, 0x0A, 0x0F, 0x00,                         //   -09-15 10:15:00
      0xE6, 0x01, 0xC1, 0xD3, 0x04, 'C', 'O', 'D', 'E',     // ST 1 A S CODE
      0xE2, 0xCC, 0x01, 0x82, 0x01, 0x00,                   // AS L1 0x100
      0xE2, 0xD3, 0x01, 0x04,                               // AS S1 4
      0xE8, 0x00, 0x04, 'm', 'a', 'i', 'n',                 // NI I0 main
      0xF1, 0xC9, 0x00, 0x00, 0x08, 0x00,                   // ATI0 8
      0xE2, 0xC9, 0x00, 0x82, 0x01, 0x00,                   // AS I0 0x100
      0xE5, 0x01,                                           // SB 1
      0xE2, 0xD0, 0x01, 0x82, 0x01, 0x00,                   // AS P1 0x100
      0xED, 0x04, 0x12, 0x34, 0xE0, 0xFF,                   // LD 4 bytes
      0xE2, 0xC7, 0xBE, 0x82, 0x01, 0x00, 0xBF,             // AS G (0x100)
      0xE1,                                                 // ME
  };
  EXPECT_EQ(contents(f), want);
  EXPECT_EQ(i3e_part_offset(PART_DEBUG), 0u);
  EXPECT_EQ(i3e_part_offset(PART_DATA), 148u);
}

// A module as the variant form writes it, with its environment texts.
B variant_module(FILE* f) {
  i3e_set_standard_form(false);
  i3e_set_object_format(1, 5);
  i3e_emit_setup("80C251", "m", 8, 3, 'M', "tarnloc a.obj");
  i3e_emit_header(f);
  i3e_emit_ad(f);
  i3e_emit_env(f);
  i3e_mark_debug_part(f);
  i3e_mark_data_part(f);
  i3e_emit_start(nullptr, f);
  i3e_emit_end(f);
  i3e_emit_directory(f);
  return contents(f);
}

TEST_F(I3eEmhg, VariantFormTextsAndTheFixedDate) {
  setenv("QEL_VELMORA", "", 1);
  B first = variant_module(f);
  EXPECT_TRUE(has(first, text("\x13Object version: 1.1")));
  EXPECT_TRUE(has(first, text("\x17Object format: Absolute")));
  EXPECT_TRUE(has(first, B{0xEA, 0x04, 0x08, 'G', 'v', 'a', 'l'}));
  EXPECT_TRUE(has(first, B{0xEB, 0x82, 0x07, 0xA0, 0x09, 0x0F, 0x0A, 0x0F, 0x00}));
  EXPECT_TRUE(has(first, text("\xEA\x33\x0Dtarnloc a.obj")));
  EXPECT_TRUE(has(first, text("\xEA\x35\x09Qual_host")));
  EXPECT_TRUE(has(first, text("\xEA\x36\x0EMCS251 locator")));
  EXPECT_FALSE(has(first, text("(025)")));
  EXPECT_EQ(first.back(), 0xE1) << "no start: ME right after the data part";
  EXPECT_EQ(i3e_part_offset(PART_TRAILER), 0u);

  // A second run gives the same file.
  i3e_reset();
  std::FILE* g = std::tmpfile();
  EXPECT_EQ(variant_module(g), first);
  std::fclose(g);

  i3e_reset();
  setenv("QEL_VELMORA", "unix box", 1);
  g = std::tmpfile();
  B named = variant_module(g);
  std::fclose(g);
  EXPECT_TRUE(has(named, text("\x08unix box")));
  EXPECT_TRUE(has(named, text("MCS251 locator (025)")));

  i3e_reset();
  unsetenv("QEL_VELMORA");
  i3e_emit_setup("p", "m", 8, 3, 'M', nullptr);
  EXPECT_STREQ(i3e_emit_host(), "MS_DOS");
  setenv("QEL_VELMORA", " leading blank", 1);
  i3e_emit_setup("p", "m", 8, 3, 'M', nullptr);
  EXPECT_STREQ(i3e_emit_host(), "Qual_host");
}

TEST_F(I3eEmhg, SectionRecordsOfBothForms) {
  int a = i3e_sect_attr("data", "WRY12EN", nullptr, 0);
  I3E_SECT* s = i3e_sect_record(a);
  s->align = 4;
  s->value = 0x200;
  s->context = 16;
  int hidden = i3e_sect_attr("hidden", "W", nullptr, 0);
  i3e_sect_record(hidden)->flags = -1;
  i3e_sect_attr(" blank", "ZSO", nullptr, 0);
  i3e_emit_setup("p", "m", 8, 3, 'M', nullptr);
  i3e_set_standard_form(false);
  i3e_emit_sections(value_of, f);
  B variant = contents(f);
  B want = {0xE6, 0x01, 0xD7, 0xD2, 0xD9, 0x0C, 0xC5, 0xCE, 0x04, 'd', 'a', 't', 'a',  // ST 1 W R Y 12 E N
            0xFB, 0x01, 0x10,                                                       // MAU width 16
            0xE7, 0x01, 0x04, 0x82, 0x02, 0x00,                                     // SA 1 4 0x200
            0xE6, 0x03, 0xDA, 0xD3, 0xCF, 0x00};                                    // ST 3 Z S O ""
  EXPECT_EQ(variant, want);

  std::fclose(f);
  f = std::tmpfile();
  i3e_set_standard_form(true);
  i3e_emit_sections(value_of, f);
  B standard = contents(f);
  EXPECT_TRUE(has(standard, B{0xE6, 0x01, 0x04, 'd', 'a', 't', 'a'})) << "no letters for data";
  EXPECT_TRUE(has(standard, B{0xE6, 0x03, 0xD3, 0xCF, 0x00}));
}

TEST_F(I3eEmhg, ExternalsAndTheirRecords) {
  i3e_emit_setup("p", "m", 8, 3, 'M', nullptr);
  MUFOM* weak = i3e_xvar_get("weak", nullptr);
  weak->flags = MUFOM_WEAK;
  MUFOM* plain = i3e_xvar_get("ext", nullptr);
  MUFOM* pub = i3e_ivar_get("pub", nullptr);
  pub->flags = 0x20;
  pub->value = 3;
  reinterpret_cast<Var*>(pub)->value = num(0x42);
  i3e_set_standard_form(true);
  MUFOM* refs[] = {plain, pub, nullptr};
  i3e_emit_externals(value_of, f, refs, 3);
  B want = {0xE9, 0x00, 0x04, 'w', 'e', 'a', 'k',  // NX X0 weak
            0xF1, 0xD8, 0x00, 0x00, 0x08, 0x00,    // ATX0 8 0
            0xF4, 0x00, 0x00,                      // WX X0 default 0
            0xE9, 0x01, 0x03, 'e', 'x', 't',       // NX X1 ext
            0xF1, 0xD8, 0x01, 0x00, 0x08, 0x00,
            0xE8, 0x00, 0x03, 'p', 'u', 'b',       // NI I0 pub
            0xF1, 0xC9, 0x00, 0x00, 0x13, 0x03,    // ATI0 19 3
            0xE2, 0xC9, 0x00, 0x42,                // AS I0 0x42
            0xF6, 0x01, 0x03, 'e', 'x', 't'};      // the referenced external still X
  EXPECT_EQ(contents(f), want);
}

TEST_F(I3eEmhg, DataRecords) {
  i3e_emit_setup("p", "m", 8, 3, 'M', nullptr);
  i3e_emit_sb(2, true, f);
  i3e_emit_pc(0x10, 2, f);
  i3e_emit_lr(3, num(0x1234), f);
  i3e_emit_lr(2, num(0x56), f);
  i3e_emit_lr(0, num(1), f);
  B head = {0xE5, 0x02, 0xE2, 0xD0, 0x02, 0xD2, 0x02,        // SB 2, AS P2 R2
            0xE2, 0xD0, 0x02, 0xD0, 0x02, 0x10, 0xA5,        // AS P2 P2 + 0x10
            0xE4, 0xBE, 0x82, 0x12, 0x34, 0xBF,              // LR (0x1234)
            0xBE, 0x56, 0x02, 0xBF};                         // joined: (0x56, 2 MAUs)
  EXPECT_EQ(contents(f), head);

  std::fclose(f);
  f = std::tmpfile();
  i3e_emit_fill(300, 0xAA, f);
  B fill = contents(f);
  // Load records carry at most 127 bytes, as a reader counts them.
  ASSERT_EQ(fill.size(), 3 * 2 + 300u);
  EXPECT_EQ(fill[0], 0xED);
  EXPECT_EQ(fill[1], 127);
  EXPECT_EQ(fill[2 + 127], 0xED);
  EXPECT_EQ(fill[2 + 127 + 1], 127);
  EXPECT_EQ(fill[2 * 129], 0xED);
  EXPECT_EQ(fill[2 * 129 + 1], 46);
}

}  // namespace
