/*
 * Runs real child processes and creates real files to check the process and file helpers, so it
 * needs /bin/sh, /bin/false and a writable temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/process.h"

TEST(Process, ExitStatusAndEnvironment) {
  EXPECT_EQ(platform::run_shell("exit 3"), 3);
  EXPECT_EQ(platform::run_shell("test \"$TARN_X\" = yes", {"TARN_X=yes"}), 0);
  EXPECT_EQ(platform::run_program({"no-such-program-here"}), -1);
}

TEST(Process, ComspecChoosesInterpreter) {
  setenv("COMSPEC", "/bin/false", 1);
  EXPECT_EQ(platform::shell_interpreter(), "/bin/false");
  // /bin/false ignores its arguments and fails, so a non-zero result for "true" proves that
  // COMSPEC was used.
  EXPECT_NE(platform::run_shell("true"), 0);
  // The variable belongs to the whole test process and would otherwise change the interpreter for
  // later tests.
  unsetenv("COMSPEC");
  EXPECT_EQ(platform::shell_interpreter(), "/bin/sh");
}

TEST(Files, TempFileIsFreshAndExists) {
  std::string a = platform::make_temp_file("tarn");
  std::string b = platform::make_temp_file("tarn");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(platform::file_exists(a));
  EXPECT_TRUE(platform::file_time(a).has_value());
  std::remove(a.c_str());
  std::remove(b.c_str());
  EXPECT_FALSE(platform::file_time(a).has_value());
}

TEST(Files, SupportDirIsBesideProgram) {
  std::string dir = platform::program_dir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(platform::support_dir(), dir + "../etc/");
}
