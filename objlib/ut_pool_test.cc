/*
 * Checks the item pool with real blocks and with an allocator that fails: how blocks are added,
 * how freed items come back, and what the out-of-memory hook receives.
 */
#include "objlib/ut_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

int hook_calls = 0;
intptr_t hook_user = 0;
void count_hook(intptr_t user) {
  ++hook_calls;
  hook_user = user;
}
void* failing_alloc(size_t) { return nullptr; }

TEST(UtPool, BlocksOfTenAndFreeListReuse) {
  UT_POOL pool;
  ut_plinit(&pool, 24, 10, nullptr, 0);
  std::set<void*> items;
  // Eleven items from blocks of ten force a second block; the set shows that no address is given
  // twice.
  for (int i = 0; i < 11; ++i) items.insert(ut_plalloc(&pool));
  EXPECT_EQ(items.size(), 11u);
  int blocks = 0;
  for (void* b = pool.blocks; b; b = *static_cast<void**>(b)) ++blocks;
  EXPECT_EQ(blocks, 2);

  // A freed item comes back with every byte but the link word zero.
  void* item = *items.begin();
  std::memset(item, 0xAB, 24);
  ut_plfree(&pool, item);
  unsigned char* again = static_cast<unsigned char*>(ut_plalloc(&pool));
  EXPECT_EQ(static_cast<void*>(again), item);
  for (int i = sizeof(void*); i < 24; ++i) EXPECT_EQ(again[i], 0) << i;

  ut_plmfree(&pool);
  EXPECT_EQ(pool.blocks, nullptr);
  EXPECT_EQ(pool.free, nullptr);
  EXPECT_EQ(pool.size, 24u);
  // Size and count outlive ut_plmfree, so the pool can be used again without ut_plinit.
  EXPECT_NE(ut_plalloc(&pool), nullptr);
  ut_plmfree(&pool);
}

TEST(UtPool, HookOnFailedBlock) {
  UT_POOL pool;
  ut_plinit(&pool, 8, 4, count_hook, 77);
  ut_set_block_allocator(failing_alloc);
  EXPECT_EQ(ut_plalloc(&pool), nullptr);
  ut_set_block_allocator(nullptr);
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(hook_user, 77);
  // The failed attempt changed nothing in the pool, so it works once calloc is back.
  EXPECT_NE(ut_plalloc(&pool), nullptr);
  ut_plmfree(&pool);
}

}  // namespace
