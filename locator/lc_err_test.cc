/*
 * Checks the message table, the header and wrapping, the level filters, the exit codes and the
 * indented lists by comparing printed text byte for byte. The fixture resets the job and the
 * once-flags, then points the message stream at a memory stream that text() reads back. Messages
 * that end the run do so by throwing LcExit, which ends_with() turns into a code, so one test can
 * go on after a fatal message. Expected lines go through line(), which pads to the same 74 columns
 * as the printer.
 */
#include "locator/lc_err.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "locator/lc_alloc.h"
#include "locator/lc_job.h"
#include "objlib/i3e_var.h"
#include "objlib/ut_pool.h"

namespace {

// Captures the message stream of a fresh job.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override {
    lc_reset_job();
    lc_reset_messages();
    stream_ = open_memstream(&buffer_, &size_);
    lc.messages = stream_;
  }
  // The job gets stdout back before the stream is closed, so a later report cannot write to a
  // closed FILE. The buffer belongs to the caller of open_memstream and is freed only after
  // fclose, which may still write to it.
  void TearDown() override {
    lc.messages = stdout;
    std::fclose(stream_);
    std::free(buffer_);
  }
  // Drops the text captured so far and starts a new job within one test. The fixture's own
  // TearDown then closes the second stream.
  void fresh() {
    TearDown();
    SetUp();
  }
  std::string text() {
    // open_memstream brings buffer_ and size_ up to date only on a flush or close, so without this
    // the text could be stale or missing.
    std::fflush(stream_);
    return std::string(buffer_, size_);
  }
  // Runs `report` and says whether it ended the run (and with what code).
  template <typename F>
  int ends_with(F f) {
    try {
      f();
    } catch (const LcExit& e) {
      return e.code;
    }
    // -1 stands for "returned normally"; the exit codes expected in these tests are 2 and 3.
    return -1;
  }
  // Takes at most 74 characters, since a longer text would make the unsigned count wrap. "tarnloc
  // E207 (0): Cannot open x.inv" has 35, so 39 blanks follow.
  static std::string line(const std::string& s) { return s + std::string(74 - s.size(), ' ') + "\n"; }

  FILE* stream_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

TEST_F(Messages, TableKeepsItsIndexes) {
  // The enum holds 50 E entries, then F400 to F407 and F410, which puts F411 at 60. An entry added
  // in front of it shifts this number and must be added to the table at the same place.
  EXPECT_EQ(lcm::F411, 60);
  EXPECT_EQ(lcm::COUNT, 103);
  int previous = -1;
  char severity = 'E';
  for (int i = 1; i <= lcm::COUNT; ++i) {
    const LcMessage& m = lc_message(i);
    // Numbers start again with each severity group: V000 follows F419, and -1 lets the 0 pass.
    // Within a group they must rise strictly, so a duplicate fails too.
    if (m.severity != severity) previous = -1, severity = m.severity;
    EXPECT_GT(m.number, previous) << i;
    previous = m.number;
  }
  EXPECT_STREQ(lc_message(lcm::F411).text, "Out of memory.");
  EXPECT_EQ(lc_message(lcm::W125).level, 8);
}

TEST_F(Messages, HeaderNamesTheCurrentFileByItsBaseName) {
  LcInputFile file{};
  file.name = const_cast<char*>("obj/dir.x/m.out");
  lc.current_file = &file;
  report(lcm::W108, "main");
  // Without a current file the header closes right after the level, with no name and no extra
  // blank.
  lc.current_file = nullptr;
  report(lcm::E207, "x.inv");
  EXPECT_EQ(text(), line("tarnloc W108 (6) m.out: Object name (main) differs from filename") +
                        line("tarnloc E207 (0): Cannot open x.inv"));
}

TEST_F(Messages, FilteringByVerboseAndWarningLevel) {
  // A warning is printed when its level is not above warning_level: W125 has level 8, so it shows
  // at 8 and is dropped at 7, while W108 with level 6 shows at 7. E messages pass whatever the
  // levels are.
  struct Row {
    int verbose, warning_level, index;
    bool printed;
  } rows[] = {
      {0, 8, lcm::W125, true},  {0, 7, lcm::W125, false}, {0, 7, lcm::W108, true},
      {0, 7, lcm::W111, true},  {0, 5, lcm::W111, false}, {0, 0, lcm::W113, false},
      {0, 8, lcm::V001, false}, {1, 8, lcm::V001, true},  {0, 0, lcm::V003, true},
      {0, 0, lcm::E207, true},
  };
  for (const Row& r : rows) {
    fresh();
    lc.verbose = r.verbose;
    lc.warning_level = r.warning_level;
    report(r.index, "x", "y");
    EXPECT_EQ(!text().empty(), r.printed) << lc_message(r.index).number;
  }
}

TEST(MessageLines, WrapOnceAtABlankAfterTheHeader) {
  lc_reset_job();
  // The header fills 18 columns, so 56 letters make exactly 74. In the fourth row the break falls
  // at column 19, and the rest, 14 blanks and 102 characters, stays on one line.
  const std::string header = "tarnloc E242 (0): ";
  struct Row {
    std::string text, expected;
  } rows[] = {
      // 74 characters in all: one line, no padding needed.
      {std::string(56, 'a'), header + std::string(56, 'a') + "\n"},
      // 75 characters whose only blanks lie in the header: unwrapped.
      {std::string(57, 'a'), header + std::string(57, 'a') + "\n"},
      // A blank at column 74 is still a break point.
      {std::string(56, 'a') + " bb", header + std::string(56, 'a') + "\n" + std::string(14, ' ') + "bb\n"},
      // The rest is not wrapped again.
      {"a " + std::string(100, 'b') + " c",
       (header + "a").append(74 - 19, ' ') + "\n" + std::string(14, ' ') + std::string(100, 'b') + " c\n"},
      {"short", (header + "short").append(74 - 23, ' ') + "\n"},
  };
  for (const Row& r : rows) EXPECT_EQ(lc_format_line(header, r.text), r.expected) << r.text;
}

TEST_F(Messages, ErrorsCountAndFatalsEndTheRun) {
  report(lcm::E207, "a");
  report(lcm::E207, "b");
  EXPECT_EQ(lc.exit_code, 1);
  EXPECT_EQ(lc.error_count, 2);
  EXPECT_EQ(ends_with([] { report(lcm::F413); }), 2);
  EXPECT_EQ(lc.exit_code, 2);

  fresh();
  // The exit code only rises here: with 3 already set, the fatal message ends the run with 3
  // instead of 2, and a later E message does not bring it down to 1.
  lc.exit_code = 3;  // after an abort
  EXPECT_EQ(ends_with([] { report(lcm::F411); }), 3);
  EXPECT_EQ(ends_with([] { report(lcm::E207, "late"); }), -1);
  EXPECT_EQ(lc.exit_code, 3);
}

TEST_F(Messages, DescriptionReportsCarryTheDescriptionName) {
  lc_description_message(0, "251.dsc", "quiet");  // V007, dropped without -v
  lc_description_message(1, "251.dsc", "a warning");
  lc_description_message(2, "etc/251.dsc", "Missing ')' at line 3");
  lc_description_message(7, "251.dsc", "ignored");
  // The description's name appears in the headers, yet no current file may be left behind, or
  // later messages would carry that name.
  EXPECT_EQ(lc.current_file, nullptr);
  EXPECT_EQ(lc.exit_code, 1);
  EXPECT_EQ(ends_with([] { lc_description_message(3, "251.dsc", "gone"); }), 2);
  EXPECT_EQ(text(), line("tarnloc W139 (2) 251.dsc: a warning") +
                        line("tarnloc E264 (0) 251.dsc: Missing ')' at line 3") +
                        line("tarnloc F419 (0) 251.dsc: gone"));
}

TEST_F(Messages, IndentedListsUnderTheirHeader) {
  LcInputFile a{}, b{};
  a.name = const_cast<char*>("a.out");
  b.name = const_cast<char*>("b.out");
  lc.verbose = 1;
  lc.current_file = &a;
  report_progress("a.out");
  report_progress("b.out");
  report_unresolved("_x");
  report_unresolved("_y");
  lc.current_file = &b;
  report_unresolved("_z");
  // An ordinary message between two list lines breaks the list, so the next progress line prints
  // its V000 header again.
  report(lcm::V002, 2);
  report_progress("a.out");
  lc.verbose = 0;
  report_progress("quiet.out");
  const std::string pad(14, ' ');
  EXPECT_EQ(text(), line("tarnloc V000 (1): File currently in progress:") + pad + "a.out\n" + pad +
                        "b.out\n" + line("tarnloc E238 (0) a.out: Found unresolved external(s):") +
                        pad + "_x\n" + pad + "_y\n" +
                        line("tarnloc E238 (0) b.out: Found unresolved external(s):") + pad +
                        "_z\n" + line("tarnloc V002 (1) b.out: Starting pass 2") +
                        line("tarnloc V000 (1): File currently in progress:") + pad + "a.out\n");
  // Only the two E238 headers count as errors, one for each input file; the three names under them
  // do not.
  EXPECT_EQ(lc.error_count, 2);
}

bool address_0x102(uint64_t* a) {
  *a = 0x102;
  return true;
}
// An address wider than 32 bits, which must be printed with all its digits.
bool address_wide(uint64_t* a) {
  *a = 0x12300000045ull;
  return true;
}

TEST_F(Messages, RangeTextsNameTheLabelAndTheAddress) {
  MUFOM far{};
  far.name = const_cast<char*>("_far");
  lc_range_label = &far;
  lc_range_message("Branch out of range");
  lc_range_address = address_0x102;
  lc_range_message("Branch out of range");
  lc_range_address = address_wide;
  lc_range_message("Value out of range");
  lc_range_label = nullptr;
  lc_range_message("Jump out of range");
  // Label and address hook are globals that outlive the test, so it leaves them with no label and
  // no address.
  lc_range_address = [](uint64_t*) { return false; };
  EXPECT_EQ(text(), line("tarnloc E242 (0): Branch out of range to label _far") +
                        line("tarnloc E242 (0): Branch out of range to label _far at address 0x102") +
                        line("tarnloc E242 (0): Value out of range to label _far at address") +
                        std::string(14, ' ') + "0x12300000045\n" +
                        line("tarnloc E242 (0): Jump out of range to label ?? at address 0x12300000045"));
  EXPECT_EQ(lc.error_count, 4);
}

void* no_memory(size_t) { return nullptr; }

TEST_F(Messages, FailingPoolIsOutOfMemory) {
  lc_alloc_init();
  // With no block to be had, the allocation of an input file runs into the out-of-memory hook,
  // which reports F411. ends_with() catches the exit, so the allocator is replaced and the pool
  // released before anything is checked.
  ut_set_block_allocator(no_memory);
  int code = ends_with([] { lc_new_input_file(); });
  ut_set_block_allocator(nullptr);
  lc_alloc_release();
  EXPECT_EQ(code, 2);
  EXPECT_EQ(text(), line("tarnloc F411 (0): Out of memory."));
}

}  // namespace
