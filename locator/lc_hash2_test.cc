/*
 * Checks that two names forced into one chain stay separate records, and that a failed allocation
 * ends in the out-of-memory message. The chains are globals pointing at library records, so the
 * fixture empties them before i3e_reset, both before and after a test. The failure test installs
 * an allocator that returns null and catches the resulting LcExit.
 */
#include "locator/lc_hash2.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "locator/lc_err.h"
#include "locator/lc_job.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_lib.h"
#include "objlib/ut_pool.h"

namespace {

class Symbols : public ::testing::Test {
 protected:
  void SetUp() override {
    lc_reset_symbols();
    i3e_reset();
    lc_reset_job();
    i3e_set_mufom_size(sizeof(LcSymbol), lc_report_hook, lcm::F411);
  }
  void TearDown() override {
    ut_set_block_allocator(nullptr);
    lc_reset_symbols();
    i3e_reset();
  }
};

TEST_F(Symbols, SameChainToldApartByName) {
  // "a" + 0x20 and "b" + 0x1C hash alike in the low seven bits.
  const char* one = "a ";
  const char* two = "b\x1c";
  ASSERT_EQ(i3e_symb_hash(one), i3e_symb_hash(two));
  LcSymbol* a = lc_enter_symbol(one);
  LcSymbol* b = lc_enter_symbol(two);
  EXPECT_NE(a, b);
  EXPECT_EQ(lc_find_symbol(one), a);
  EXPECT_EQ(lc_find_symbol(two), b);
  EXPECT_EQ(lc_enter_symbol(one), a);
  EXPECT_EQ(lc_find_symbol("c"), nullptr);
  EXPECT_STREQ(a->name, one);
  EXPECT_EQ(a->value_expr, nullptr);
  // The library's own name hash is another table.
  EXPECT_EQ(i3e_symb_find(one), nullptr);
}

void* no_memory(size_t) { return nullptr; }

TEST_F(Symbols, FailingLibraryRecordIsOutOfMemory) {
  char* buffer = nullptr;
  size_t size = 0;
  lc.messages = open_memstream(&buffer, &size);
  ut_set_block_allocator(no_memory);
  int code = -1;
  try {
    lc_enter_symbol("_main");
  } catch (const LcExit& e) {
    code = e.code;
  }
  ut_set_block_allocator(nullptr);
  // Closing the memory stream brings buffer and size up to date, so it must come before text is
  // built.
  std::fclose(lc.messages);
  lc.messages = stdout;
  std::string text(buffer, size);
  std::free(buffer);
  EXPECT_EQ(code, 2);
  // The message is 32 characters long, and 42 blanks pad it to 74 before the newline.
  EXPECT_EQ(text, std::string("tarnloc F411 (0): Out of memory.").append(42, ' ') + "\n");
}

}  // namespace
