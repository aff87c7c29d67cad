#include "kernel/executor.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/macros.h"
#include "kernel/settings.h"
#include "kernel/startup.h"
#include "platform/signals.h"
#include "program/process.h"

namespace {

class Executor : public testing::Test {
 protected:
  void SetUp() override {
    InitResStore();
    InitMacros();
    InitProcessTable(1);
    InstallSignals();
  }
  // Runs the line and returns what it printed.
  std::string Run(const char* line, int* result = nullptr) {
    testing::internal::CaptureStdout();
    int r = ExecUserLine(line);
    if (result) *result = r;
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(Executor, EmptyAndNullLinesRepeatTheLastCommand) {
  // The repeated listing needs a current source; its refusal also ends
  // the remaining repeats of the null line.
  vRepeatState = kRepeatList;
  const std::string refusal = "Address outside range of known addresses\n";
  EXPECT_EQ(Run(""), refusal);
  EXPECT_EQ(Run(nullptr), refusal);
  vRepeatState = kRepeatNone;
  EXPECT_EQ(Run(nullptr), "");
  // A string keeps the repeat state, a command resets it.
  vRepeatState = kRepeatList;
  Run("\"s\"");
  EXPECT_EQ(vRepeatState, kRepeatList);
  Run("I");
  EXPECT_EQ(vRepeatState, kRepeatNone);
}

TEST_F(Executor, CommentLinesRunNothing) {
  DefineMacro("c", "\"expanded\"");
  int result = 0;
  EXPECT_EQ(Run("  /* c */ /* c */", &result), "");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Run("/* open c", &result),
            "Warning: PVN comment terminated by end of command line\n/* open c\n");
  EXPECT_EQ(result, 1);
  std::string line = "/* x */ c";
  EXPECT_FALSE(IsCommentLine(line));
}

TEST_F(Executor, ErrorKeepsWhatRanBefore) {
  int result = 1;
  EXPECT_EQ(Run("\"one\";Z 1;\"two\"", &result), "one\nThe 'Z' command accepts no args\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Run("\"three\"", &result), "three\n");
  EXPECT_EQ(result, 1);
}

TEST_F(Executor, InterruptReachesTheHandlerOnlyWhileBusy) {
  platform::note_interrupt();
  PumpEvents();  // idle: dropped
  EXPECT_FALSE(InterruptPending());
  SetBusy();
  platform::note_interrupt();
  try {
    PumpEvents();
    FAIL();
  } catch (const UserError& e) {
    EXPECT_EQ(e.value(), 2);
  }
  ClearBusy();
  // One noted before a line starts is dropped with the deferred flag.
  platform::note_interrupt();
  SetBusy();
  EXPECT_EQ(Run("\"runs\""), "runs\n");
  ClearBusy();
}

TEST_F(Executor, QuitStopsTheRepeats) {
  EXPECT_EQ(Run("\"before\";q;\"after\""), "before\n");
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(LastDispatchResult(), 1);
}

}  // namespace

// Work run under the busy flag may set and clear it itself (the start-up
// automation in the GUI) without ending the outer hold.
TEST(Busy, TheFlagNests) {
  EXPECT_FALSE(GetBusy());
  SetBusy();
  SetBusy();
  ClearBusy();
  EXPECT_TRUE(GetBusy());
  ClearBusy();
  EXPECT_FALSE(GetBusy());
  ClearBusy();
  SetBusy();
  EXPECT_TRUE(GetBusy());
  ClearBusy();
  EXPECT_FALSE(GetBusy());
}
