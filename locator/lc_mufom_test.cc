/*
 * Checks the variable table through its public calls: entering and finding records, making pages
 * on demand, clearing between objects and refusing an index past the end.
 */
#include "locator/lc_mufom.h"

#include <gtest/gtest.h>

#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_hash2.h"
#include "locator/lc_job.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_lib.h"

namespace {

class Variables : public ::testing::Test {
 protected:
  void SetUp() override {
    lc_reset_job();
    i3e_reset();
    // Library records need the size of LcSymbol because lc_var_clear casts each one to it.
    i3e_set_mufom_size(sizeof(LcSymbol), lc_report_hook, lcm::F411);
  }
  void TearDown() override {
    // The table goes first, since clearing it still reads the symbols in its slots.
    lc_var_release();
    lc_reset_symbols();
    i3e_reset();
  }
};

TEST_F(Variables, SlotsPagesAndClearing) {
  EXPECT_EQ(lc_var_define('I', 5, nullptr), 0);
  MUFOM* first = lc_var_find('I', 5);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->letter, 0xC9);
  EXPECT_EQ(first->index, 5u);
  EXPECT_EQ(lc_var_define('I', 5, nullptr), 1);
  EXPECT_EQ(lc_var_get('I', 5, nullptr), first);

  // 1024 is the first index of page 1, so page 0 of this row must stay unmade.
  lc_var_define('X', 1024, nullptr);
  EXPECT_EQ(lc_vartab.page['X' & 0x1F][0], nullptr);
  EXPECT_NE(lc_vartab.page['X' & 0x1F][1], nullptr);
  EXPECT_EQ(lc_var_find('X', 1024)->index, 1024u);

  // A symbol of a file's list outlives the clearing; the rest goes.
  LcSymbol* kept = lc_enter_symbol("_main");
  LcInputFile file{};
  kept->file = &file;
  lc_var_define('I', 7, kept);
  lc_var_clear();
  EXPECT_EQ(lc_var_find('I', 5), nullptr);
  EXPECT_EQ(lc_var_find('I', 7), nullptr);
  EXPECT_EQ(kept->letter, 0);
  EXPECT_STREQ(kept->name, "_main");
  EXPECT_NE(lc_vartab.page['X' & 0x1F][1], nullptr);  // pages stay
}

TEST_F(Variables, IndexPastTheTableIsAnIllegalObject) {
  // The expected error message is sent away from the test output.
  lc.messages = std::fopen("/dev/null", "w");
  int code = -1;
  try {
    // One past the last index: the exit is thrown before a page is looked up, so the table stays
    // usable for 131071 below.
    lc_var_define('L', 131072, nullptr);
  } catch (const LcExit& e) {
    code = e.code;
  }
  std::fclose(lc.messages);
  lc.messages = stdout;
  EXPECT_EQ(code, 2);
  EXPECT_EQ(lc_var_define('L', 131071, nullptr), 0);
}

}  // namespace
