#include "locator/lc_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/path.h"
#include "locator/lc_err.h"
#include "locator/lc_job.h"

namespace {

TEST(Names, BaseExtensionAndCase) {
  struct Row {
    const char* path;
    const char* base;
    const char* stripped;
  } rows[] = {
      {"a.b.out", "a.b.out", "a.b"},     {"dir.x/file", "file", "dir.x/file"},
      {"/abs/m.OUT", "m.OUT", "/abs/m"}, {"c:\\src\\a.out", "c:\\src\\a.out", "c:\\src\\a"},
      {".profile", ".profile", ".profile"}, {"d/.abs", ".abs", "d/.abs"},
  };
  for (const Row& r : rows) {
    EXPECT_STREQ(base_name(r.path), r.base) << r.path;
    EXPECT_EQ(strip_extension(r.path), r.stripped) << r.path;
  }
  EXPECT_TRUE(has_extension("MAIN.OUT", "out"));
  EXPECT_TRUE(has_extension("x/251.Dsc", "dsc"));
  EXPECT_FALSE(has_extension("out", "out"));
  EXPECT_FALSE(has_extension("a.out/b", "out"));
  char text[] = "Mixed CASE 251B";
  EXPECT_STREQ(to_lower(text), "mixed case 251b");
}

TEST(SupportFiles, FoundBesideTheProgramWithV006) {
  // The support directory of this test program is build/etc/.
  relpath(TARN_BINARY_DIR "/tests/locator_lc_util_test", "locator_lc_util_test");
  std::string name = "lc_util_test.support";
  std::string there = std::string(TARN_BINARY_DIR) + "/etc/" + name;
  std::FILE* f = std::fopen(there.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("x\n", f);
  std::fclose(f);

  lc_reset_job();
  char* buffer = nullptr;
  size_t size = 0;
  lc.messages = open_memstream(&buffer, &size);
  lc.verbose = 1;
  std::FILE* found = open_support_file(name);
  EXPECT_NE(found, nullptr);
  if (found) std::fclose(found);
  EXPECT_EQ(open_support_file("no such support file"), nullptr);
  std::fclose(lc.messages);
  lc.messages = stdout;
  std::string text(buffer, size);
  std::free(buffer);
  std::remove(there.c_str());
  EXPECT_NE(text.find("V006 (1): Found file <lc_util_test.support> via path "), std::string::npos)
      << text;
  EXPECT_EQ(text.find("no such"), std::string::npos);
}

}  // namespace
