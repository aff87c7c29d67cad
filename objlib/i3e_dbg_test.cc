#include "objlib/i3e_dbg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objlib/i3e_lib.h"

namespace {

class I3eDbg : public ::testing::Test {
 protected:
  void SetUp() override { i3e_reset(); }
  void TearDown() override { i3e_reset(); }
};

std::vector<int> child_kinds(const I3E_DBLOCK* b) {
  std::vector<int> k;
  for (auto* c = static_cast<const I3E_DBLOCK*>(b->list); c; c = c->next) k.push_back(c->kind);
  return k;
}

int entries(const I3E_DBLOCK* sub) {
  int n = 0;
  for (auto* e = static_cast<void* const*>(sub->list); e; e = static_cast<void* const*>(*e)) ++n;
  return n;
}

TEST_F(I3eDbg, EntriesShareTheirKindsSubBlock) {
  i3e_dbg_init(0, nullptr, 0, "mod");
  I3E_DBLOCK* root = i3e_dbg_root();
  EXPECT_STREQ(root->name, "mod");
  EXPECT_EQ(root->db_levl, -1);
  int a = 1, b = 2, c = 3;
  i3e_dbg_open("proc", DB_GLOB, nullptr);
  i3e_dbg_add_line(&a);
  i3e_dbg_add_line(&b);
  EXPR cell{};
  i3e_ulong_to_num(0x1234, &cell);
  i3e_dbg_add_sym(&cell, 7);
  i3e_dbg_add_line(&c);
  i3e_dbg_add_item("scope", 1, 2, 3, 4);
  i3e_dbg_asm_enter();
  i3e_dbg_add_line(&a);  // at assembler level: a line sub-block of its own
  i3e_dbg_add_sym(&cell, 8);  // symbols carry no assembler mark
  i3e_dbg_add_line(&b);  // back to the last assembler-level sub-block
  EXPECT_EQ(i3e_dbg_asm_leave(), 0);
  I3E_LINK* end = i3e_dbg_close(&c);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->item, &c);
  EXPECT_EQ(i3e_dbg_level(), 0);

  ASSERT_EQ(child_kinds(root), (std::vector<int>{DB_GLOB | DB_BLOCK}));
  auto* proc = static_cast<I3E_DBLOCK*>(root->list);
  EXPECT_STREQ(proc->name, "proc");
  EXPECT_EQ(proc->db_levl, 1);
  EXPECT_EQ(proc->end, end);
  EXPECT_EQ(child_kinds(proc), (std::vector<int>{DB_LINES, DB_SYMS, DB_LINES, DB_ITEMS, 35, DB_SYMS}));
  std::vector<int> counts;
  for (auto* s = static_cast<I3E_DBLOCK*>(proc->list); s; s = s->next) counts.push_back(entries(s));
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 1, 1, 2, 1}));
  auto* syms = static_cast<I3E_DBLOCK*>(proc->list)->next;
  auto* sym = static_cast<I3E_DSYM*>(syms->list);
  EXPECT_EQ(i3e_num_to_ulong(&sym->cell), 0x1234u);
  EXPECT_EQ(sym->value, 7u);
  auto* lines = static_cast<I3E_DBLOCK*>(proc->list);
  auto* first = static_cast<I3E_LINK*>(lines->list);
  EXPECT_EQ(first->item, &a);
  EXPECT_EQ(first->next->item, &b);
}

TEST_F(I3eDbg, NestingLimitsAreErrors) {
  i3e_dbg_init(0, nullptr, 0, nullptr);
  i3e_clear_error();
  EXPECT_EQ(i3e_dbg_close(nullptr), nullptr) << "nothing opened";
  EXPECT_STREQ(i3e_last_error(),
               "dbg_lvl>0 && cur_bb[dbg_lvl]!=NULL && cur_bb[dbg_lvl]->db_levl!=-1");
  for (int i = 1; i < DBG_MAX_NESTING; ++i) {
    i3e_dbg_open("b", 0, nullptr);
    EXPECT_EQ(i3e_dbg_level(), i);
  }
  i3e_clear_error();
  i3e_exp_push_num(1);
  EXPR* operand = i3e_exp_pop();
  EXPECT_EQ(i3e_dbg_open("too deep", 0, operand), nullptr);
  EXPECT_STREQ(i3e_last_error(), "dbg_lvl < DBG_MAX_NESTING");
  EXPECT_EQ(i3e_dbg_level(), DBG_MAX_NESTING - 1);
  for (int i = 1; i < DBG_MAX_NESTING; ++i) EXPECT_NE(i3e_dbg_close(nullptr), nullptr);
  EXPECT_EQ(i3e_dbg_close(nullptr), nullptr);
  EXPECT_EQ(i3e_dbg_asm_leave(), -1);
}

TEST_F(I3eDbg, RootsCannotBeClosed) {
  i3e_dbg_init(2, nullptr, 0, "inner");
  EXPECT_EQ(i3e_dbg_level(), 2);
  I3E_DBLOCK* root = i3e_dbg_root();
  EXPECT_EQ(root->name, nullptr);
  auto* mid = static_cast<I3E_DBLOCK*>(root->list);
  auto* inner = static_cast<I3E_DBLOCK*>(mid->list);
  EXPECT_STREQ(inner->name, "inner");
  EXPECT_EQ(inner->db_levl, -1);
  EXPECT_EQ(i3e_dbg_close(nullptr), nullptr);
  EXPECT_EQ(i3e_dbg_level(), 2);
}

TEST_F(I3eDbg, OperandsInPushOrder) {
  i3e_dbg_init(0, nullptr, 0, nullptr);
  // Three operands in two holders: (1 (2 3)).
  i3e_exp_push_num(1);
  i3e_exp_push_num(2);
  i3e_exp_push_num(3);
  i3e_exp_push_op(EXPR_NOP);
  i3e_exp_push_op(EXPR_NOP);
  I3E_LINK* list = i3e_dbg_open("f", 0, i3e_exp_pop());
  std::vector<uint32_t> got;
  for (I3E_LINK* l = list; l; l = l->next) got.push_back(i3e_num_to_ulong(static_cast<EXPR*>(l->item)));
  EXPECT_EQ(got, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(static_cast<I3E_DBLOCK*>(i3e_dbg_root()->list)->operands, list);
}

}  // namespace
