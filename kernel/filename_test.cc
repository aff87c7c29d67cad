#include "kernel/filename.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/files.h"

namespace {

TEST(Buildfn, Extensions) {
  struct Case {
    const char* name;
    int type;
    const char* want;
  } cases[] = {
      {"prog.c", kFtAbs, "prog.abs"},
      {"dir.x/prog", kFtAbs, "dir.x/prog.abs"},
      {"prog", 0, "prog.c"},
      {"a.b.c", 31, "a.b.map"},
      {"prog.abs", 9, "prog"},
      {"dir.x/prog", 9, "dir.x/prog"},
      {"prog.c", 25, "prog.A"},
      {"Mixed.Case", 3, "Mixed.lis"},
  };
  for (const Case& c : cases) EXPECT_EQ(Buildfn(c.name, c.type), c.want) << c.name << " " << c.type;
}

TEST(Buildfn, BadTypeWarns) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(Buildfn("prog.c", 40), "");
  EXPECT_EQ(Buildfn("prog.c", -1), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Buildfn: File type 40 is not valid\nBuildfn: File type -1 is not valid\n");
}

TEST(Buildfn, TemporaryNamesAreFreshAndLimited) {
  std::set<std::string> names;
  for (int i = 0; i < 26; ++i) {
    std::string name = Buildfn("", 11);
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(platform::file_exists(name));  // made by mkstemp
    names.insert(name);
    std::remove(name.c_str());
  }
  EXPECT_EQ(names.size(), 26u);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Buildfn("", 11), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Buildfn: Too many temporary files required\n");
}

TEST(Decomppn, DirectoryAndName) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  } cases[] = {
      {"/usr/lib/x.abs", "/usr/lib", "x.abs"},
      {"/x.abs", "/", "x.abs"},
      {"x.abs", "", "x.abs"},
      {"a/b/", "a/b", ""},
      {"rel/x", "rel", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decomppn(1, c.path), c.dir) << c.path;
    EXPECT_EQ(Decomppn(2, c.path), c.name) << c.path;
  }
}

}  // namespace
