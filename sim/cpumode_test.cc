/*
 * Checks processor names by result and captured console text together, then takes $dsc and $mcs51
 * from set-up through assignment. The second test changes global resources and specials, so it
 * builds both stores itself.
 */
#include "sim/cpumode.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/settings.h"
#include "program/specials.h"

namespace {

// "251b" shows that the match is case-sensitive, and the 15-character name shows the cut to 12.
TEST(CpuMode, ProcessorNames) {
  struct Row {
    const char* name;
    int result;
    const char* printed;
  } rows[] = {
      {"251B", 29, "Application assumes MCS251 binary mode\n"},
      {"251S", 29, "Application assumes MCS251 source mode\n"},
      {"251b", 0, "Invalid processor name: 251b\n"},
      {"80C251SB-16-MHZ", 0, "Invalid processor name: 80C251SB-16-\n"},
      {"", 0, "Invalid processor name: \n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    testing::internal::CaptureStdout();
    EXPECT_EQ(SetProcessorName(r.name), r.result);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), r.printed);
  }
}

TEST(CpuMode, CpuSpecialVariables) {
  InitResStore();
  // cpu_type must exist before CpuInit, which copies it into $dsc.
  DefineRes("cpu_type", "251");
  InitSpecials();
  CpuInit();
  EXPECT_EQ(FindSpecial("$dsc")->text, "251");
  EXPECT_EQ(FindSpecial("$mcs51")->text, "OFF");
  EXPECT_TRUE(FindSpecial("$mcs51")->flags & kSpecialRegisterValue);
  EXPECT_EQ(RegisterWindowTitle(), "MCS251 REGISTERS");

  std::string on = "on";
  EXPECT_EQ(vrgCpuSpc("$mcs51", on), "ON");
  // The caller's own string is upper-cased, not just the stored value.
  EXPECT_EQ(on, "ON");
  std::string other = "yes";
  EXPECT_EQ(vrgCpuSpc("$mcs51", other), "OFF");
  // A description's name keeps its case.
  std::string dsc = "my251x";
  EXPECT_EQ(vrgCpuSpc("$dsc", dsc), "my251x");
  EXPECT_STREQ(GetRes("cpu_type"), "my251x");
}

}  // namespace
