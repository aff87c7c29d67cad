// The 8051 listing against SDCC's assembler itself: all51.asm is
// assembled and linked again, the fresh listing and symbol table must be
// the checked-in ones, and our disassembly of them must agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "sim/ee.h"
#include "sim/ee_testing.h"
#include "tests/sim/disasm_sdas.h"

namespace {

// The listing's instruction lines as text: what the peer must reproduce.
std::string Rows(const std::string& rst) {
  std::string rows;
  for (const sdas::Listed& x : sdas::listed_lines(rst)) {
    char head[16];
    std::snprintf(head, sizeof head, "%06X", x.addr);
    rows += head;
    for (uint8_t b : x.bytes) rows += " " + std::to_string(b);
    rows += " " + x.source + "\n";
  }
  return rows;
}

TEST(DisasmPeer, Sdas8051) {
  if (platform::find_on_path("sdas8051").empty() || platform::find_on_path("sdld").empty())
    GTEST_SKIP() << "sdas8051 or sdld missing";
  char dir[] = "/tmp/tarn-disasm-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string d = dir, asm_file = sdas::corpus_dir() + "/all51.asm";
  std::string cmd = "cd '" + d + "' && cp '" + asm_file + "' all51.asm && sdas8051 -plosgff all51.rel all51.asm" +
                    " && sdld -u -i all51.ihx all51.rel >/dev/null 2>&1";
  ASSERT_EQ(platform::run_shell(cmd), 0);
  std::string rst = sdas::read_file(d + "/all51.rst"), sym = sdas::read_file(d + "/all51.sym");
  std::filesystem::remove_all(d);
  EXPECT_EQ(Rows(rst), Rows(sdas::read_file(sdas::corpus_dir() + "/all51.rst")));
  EXPECT_EQ(sdas::sym_names(sym), sdas::sym_names(sdas::read_file(sdas::corpus_dir() + "/all51.sym")));
  InitTargetForTests();
  ee_init();
  ee_set_mcs51(1);
  EXPECT_GT(sdas::compare_listing(rst, sym), 270);
  ee_exit();
}

}  // namespace
