#include "kernel/host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/error.h"
#include "kernel/settings.h"
#include "platform/files.h"

namespace {

TEST(Host, ErrnoText) {
  EXPECT_STREQ(ErrnoText(35), "Operation would block");
  EXPECT_STREQ(ErrnoText(61), "Connection refused");
  EXPECT_STREQ(ErrnoText(62), "unknown errno = 62");
  EXPECT_STREQ(ErrnoText(-1), "unknown errno = -1");
  EXPECT_STREQ(ErrnoText(0), "unknown errno = 0");
  EXPECT_STREQ(ErrnoText(2), std::strerror(2));
}

int calls = 0;
void Count(int) { ++calls; }

TEST(Host, SignalSlot) {
  EXPECT_EQ(reinterpret_cast<intptr_t>(SetSigHandler(15, Count)), 15);
  SigHandler old = SetSigHandler(kSigInt, Count);
  EXPECT_EQ(SetSigHandler(kSigInt, kSigIgnore), Count);
  SetSigHandler(kSigInt, old);
}

TEST(Host, DeferredInterruptReachesTheHandlerOnlyWhileBusy) {
  SigHandler old = SetSigHandler(kSigInt, Count);
  calls = 0;
  RequestInterrupt();
  EXPECT_TRUE(InterruptPending());
  DeliverInterrupt();  // no command line busy: dropped
  EXPECT_FALSE(InterruptPending());
  EXPECT_EQ(calls, 0);
  SetSigHandler(kSigInt, old);
}

TEST(Host, IsAbsName) {
  EXPECT_TRUE(IsAbsName("prog.abs"));
  EXPECT_TRUE(IsAbsName("PROG.ABS"));
  EXPECT_TRUE(IsAbsName("dir/p.Abs"));
  EXPECT_FALSE(IsAbsName("prog.abs.bak"));
  EXPECT_FALSE(IsAbsName("prog.absx"));
  EXPECT_FALSE(IsAbsName("abs"));
}

TEST(Host, OpenEtcFileFallsBackToTheSupportDirectory) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("etc" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "only_in_etc.txt") << "etc\n";
  InitResStore();
  // Without a trailing '/' one is added.
  DefineRes("pvnstartup_etc_dir", dir.string().c_str());
  FILE* f = OpenEtcFile("only_in_etc.txt", "r");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  DefineRes("pvnstartup_etc_dir", (dir.string() + "/").c_str());
  f = OpenEtcFile("only_in_etc.txt", "r");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(OpenEtcFile("nowhere.txt", "r"), nullptr);
  fs::remove_all(dir);
}

TEST(Host, ProgramTitle) {
  SetProgramPath("/opt/bin/TARNWIN.EXE");
  EXPECT_EQ(ProgramTitle(), "TARNWIN");
  SetProgramPath("/opt/bin/tarnwin;2");
  EXPECT_EQ(ProgramTitle(), "tarnwin");
  SetProgramPath("build/bin/tarnwin");
  EXPECT_EQ(ProgramTitle(), "tarnwin");
}

}  // namespace
