#include "kernel/path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(Catpath, JoinsAndFolds) {
  struct Row {
    const char* base;
    const char* relative;
    const char* joined;
  } rows[] = {
      {"/tools/", "../etc/", "/etc/"},
      {"/tools", "../etc/", "/etc/"},
      {"/tools/", "../etc/tarnmake.mk", "/etc/tarnmake.mk"},
      {"/base/dir", "/abs/x", "/abs/x"},  // an absolute path ignores the base
      {"a/b", "c", "a/b/c"},
      {"", "x", "x"},
      {"/tools/", "", "/tools/"},
      {"a", "./b/./c", "a/b/c"},
      {"a/./", "../x", "x"},     // "./" goes first, then "a/"
      {"./", "../x", "../x"},
      {"", "../x", "../x"},      // nothing to remove: "../" stays
      {"../", "../x", "../../x"},
      {"/", "../x", "/../x"},    // the root is never removed
      {"/a/b/", "../../../c", "/../c"},
  };
  for (const Row& r : rows) EXPECT_EQ(catpath(r.base, r.relative), r.joined) << r.base << " + " << r.relative;
}

class ProgramDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarn_path_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "plain");
    make_file(dir_ / "bin" / "prg", fs::perms::owner_all);
    make_file(dir_ / "plain" / "prg", fs::perms::owner_read | fs::perms::owner_write);
    const char* old = std::getenv("PATH");
    old_path_ = old ? old : "";
    old_cwd_ = fs::current_path();
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
  }
  static void make_file(const fs::path& p, fs::perms perms) {
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, perms);
  }
  fs::path dir_;
  std::string old_path_;
  fs::path old_cwd_;
};

TEST_F(ProgramDir, FromThePathAsStarted) {
  EXPECT_EQ(find_program_dir("/tools/prg", "prg"), "/tools/");
  EXPECT_EQ(find_program_dir("", "sub/prg"), "sub/");
  EXPECT_EQ(find_program_dir("", ""), "");
}

TEST_F(ProgramDir, SearchesPathForExecutablesOnly) {
  std::string plain = (dir_ / "plain").string();
  std::string bin = (dir_ / "bin").string();
  ::setenv("PATH", (plain + ":" + bin).c_str(), 1);
  EXPECT_EQ(find_program_dir("prg", "prg"), bin + "/");
  EXPECT_EQ(find_program_dir("", "nosuch"), "");

  // An empty entry is the current directory, which gives an empty directory.
  fs::current_path(dir_ / "bin");
  ::setenv("PATH", "/nonexistent::", 1);
  EXPECT_EQ(find_program_dir("prg", "prg"), "");
}

TEST(Relpath, KeepsTheFirstDirectory) {
  EXPECT_EQ(relpath("/tools/prg", "prg", "../etc/"), "/etc/");
  EXPECT_EQ(relpath("/tools/prg", "prg"), "/tools/");
  // Later callers that know no program path get the same directory.
  EXPECT_EQ(relpath("", "", "../etc/251.dsc"), "/etc/251.dsc");
  EXPECT_EQ(relpath("/elsewhere/prg", "prg"), "/tools/");
}

TEST(Abspath, JoinsTheCurrentDirectory) {
  std::string cwd = fs::current_path().string();
  EXPECT_EQ(abspath("autosav.mac"), cwd + "/autosav.mac");
  EXPECT_EQ(abspath("../x"), catpath(cwd, "../x"));
  EXPECT_EQ(abspath("/abs/x"), "/abs/x");
}
