/*
 * Checks how switch values are found on a command line and how misuse of the switch table is
 * reported. The tests build an argv from words and ask for values by row number; the last one
 * applies the switches to a fresh settings store and reads back the source directories.
 */
#include "kernel/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/settings.h"
#include "program/commands.h"

namespace {

// The switch fields used here, by their row in the table.
constexpr int kApp = 1, kBreak = 3, kDir = 10, kNoWindow = 23;

// Owns the words and an argv pointing into them. The pointers are taken after the move into
// words_, and the object must outlive each use of argv(). No null pointer ends the array, so code
// under test has to go by argc.
struct Args {
  explicit Args(std::vector<std::string> words) : words_(std::move(words)) {
    for (auto& w : words_) argv_.push_back(w.data());
  }
  int argc() const { return static_cast<int>(argv_.size()); }
  char** argv() { return argv_.data(); }
  std::vector<std::string> words_;
  std::vector<char*> argv_;
};

// Copies the result into a string before the local Args is destroyed, since the value points into
// its words. "(null)" keeps a missing value apart from an empty one.
std::string Value(int field, int n, std::vector<std::string> words) {
  Args a(std::move(words));
  const char* v = CmdSwitchValue(field, n, a.argc(), a.argv());
  return v ? v : "(null)";
}

TEST(Switches, ApplicationFileOnlyBeforeEverySwitch) {
  EXPECT_EQ(Value(kApp, 1, {"tarnwin", "app.abs", "-b", "20"}), "app.abs");
  EXPECT_EQ(Value(kApp, 1, {"tarnwin", "-b", "20", "app.abs"}), "(null)");
  EXPECT_EQ(Value(kApp, 1, {"tarnwin", "+app"}), "");  // '+' names no file
  EXPECT_EQ(Value(kApp, 2, {"tarnwin", "a.abs", "b.abs"}), "b.abs");
  EXPECT_EQ(Value(kApp, 1, {"tarnwin"}), "(null)");
}

TEST(Switches, ValuesRunToTheNextSwitchAndRepeatsCountOn) {
  std::vector<std::string> line{"tarnwin", "-d", "a", "b", "-nw", "-d", "c"};
  EXPECT_EQ(Value(kDir, 1, line), "a");
  EXPECT_EQ(Value(kDir, 2, line), "b");
  EXPECT_EQ(Value(kDir, 3, line), "c");
  EXPECT_EQ(Value(kDir, 4, line), "(null)");
  EXPECT_EQ(Value(kBreak, 1, {"tarnwin", "-b", "20", "30"}), "20");
  // A switch is matched exactly: "-bi" is no "-b".
  EXPECT_EQ(Value(kBreak, 1, {"tarnwin", "-bi", "5"}), "(null)");
}

TEST(Switches, MisuseOfTheTableGivesNoValue) {
  // The internal errors are expected on standard error here, so the texts can be checked after the
  // calls.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Value(kNoWindow, 1, {"tarnwin", "-nw"}), "(null)");
  EXPECT_EQ(Value(kBreak, 2, {"tarnwin", "-b", "1", "2"}), "(null)");
  EXPECT_EQ(Value(kDir, 0, {"tarnwin", "-d", "a"}), "(null)");
  // Rows run from 0 to 36, so 40 is outside the table.
  EXPECT_EQ(Value(40, 1, {"tarnwin"}), "(null)");
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("Command switch field 23 never has a string"), std::string::npos) << out;
  EXPECT_NE(out.find("Command switch field 3 only takes 1 string"), std::string::npos) << out;
  EXPECT_NE(out.find("Subfield 0 in command switch field 10 is <= 0"), std::string::npos) << out;
  EXPECT_NE(out.find("Command switch field 40 unknown"), std::string::npos) << out;
}

TEST(Switches, SourceDirectoriesInTheirOrder) {
  InitResStore();
  Args a({"tarnwin", "-d", "a", "b", "-nw", "-d", "c"});
  ApplySwitches(a.argc(), a.argv());
  EXPECT_EQ(SourceDirectories(), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
