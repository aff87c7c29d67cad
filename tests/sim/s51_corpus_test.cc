// Our core in MCS51 mode against the recorded results of s51 on the
// corpus of hand-written and generated 8051 programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/sim/s51_harness.h"

namespace {

TEST(S51Corpus, RecordedResultsMatch) {
  int cases = 0;
  std::bitset<256> executed;
  for (const auto& e : std::filesystem::directory_iterator(s51diff::corpus_dir() + "/rec")) {
    if (e.path().extension() != ".rec") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    s51diff::Case c;
    s51diff::Result expected;
    std::string error;
    ASSERT_TRUE(s51diff::read_record(text.str(), c, expected, error)) << e.path() << ": " << error;
    EXPECT_EQ(s51diff::compare(expected, s51diff::run_ours(c, &executed)), "") << c.name;
    ++cases;
  }
  executed.set(0xA5);  // the prefix: 80C251 only, left to the hand tables
  EXPECT_TRUE(executed.all()) << "opcodes never executed: " << (~executed).to_string();
  EXPECT_GE(cases, s51diff::kRandomPrograms + int(s51diff::hand_programs().size()));
}

}  // namespace
