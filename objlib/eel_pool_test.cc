#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "objlib/eel_load.h"
#include "objlib/eel_model.h"
#include "objlib/eel_records.h"
#include "objlib/ut_pool.h"

namespace {

int blocks_taken = 0;
int blocks_left = -1;  // blocks the allocator still gives; -1 no limit
void* counting_alloc(size_t bytes) {
  if (blocks_left == 0) return nullptr;
  if (blocks_left > 0) --blocks_left;
  ++blocks_taken;
  return std::calloc(1, bytes);
}

struct EelPool : ::testing::Test {
  void SetUp() override {
    eel_free_model();
    blocks_taken = 0;
    blocks_left = -1;
    ut_set_block_allocator(counting_alloc);
  }
  void TearDown() override {
    eel_free_model();
    ut_set_block_allocator(nullptr);
    eel_set_chip_hooks(nullptr, nullptr);
  }
};

void quiet(int, const char*, const char*) {}

TEST_F(EelPool, ElevenRecordsTakeTwoBlocksAndFreeingThemAllEmptiesThePool) {
  EE_SECTION* s[11];
  for (auto& p : s) p = eel_new_section();
  EXPECT_EQ(blocks_taken, 2);
  EXPECT_EQ(eel_live_count(EEL_SECTION), 11);
  // A new record starts with its defaults: no priority, every bit kept.
  EXPECT_EQ(s[0]->sec_prio, 0x7fff);
  EXPECT_EQ(s[0]->sec_kept, 0xffff);
  EXPECT_EQ(s[0]->sec_addr.code, 0x80);
  for (auto* p : s) eel_free_section(p);
  EXPECT_EQ(eel_live_count(EEL_SECTION), 0);
  eel_new_section();
  EXPECT_EQ(blocks_taken, 3);  // the pool started again
}

TEST_F(EelPool, StringPoolOffsetsAndItems) {
  char* a = static_cast<char*>(eel_var_pool(5));
  char* b = static_cast<char*>(eel_var_pool(1));
  EXPECT_EQ(b - a, 8);
  // What does not fit in the rest of an item takes a new one; the rest of
  // the old item is not used again.
  char* c = static_cast<char*>(eel_var_pool(1020));
  EXPECT_NE(c, b + 8);
  char* d = static_cast<char*>(eel_var_pool(8));
  EXPECT_NE(d, b + 8);
  EXPECT_EQ(blocks_taken, 3);
  // A request of the whole item size only fits a fresh item.
  char* e = static_cast<char*>(eel_var_pool(EEL_VAR_POOL_SIZE));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(blocks_taken, 4);
}

TEST_F(EelPool, FreeModelEmptiesEveryList) {
  ASSERT_EQ(eel_load_description(TARN_SOURCE_DIR "/etc/251.dsc", quiet, nullptr), 0);
  EXPECT_NE(eel_first_amode(), nullptr);
  EXPECT_NE(eel_first_layout(), nullptr);
  eel_free_model();
  EXPECT_EQ(eel_first_amode(), nullptr);
  EXPECT_EQ(eel_first_space(), nullptr);
  EXPECT_EQ(eel_first_bus(), nullptr);
  EXPECT_EQ(eel_first_chip(), nullptr);
  EXPECT_EQ(eel_first_layout(), nullptr);
  EXPECT_EQ(eel_first_section(), nullptr);
  EXPECT_EQ(eel_lm_start(nullptr), nullptr);
  for (int k = 0; k < EEL_KINDS; ++k) EXPECT_EQ(eel_live_count(eel_kind(k)), 0);
  int before = blocks_taken;
  eel_new_amode();
  EXPECT_EQ(blocks_taken, before + 1);
}

int made = 0, destroyed = 0;
void* make_user() { return reinterpret_cast<void*>(intptr_t(++made)); }
void destroy_user(void* user, void*) { destroyed += int(reinterpret_cast<intptr_t>(user)); }

TEST_F(EelPool, ChipHooksGiveUserDataAndSeeTheRecordGo) {
  made = destroyed = 0;
  eel_set_chip_hooks(make_user, destroy_user);
  EE_CHIP* a = eel_new_chip();
  EE_CHIP* b = eel_new_chip();
  EXPECT_EQ(eel_chip_user(a), reinterpret_cast<void*>(1));
  EXPECT_EQ(eel_chip_user(b), reinterpret_cast<void*>(2));
  eel_free_chip(b);
  EXPECT_EQ(destroyed, 2);
}

// Every block the load needs may be the one that is refused: the load ends
// with result 3 (never a crash or a leak) until it has enough.
TEST_F(EelPool, RunningOutOfMemoryAnywhereEndsTheLoadWithResult3) {
  int limit = 0;
  for (;; ++limit) {
    eel_free_model();
    blocks_left = limit;
    int r = eel_load_description(TARN_SOURCE_DIR "/etc/251.dsc", quiet, nullptr);
    if (r == 0) break;
    ASSERT_EQ(r, 3) << "with " << limit << " blocks";
    ASSERT_LT(limit, 1000);
  }
  EXPECT_GT(limit, 10);
  // Outside a load a refused block is a null result.
  eel_free_model();
  blocks_left = 0;
  EXPECT_EQ(eel_make_lm("late", 1), nullptr);
}

}  // namespace
