// Stepping against s51: tests/program/fact.asm stops in tarnwin where it
// stops in `s51 -t 8052` after machine steps (si, s51's step), a step over
// a call (Si, s51's next) and a run to a line (C 8, s51's break at the
// line's address), with the same registers; our pc is s51's plus
// 0xFF0000. s51's stops are recorded in step_peer.rec, so the comparison
// runs without s51; with s51 on the path it runs live and must still match
// the recording (TARN_S51_RECORD=1 writes it afresh).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sim_env/s51_peer.h"

namespace {

using namespace s51peer;

const std::string kSrc = TARN_SOURCE_DIR;
const std::string kBin = TARN_BINARY_DIR;
const std::string kRecord = kSrc + "/tests/sim_env/step_peer.rec";

// Each command of a scenario is one stop; the two lists go together.
struct Scenario {
  const char* name;
  std::vector<const char*> s51;
  std::vector<const char*> ours;
};
const Scenario kScenarios[] = {
    {"si", {"step", "step", "step"}, {"si", "si", "si"}},
    {"Si", {"step", "step", "next"}, {"si", "si", "Si"}},
    {"line", {"break 0x24\nrun"}, {"C 8"}},
};

std::vector<Stop> RunS51(const Scenario& sc, const std::string& dir) {
  std::ofstream cmd(dir + "/s51.cmd");
  cmd << "fill iram 0 0xff 0\n";
  for (const char* c : sc.s51) cmd << c << "\n";
  cmd << "quit\n";
  cmd.close();
  platform::run_shell("cd '" + dir + "' && sdas8051 -plosgff fact.rel '" + kSrc +
                      "/tests/program/fact.asm' && sdld -i fact.ihx fact.rel >/dev/null && timeout 30 s51 -t 8052 -q "
                      "fact.ihx <s51.cmd >s51.out 2>&1");
  return S51Stops(ReadFile(dir + "/s51.out"));
}

// After each command the registers print as expressions.
std::vector<Stop> RunOurs(const Scenario& sc, const std::string& dir) {
  static const char* kRegs[] = {"PC", "R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7",
                                "A",  "B",  "PSW", "SP", "DPTR"};
  std::ofstream cmd(dir + "/in.cmd");
  cmd << "N fact\ndn\nrst\n";
  for (const char* c : sc.ours) {
    cmd << c << "\necho registers";
    for (const char* r : kRegs) cmd << ";$" << r;
    cmd << "\n";
  }
  cmd.close();
  platform::run_shell("cd '" + dir + "' && '" + kBin + "/tests/ieee695_build' '" + kSrc +
                      "/tests/program/fact.txt' fact.abs && '" + kBin + "/bin/tarnwin' -nw <in.cmd >out.txt 2>&1");
  std::istringstream in(ReadFile(dir + "/out.txt"));
  std::regex value(R"(^\$\w+ = 0x([0-9a-f]+)$)");
  std::vector<Stop> stops;
  std::string l;
  bool reading = false;
  while (std::getline(in, l)) {
    std::smatch m;
    if (l == "registers") {
      stops.emplace_back();
      reading = true;
    } else if (reading && std::regex_match(l, m, value)) {
      stops.back().push_back(Hex(m[1].str()));
      if (stops.back().size() == 1) stops.back()[0] -= 0xFF0000;
    } else {
      reading = false;
    }
  }
  return stops;
}

TEST(StepPeer, StopsWhereS51Stops) {
  CompareWithRecording(
      "steppeer", kRecord, "s51 -t 8052 on tests/program/fact.asm: NAME pc r0-r7 acc b psw sp dptr (hex) at each stop",
      std::vector<Scenario>(std::begin(kScenarios), std::end(kScenarios)), RunOurs, RunS51, 7u);
}

}  // namespace
