#include "objlib/i3e_alloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "objlib/i3e_expr.h"
#include "objlib/i3e_lib.h"
#include "objlib/i3e_var.h"

namespace {

int oom_calls = 0;
intptr_t oom_user = 0;
void oom(intptr_t user) {
  ++oom_calls;
  oom_user = user;
}

class I3eAlloc : public ::testing::Test {
 protected:
  void SetUp() override {
    i3e_reset();
    oom_calls = 0;
  }
  void TearDown() override {
    ut_set_block_allocator(nullptr);
    i3e_reset();
  }
};

TEST_F(I3eAlloc, CellsComeInBlocksOf512AndAreReused) {
  std::vector<EXPR*> cells;
  for (int i = 0; i < 512; ++i) cells.push_back(i3e_cell_alloc());
  size_t one_block = i3e_cell_bytes();
  EXPECT_GT(one_block, 0u);
  EXPECT_EQ(cells[1], cells[0] + 1) << "counted upwards from the block's start";
  cells.push_back(i3e_cell_alloc());
  EXPECT_EQ(i3e_cell_bytes(), 2 * one_block);
  EXPR* c = cells[7];
  std::memset(c, 0xA5, sizeof *c);
  i3e_cell_free(c);
  EXPR* again = i3e_cell_alloc();
  EXPECT_EQ(again, c);
  const auto* bytes = reinterpret_cast<const unsigned char*>(again);
  for (size_t i = 0; i < sizeof(I3E_NUM); ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(again->a, nullptr);
  EXPECT_EQ(again->b, nullptr);
}

TEST_F(I3eAlloc, FailedBlocksCallTheHook) {
  i3e_set_mufom_size(sizeof(MUFOM) + 10, oom, 411);
  ut_set_block_allocator([](size_t) -> void* { return nullptr; });
  EXPECT_EQ(i3e_cell_alloc(), nullptr);
  EXPECT_EQ(oom_calls, 1);
  EXPECT_EQ(oom_user, 411);
  EXPECT_EQ(i3e_mufom_alloc(), nullptr);
  EXPECT_EQ(i3e_strdup("x"), nullptr);
  EXPECT_EQ(oom_calls, 3);
  // The tables share the hook.
  MUFOM m{};
  EXPECT_EQ(i3e_mufom_assign('X', 1, &m), -1);
  EXPECT_EQ(oom_calls, 4);
  ut_set_block_allocator(nullptr);
  EXPECT_NE(i3e_cell_alloc(), nullptr);
  EXPECT_EQ(i3e_mufom_assign('X', 1, &m), 0);
  i3e_mufom_unassign('X', 1, &m);
}

TEST_F(I3eAlloc, MufomRecordsOfTheSetSize) {
  struct Rec {
    MUFOM m;
    double user[3];
  };
  i3e_set_mufom_size(sizeof(Rec), oom, 0);
  std::set<MUFOM*> seen;
  for (int i = 0; i < 513; ++i) {
    MUFOM* m = i3e_mufom_alloc();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m) % alignof(Rec), 0u);
    reinterpret_cast<Rec*>(m)->user[2] = 1.5;  // the whole record is ours
    seen.insert(m);
  }
  EXPECT_EQ(seen.size(), 513u);
  EXPECT_GE(i3e_mufom_bytes(), 2 * 512 * sizeof(Rec));
  EXPECT_EQ(i3e_mufom_size(), sizeof(Rec));
}

}  // namespace
