// The example 8051 program (examples/fib.asm) end to end against the
// peers: the checked-in fib.hex must be what sdas8051 and sdld make of the
// source, and tarnwin in line mode must leave the registers, the data and
// the external data that s51 leaves, whichever image format it downloads.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/process.h"
#include "tests/sim/s51_harness.h"

namespace {

const std::string kSrc = TARN_SOURCE_DIR;
const std::string kBin = TARN_BINARY_DIR;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The data records of an Intel hex file as an image from address 0.
std::vector<uint8_t> HexImage(const std::string& text) {
  std::vector<uint8_t> image;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    if (l.size() < 11 || l[0] != ':' || l.substr(7, 2) != "00") continue;
    size_t n = std::stoul(l.substr(1, 2), nullptr, 16), a = std::stoul(l.substr(3, 4), nullptr, 16);
    if (image.size() < a + n) image.resize(a + n, 0xFF);
    for (size_t i = 0; i < n; ++i) image[a + i] = uint8_t(std::stoul(l.substr(9 + 2 * i, 2), nullptr, 16));
  }
  return image;
}

bool Have(const char* tool) { return !platform::find_on_path(tool).empty(); }

// The values tarnwin prints for "ADDRh  VALUE" and "$NAME = 0xVALUE" lines.
std::map<std::string, unsigned long> Values(const std::string& out) {
  std::map<std::string, unsigned long> v;
  std::regex mem(R"(^0*([0-9a-f]+)h  (\d+)$)"), reg(R"(^\$(\w+) = 0x([0-9a-f]+)$)");
  std::istringstream in(out);
  std::string l;
  while (std::getline(in, l)) {
    std::smatch m;
    if (std::regex_match(l, m, mem)) v[m[1].str()] = std::stoul(m[2].str());
    if (std::regex_match(l, m, reg)) v["$" + m[1].str()] = std::stoul(m[2].str(), nullptr, 16);
  }
  return v;
}

TEST(FibPeer, SameStateAsS51InEveryFormat) {
  if (!s51diff::have_assembler() || !s51diff::have_s51() || !Have("srec_cat"))
    GTEST_SKIP() << "sdas8051, sdld, s51 or srec_cat missing";
  s51diff::Case c{"fib", ReadFile(kSrc + "/examples/fib.asm")};
  ASSERT_EQ(s51diff::assemble(c), "");
  EXPECT_EQ(c.image, HexImage(ReadFile(kSrc + "/examples/fib.hex"))) << "examples/fib.hex is not rebuilt from fib.asm";
  c.xram_fill.push_back({0x100, std::vector<uint8_t>(24, 0)});
  s51diff::Result theirs;
  ASSERT_EQ(s51diff::run_s51(c, theirs), "");

  std::string dir = platform::make_temp_file("fibpeer");
  ASSERT_FALSE(dir.empty());
  std::remove(dir.c_str());
  std::string d = "'" + dir + "'";
  ASSERT_EQ(platform::run_shell("mkdir " + d + " && cp '" + kSrc + "/examples/fib.hex' " + d +
                                " && srec_cat " + d + "/fib.hex -intel -o " + d + "/fib.sre -motorola && '" +
                                kBin + "/tests/ieee695_build' '" + kSrc + "/tests/sim_env/fib.txt' " + d +
                                "/fib.abs"),
            0);
  for (const char* image : {"fib.hex", "fib.sre", "fib.abs"}) {
    std::ofstream cmd(dir + "/in.cmd");
    cmd << "$mcs51 = \"on\"\ndn " << image << "\nC\n$STATES\n$SP\n$A\n$B\n$PSW\n$DPTR\n";
    for (int a : {2, 3, 4, 5, 6, 7, 9, 10, 0x30}) cmd << "data:" << a << "\n";
    for (int a = 0x100; a < 0x118; ++a) cmd << "xdat:" << a << "\n";
    cmd.close();
    ASSERT_EQ(platform::run_shell("cd " + d + " && '" + kBin + "/bin/tarnwin' -nw <in.cmd >out.txt 2>&1"), 0);
    std::map<std::string, unsigned long> ours = Values(ReadFile(dir + "/out.txt"));
    SCOPED_TRACE(image);
    // 12 s51 clocks per machine cycle of 6 states; the refused A5 adds 2.
    EXPECT_EQ(ours["$STATES"], theirs.clocks / 12 * 6 + 2);
    EXPECT_EQ(ours["$SP"], theirs.sfr[0x81]);
    EXPECT_EQ(ours["$A"], theirs.sfr[0xE0]);
    EXPECT_EQ(ours["$B"], theirs.sfr[0xF0]);
    EXPECT_EQ(ours["$PSW"], theirs.sfr[0xD0]);
    EXPECT_EQ(ours["$DPTR"], unsigned(theirs.sfr[0x83]) << 8 | theirs.sfr[0x82]);
    for (int a : {2, 3, 4, 5, 6, 7, 9, 10, 0x30}) {
      char key[8];
      std::snprintf(key, sizeof key, "%x", a);
      EXPECT_EQ(ours[key], theirs.iram[size_t(a)]) << "data " << a;
    }
    for (int a = 0x100; a < 0x118; ++a) {
      char key[8];
      std::snprintf(key, sizeof key, "%x", 0x10000 + a);
      EXPECT_EQ(ours[key], theirs.xram.back().bytes[size_t(a - 0x100)]) << "xdata " << a;
    }
  }
  platform::run_shell("rm -rf " + d);
}

}  // namespace
