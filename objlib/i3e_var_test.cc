#include "objlib/i3e_var.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_lib.h"

namespace {

class I3eVar : public ::testing::Test {
 protected:
  void SetUp() override { i3e_reset(); }
  void TearDown() override { i3e_reset(); }
};

int inits = 0;
void count_init(MUFOM*) { ++inits; }

TEST_F(I3eVar, SlotsByLetterAndIndex) {
  int is_new;
  MUFOM* a = i3e_var_get('I', 5, count_init, &is_new);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(is_new, 1);
  // 'I' is 0x49, so 0xC0 | (0x49 & 0x1F) gives 0xC9.
  EXPECT_EQ(a->letter, 0xC9);
  EXPECT_EQ(a->index, 5u);
  inits = 0;
  MUFOM* again = i3e_var_get('I', 5, count_init, &is_new);
  EXPECT_EQ(again, a);
  EXPECT_EQ(is_new, 0);
  EXPECT_EQ(inits, 0);
  // Index 1024 lives on the row's second page, made on first use.
  EXPECT_EQ(i3e_vartab.page['X' & 0x1F][1], nullptr);
  MUFOM* far = i3e_var_get('X', 1024, nullptr, &is_new);
  ASSERT_NE(far, nullptr);
  EXPECT_NE(i3e_vartab.page['X' & 0x1F][1], nullptr);
  EXPECT_EQ(i3e_vartab_find(&i3e_vartab, 'X', 1024), far);
  // 0xD8 & 0x1F and 'X' (0x58) & 0x1F are both 24.
  EXPECT_EQ(i3e_vartab_find(&i3e_vartab, 0xD8, 1024), far) << "a letter code selects the same row";
  // The limit goes by whole pages: page 1 is the highest in use, so it is 2 * 1024 and not 1025.
  EXPECT_EQ(i3e_vartab_limit(&i3e_vartab, 'X'), 2048u);
}

TEST_F(I3eVar, OutOfRangeIsRefused) {
  int is_new;
  i3e_clear_error();
  // The largest index is 128 * 1024 - 1 = 131071; 131072 is the first one refused, and 131071
  // itself must still work below.
  EXPECT_EQ(i3e_var_get('X', MUFOM_MAX_INDEX + 1, nullptr, &is_new), nullptr);
  EXPECT_STREQ(i3e_last_error(), "MUFOM variable index out of range");
  EXPECT_EQ(i3e_var_get('Z', 1, nullptr, &is_new), nullptr) << "Z has no row";
  EXPECT_NE(i3e_var_get('X', MUFOM_MAX_INDEX, nullptr, &is_new), nullptr);
  MUFOM* m = i3e_mufom_alloc();
  // Y has the last row (0x59 & 0x1F = 25), so it is the index alone that is refused here.
  EXPECT_EQ(i3e_mufom_assign('Y', 0xFFFFFFFF, m), -1);
  EXPECT_EQ(m->letter, 0);
  EXPECT_EQ(i3e_vartab_find(&i3e_vartab, 'Z', 0), nullptr);
}

TEST_F(I3eVar, MovingAndDeleting) {
  int is_new;
  MUFOM* m = i3e_var_get('N', 3, nullptr, &is_new);
  EXPECT_EQ(i3e_var_set('N', 9, m), 0) << "same letter: left alone";
  EXPECT_EQ(i3e_var_set('X', 9, m), 1);
  EXPECT_EQ(i3e_vartab_find(&i3e_vartab, 'N', 3), nullptr);
  EXPECT_EQ(i3e_vartab_find(&i3e_vartab, 'X', 9), m);
  MUFOM* other = i3e_var_get('I', 1, nullptr, &is_new);
  // The failed move still takes the record out of slot I1, which is why deleting it further down
  // returns 0.
  EXPECT_EQ(i3e_var_set('X', 9, other), 0) << "slot taken";
  EXPECT_EQ(other->letter, 0);

  // Reset clears the record where it lies.
  m->attr = 7;
  i3e_var_reset(m);
  EXPECT_EQ(m->letter, 0);
  EXPECT_EQ(m->attr, 0);
  EXPECT_EQ(i3e_vartab_find(&i3e_vartab, 'X', 9), nullptr);

  EXPECT_EQ(i3e_var_delete(other), 0);
  MUFOM* named = i3e_symb_get("gone");
  EXPECT_EQ(i3e_var_delete(named), 0);
  EXPECT_EQ(i3e_symb_find("gone"), nullptr) << "an unassigned named record leaves its chain too";

  std::vector<uint32_t> seen;
  // The hook is a plain function pointer, so its lambda can capture nothing; it reaches the vector
  // through a static.
  static std::vector<uint32_t>* sink;
  sink = &seen;
  // Made out of order and over two pages (2000 lies on page 1), so the expected result shows that
  // the walk goes by index.
  for (uint32_t i : {4u, 1u, 2000u}) i3e_var_get('L', i, nullptr, &is_new);
  i3e_var_free_letter('L', [](MUFOM* r) { sink->push_back(r->index); });
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 4, 2000}));
  EXPECT_EQ(i3e_vartab_limit(&i3e_vartab, 'L'), 0u);
}

TEST_F(I3eVar, NamesAndNumberedKinds) {
  // The hash is one byte: h = c + 4 h.
  EXPECT_EQ(i3e_symb_hash("A"), 'A' & 0x7F);
  // 66 + 4 * 65 = 326, which is 70 in one byte and stays 70 under the 7-bit mask.
  EXPECT_EQ(i3e_symb_hash("AB"), ('B' + 4 * 'A') % 256 & 0x7F);
  MUFOM* a = i3e_symb_get("main");
  EXPECT_EQ(i3e_symb_get("main"), a);
  EXPECT_STREQ(a->name, "main");
  // Removing only unchains the record: record and name stay alive, so the name is freed by hand
  // below.
  EXPECT_EQ(i3e_symb_remove("main"), a);
  EXPECT_EQ(i3e_symb_find("main"), nullptr);
  EXPECT_EQ(a->next, nullptr);
  i3e_str_free(a->name);
  a->name = nullptr;

  inits = 0;
  MUFOM* n = i3e_nvar_get("local", count_init);
  EXPECT_EQ(n->letter, 0xCE);
  EXPECT_EQ(n->index, 0u);
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(i3e_nvar_assign(n), -1);
  EXPECT_EQ(n->index, 0u);
  EXPECT_EQ(i3e_nvar_get("local", count_init), n);
  EXPECT_EQ(inits, 1);

  MUFOM* x = i3e_xvar_get("ext", nullptr);
  EXPECT_EQ(x->letter, 0xD8);
  EXPECT_EQ(i3e_xvar_assign(x), -1);
  // A public definition turns the external into an I variable.
  MUFOM* i = i3e_ivar_get("ext", nullptr);
  EXPECT_EQ(i, x);
  EXPECT_EQ(i->letter, 0xC9);
  EXPECT_EQ(i3e_vartab_find(&i3e_vartab, 'X', 0), nullptr);
  EXPECT_EQ(i3e_vartab_find(&i3e_vartab, 'I', 0), i);
  // An N get leaves an I variable as it is; an I get takes an N one over.
  EXPECT_EQ(i3e_nvar_get("ext", nullptr)->letter, 0xC9);
  EXPECT_EQ(i3e_ivar_get("local", nullptr), n);
  EXPECT_EQ(n->letter, 0xC9);
  EXPECT_EQ(n->index, 1u);
  EXPECT_EQ(i3e_xvar_assign(n), 1);
  // Only "local" has drawn an N index (0), and the refused assign above used none up.
  EXPECT_EQ(i3e_nvar_next(), 1u);
  EXPECT_EQ(i3e_nvar_next(), 2u);
}

TEST_F(I3eVar, UserPartAndAssignHook) {
  struct Rec {
    MUFOM m;
    int extra[5];
  };
  i3e_set_mufom_size(sizeof(Rec), nullptr, 0);
  auto* r = reinterpret_cast<Rec*>(i3e_mufom_alloc());
  std::memset(r->extra, 0x5A, sizeof r->extra);
  i3e_mufom_free(&r->m);
  auto* again = reinterpret_cast<Rec*>(i3e_mufom_alloc());
  // The record freed last must be the next one handed out, so the loop below looks at the very
  // bytes that were filled with 0x5A.
  EXPECT_EQ(again, r);
  for (int v : again->extra) EXPECT_EQ(v, 0) << "cleared over the whole record size";
  i3e_set_assign_hook([](MUFOM* m, EXPR*) { return int(m->index) + 1; });
  r->m.index = 41;
  EXPECT_EQ(i3e_assign(&r->m, nullptr), 42);
}

}  // namespace
