#include "kernel/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/error.h"
#include "kernel/host.h"
#include "platform/files.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Each test gets its own start-up directory for pvn.ini.
class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = platform::make_temp_file("settings");
    std::filesystem::remove(dir_);
    std::filesystem::create_directories(dir_);
    SetStartupDir(dir_);
    InitResStore();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string ini() const { return dir_ + "/pvn.ini"; }
  std::string dir_;
};

TEST(Settings, TypedAccess) {
  InitResStore();
  DefineRes("empty", "");
  DefineRes("n", "  42abc");
  DefineRes("t", "TRUE");
  DefineRes("t2", "true");
  DefineRes("t3", "True");
  DefineResInt("i", -7);
  DefineResBool("b", false);
  EXPECT_STREQ(GetRes("empty"), "");
  EXPECT_EQ(GetResInt("empty"), 0);
  EXPECT_FALSE(GetResBool("empty"));
  EXPECT_EQ(GetResInt("n"), 42);
  EXPECT_EQ(GetResInt("undefined"), 0);
  EXPECT_TRUE(GetResBool("t"));
  EXPECT_TRUE(GetResBool("t2"));
  EXPECT_FALSE(GetResBool("t3"));
  EXPECT_STREQ(GetRes("i"), "-7");
  EXPECT_STREQ(GetRes("b"), "FALSE");
  EXPECT_FALSE(HasRes("empty"));
  EXPECT_TRUE(HasRes("n"));
}

TEST(Settings, ChangedFlagAndUndefine) {
  InitResStore();
  EXPECT_FALSE(IsResDirty());
  EXPECT_NE(DefineRes("a", "1"), nullptr);
  EXPECT_TRUE(IsResDirty());
  EXPECT_EQ(DefineRes("a", "1"), nullptr);
  EXPECT_EQ(DefineRes("a", nullptr), nullptr);
  testing::internal::CaptureStdout();
  InitResStore();
  DefineRes("a", "1");
  EXPECT_THROW(UndefRes("missing"), UserError);
  EXPECT_THROW(DefineRes("a:b", "x"), UserError);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Unknown Res 'missing'\nCan't define Resource: Name contains a colon\n");
  UndefRes("a");
  EXPECT_STREQ(GetRes("a"), "");
  DefineRes("a", "2");  // a fresh entry after the undefinition
  EXPECT_STREQ(GetRes("a"), "2");
  ClearRes();
  EXPECT_TRUE(ListRes().empty());
}

TEST_F(SettingsFile, ReadsLinesAsTheFileHasThem) {
  std::string long_value(5000, 'v');
  WriteFile(ini(), "! a comment: not read\n"
                   "init_breakpt_max:\t 20000\n"
                   "no colon here\n"
                   "name :value\n"
                   "empty:\n"
                   "crlf: dos\r\n"
                   "bytes: \x01\xff\x7f end\n"
                   "later: 1\n"
                   "later: 2\n"
                   "long: " + long_value + "\n"
                   "last: no newline");
  ReadResFile();
  EXPECT_FALSE(IsResDirty());
  EXPECT_EQ(GetResInt("init_breakpt_max"), 20000);
  EXPECT_STREQ(GetRes("name "), "value");
  EXPECT_STREQ(GetRes("name"), "");
  EXPECT_STREQ(GetRes("empty"), "");
  EXPECT_STREQ(GetRes("crlf"), "dos");
  EXPECT_STREQ(GetRes("bytes"), "\x01\xff\x7f end");
  EXPECT_STREQ(GetRes("later"), "2");
  EXPECT_EQ(GetRes("long"), long_value);
  EXPECT_STREQ(GetRes("last"), "no newline");
  EXPECT_EQ(ListRes().size(), 8u);

  DefineRes("long", (long_value + "w").c_str());
  WriteResFile();
  std::string written = ReadFile(ini());
  // Newest first: the file's lines come back in reverse order.
  EXPECT_EQ(written.find("last: no newline\n"), 0u);
  EXPECT_NE(written.find("long: " + long_value + "w\n"), std::string::npos);
  EXPECT_NE(written.find("bytes: \x01\xff\x7f end\n"), std::string::npos);
  EXPECT_EQ(written.find("comment"), std::string::npos);
  EXPECT_FALSE(IsResDirty());
}

TEST_F(SettingsFile, WritesOnlyWhenChanged) {
  DefineRes("a", "1");
  DefineRes("gone", "1");
  WriteResFile();
  UndefRes("gone");  // an undefinition alone is no change
  EXPECT_FALSE(IsResDirty());
  std::string first = ReadFile(ini());
  WriteFile(ini(), "tampered\n");
  WriteResFile();  // nothing changed since
  EXPECT_EQ(ReadFile(ini()), "tampered\n");
  EXPECT_EQ(first, "gone: 1\na: 1\n");
}

TEST_F(SettingsFile, ValuesForOneRunKeepTheFile) {
  WriteFile(ini(), "record_autostart: FALSE\n");
  ReadResFile();
  DefineResForRun("record_autostart", "TRUE");
  DefineResForRun("record_file", "rec.cmd");
  EXPECT_TRUE(GetResBool("record_autostart"));
  EXPECT_STREQ(GetRes("record_file"), "rec.cmd");
  EXPECT_FALSE(IsResDirty());
  DefineRes("other", "x");
  WriteResFile();
  EXPECT_EQ(ReadFile(ini()), "other: x\nrecord_autostart: FALSE\n");
  // A change after the override is the user's own and is kept.
  DefineRes("record_file", "mine.cmd");
  WriteResFile();
  EXPECT_NE(ReadFile(ini()).find("record_file: mine.cmd\n"), std::string::npos);
}

}  // namespace
