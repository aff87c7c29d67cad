// Our core in MCS51 mode against s51 itself: every hand-written program
// and the generated ones are assembled and run on both sides. With
// TARN_S51_RECORD=1 the results are written back as the recorded corpus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/sim/s51_harness.h"

namespace {

void check(s51diff::Case c) {
  std::string error = s51diff::assemble(c);
  ASSERT_EQ(error, "") << c.name;
  s51diff::Result theirs;
  error = s51diff::run_s51(c, theirs);
  ASSERT_EQ(error, "") << c.name;
  EXPECT_EQ(s51diff::compare(theirs, s51diff::run_ours(c)), "") << c.name << "\n" << c.source;
  const char* record = std::getenv("TARN_S51_RECORD");
  if (record && std::string(record) == "1") {
    std::ofstream out(s51diff::corpus_dir() + "/rec/" + c.name + ".rec");
    out << s51diff::write_record(c, theirs);
  }
}

class S51Live : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!s51diff::have_assembler() || !s51diff::have_s51()) GTEST_SKIP() << "sdas8051, sdld or s51 missing";
  }
};

TEST_F(S51Live, HandWrittenPrograms) {
  for (const std::string& name : s51diff::hand_programs()) {
    std::ifstream in(s51diff::corpus_dir() + "/programs/" + name + ".asm");
    std::stringstream text;
    text << in.rdbuf();
    check(s51diff::Case{name, text.str()});
  }
}

TEST_F(S51Live, GeneratedPrograms) {
  for (int i = 0; i < s51diff::kRandomPrograms; ++i)
    check(s51diff::Case{s51diff::random_name(i), s51diff::random_program(s51diff::random_seed(i))});
}

}  // namespace
