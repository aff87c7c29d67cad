/*
 * Checks what the reporting calls print, which sounds they play and whether they throw, return or
 * end the process. The fixture swaps in a sound player that records names, so a test can compare
 * them with the captured streams. The output tests run without the fixture and set the output
 * flags by hand.
 */
#include "kernel/error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/cmdfiles.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "platform/files.h"
#include "platform/sound.h"

namespace {

class ErrorTest : public testing::Test {
 protected:
  void SetUp() override {
    InitResStore();
    platform::set_sound_player([this](const std::string& s) { sounds.push_back(s); });
  }
  // The player holds this fixture's address, so it is removed before the fixture is destroyed.
  void TearDown() override { platform::set_sound_player({}); }
  std::vector<std::string> sounds;
};

TEST_F(ErrorTest, UserErrorPrintsOnceSoundsAndThrows) {
  DefineRes("sound_effects", "TRUE");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // The argument holds a "%d" to show that the finished message is not used as a format a second
  // time.
  EXPECT_THROW(ReportError("Unknown name '%s'", "x%d"), UserError);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unknown name 'x%d'\n");
  // In line mode a box goes to standard error, so an empty capture shows that no box repeated the
  // message.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(sounds, std::vector<std::string>{"snd_pvn_uerror"});
}

TEST_F(ErrorTest, NullFormatOnlySoundsAndThrows) {
  DefineRes("sound_effects", "true");
  testing::internal::CaptureStdout();
  try {
    ReportError(nullptr);
    FAIL();
  } catch (const UserError& e) {
    EXPECT_EQ(e.value(), 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(ErrorTest, NoSoundUnlessEnabled) {
  // "TRUE" and "true" both turn sounds on in the tests above; "yes" does not.
  DefineRes("sound_effects", "yes");
  testing::internal::CaptureStdout();
  EXPECT_THROW(ReportError("x"), UserError);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(sounds.empty());
}

TEST_F(ErrorTest, WarningGoesToStandardErrorAndReturns) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ReportWarning("Buildfn: File type %d is not valid", 40);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Buildfn: File type 40 is not valid\n");
}

TEST(ErrorDeath, FatalErrorEndsWithItsText) {
  EXPECT_EXIT(FatalError("Unable to write out configuration resources"), testing::ExitedWithCode(1),
              "PVN error - Unable to write out configuration resources");
  // The pattern may match anywhere in standard error, so errno text after the message does not
  // matter.
  EXPECT_EXIT(ErrorBox("%s", ""), testing::ExitedWithCode(1), "PVN error - ");
}

TEST(Output, LongOutputIsCutAt501Characters) {
  std::string text(700, 'x');
  testing::internal::CaptureStdout();
  CmdPrintf("%s", text.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(501, 'x'));
}

TEST(Output, PendingPromptIsEndedFirst) {
  vfPartialLine = 1;
  testing::internal::CaptureStdout();
  CmdPrintf("next\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\\\nnext\n");
}

TEST(Output, CopiesToTheOutputFileExceptWindowRedraws) {
  std::string path = platform::make_temp_file("out");
  testing::internal::CaptureStdout();
  OpenOutputFile(path.c_str());
  CmdPrintf("one\n");
  vfWindowOutput = 1;
  CmdPrintf("redraw\n");
  vfWindowOutput = 0;
  MsgPrintf("two\n");
  // A null path closes the file. The closing message shows at most 49 characters of the path and
  // goes to standard output, not into the file.
  OpenOutputFile(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "one\nredraw\ntwo\nClosing output file: \"" + path.substr(0, 49) + "\"\n");
  FILE* f = std::fopen(path.c_str(), "r");
  char buf[100] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_EQ(std::string(buf, n), "one\ntwo\n");
}

}  // namespace
