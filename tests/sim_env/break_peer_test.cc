// Breakpoints against s51: the example program (examples/fib.hex) stops
// in tarnwin where it stops in `s51 -t 8052` with a counted code
// breakpoint (break ADDR HIT), a write breakpoint on data (break iram w)
// and a read breakpoint (break iram r), with the same registers; our pc is
// s51's plus 0xFF0000. s51's stops are recorded in break_peer.rec, so the
// comparison runs without s51; with s51 on the path it runs live and must
// still match the recording (TARN_S51_RECORD=1 writes it afresh).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "tests/sim_env/s51_peer.h"

namespace {

using namespace s51peer;

const std::string kSrc = TARN_SOURCE_DIR;
const std::string kBin = TARN_BINARY_DIR;
const std::string kRecord = kSrc + "/tests/sim_env/break_peer.rec";

struct Scenario {
  const char* name;
  const char* s51;   // s51's breakpoint command
  const char* ours;  // tarnwin's
  int stops;
};
const Scenario kScenarios[] = {
    {"code", "break 0x13 3", "0xff0013 bi;0 bc 3 3", 1},
    {"write", "break iram w 0x30", "data:0x30 bd w", 2},
    {"read", "break iram r 0x30", "data:0x30 bd r", 1},
};

std::vector<Stop> RunS51(const Scenario& sc, const std::string& dir) {
  std::ofstream cmd(dir + "/s51.cmd");
  // Our simulator starts with its data memory cleared.
  cmd << "fill iram 0 0xff 0\n" << sc.s51 << "\n";
  for (int i = 0; i < sc.stops; ++i) cmd << "run\ninfo registers\n";
  cmd << "quit\n";
  cmd.close();
  platform::run_shell("cd '" + dir + "' && sdas8051 -plosgff fib.rel '" + kSrc +
                      "/examples/fib.asm' && sdld -i fib.ihx fib.rel >/dev/null && timeout 30 s51 -t 8052 -q "
                      "fib.ihx <s51.cmd >s51.out 2>&1");
  return S51Stops(ReadFile(dir + "/s51.out"));
}

std::vector<Stop> RunOurs(const Scenario& sc, const std::string& dir) {
  std::ofstream cmd(dir + "/in.cmd");
  cmd << "$mcs51 = \"on\"\ndn fib.hex\n" << sc.ours << "\n";
  for (int i = 0; i < sc.stops; ++i) cmd << "C\n$PSW\n";
  cmd.close();
  platform::run_shell("cd '" + dir + "' && cp '" + kSrc + "/examples/fib.hex' . && '" + kBin +
                      "/bin/tarnwin' -nw <in.cmd >out.txt 2>&1");
  std::string text = ReadFile(dir + "/out.txt");
  std::vector<Stop> stops;
  std::regex head(R"(^PC=([0-9A-F]+)\s+SP=([0-9A-F]+)\s+A=([0-9A-F]+)\s+B=([0-9A-F]+)\s+DPTR=([0-9A-F]+))"),
      regs(R"(^\s+R0=(\w+)\s+R1=(\w+)\s+R2=(\w+)\s+R3=(\w+)\s+R4=(\w+)\s+R5=(\w+)\s+R6=(\w+)\s+R7=(\w+))"),
      psw(R"(^\$PSW = 0x([0-9a-f]+))");
  std::istringstream in(text);
  std::string l;
  Stop head_values, s;
  while (std::getline(in, l)) {
    std::smatch m;
    if (std::regex_search(l, m, head)) {
      head_values = {Hex(m[1].str()) - 0xFF0000, Hex(m[2].str()), Hex(m[3].str()), Hex(m[4].str()), Hex(m[5].str())};
    } else if (head_values.size() == 5 && std::regex_search(l, m, regs)) {
      s = {head_values[0]};
      for (int i = 1; i <= 8; ++i) s.push_back(Hex(m[size_t(i)].str()));
      s.push_back(head_values[2]);
      s.push_back(head_values[3]);
    } else if (s.size() == 11 && std::regex_search(l, m, psw)) {
      s.push_back(Hex(m[1].str()));
      s.push_back(head_values[1]);
      s.push_back(head_values[4]);
      stops.push_back(s);
      s.clear();
      head_values.clear();
    }
  }
  return stops;
}

TEST(BreakPeer, StopsWhereS51Stops) {
  CompareWithRecording(
      "breakpeer", kRecord, "s51 -t 8052 on examples/fib.hex: NAME pc r0-r7 acc b psw sp dptr (hex) at each stop",
      std::vector<Scenario>(std::begin(kScenarios), std::end(kScenarios)), RunOurs, RunS51, 4u);
}

}  // namespace
