// The benchmark programs against their recorded results: registers, data
// 0x00-0xFF, the SFRs they touch, the PC, both state counters and the trace
// ring must come out as recorded, in both CPU modes, with tracing on and
// off and in slices of other lengths, so that work on the core's speed
// cannot change a result. After a deliberate change of a program, re-record
// with TARN_BENCH_RECORD=1 build/tests/sim_bench_diff_test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/sim/bench_programs.h"
#include "tests/sim/machine.h"

namespace {

const std::string kRecord = std::string(TARN_SOURCE_DIR) + "/tests/sim/bench_diff.rec";

struct BenchRun {
  const simbench::Program* program;
  int cpu_mode;
  bool trace;
  uint32_t slice;
};

const BenchRun kRuns[] = {
    {&simbench::kDjnz, 0, true, 0x10000},   {&simbench::kDjnz, 1, true, 0x10000},
    {&simbench::kDjnz, 0, false, 0xFFFFFFFF}, {&simbench::kMixed, 0, true, 0x10000},
    {&simbench::kMixed, 1, true, 0x10000},  {&simbench::kMixed, 1, false, 977},
    {&simbench::kMixed, 0, true, 1},
};

std::string name(const BenchRun& r) {
  std::string n = r.program->name;
  for (char& c : n)
    if (c == ' ') c = '-';
  return n + (r.cpu_mode ? "/mcs251" : "/mcs51") + (r.trace ? "/trace" : "/notrace") + "/slice-" +
         std::to_string(r.slice);
}

int no_events() { return 0; }

// Runs the program to `done` and describes what it left.
std::string result(const BenchRun& r) {
  simtest::Machine m(r.cpu_mode, simtest::kConfigBinary, simtest::kConfig1, 32);
  m.s->trace_loop = r.trace;
  m.load(r.program->code);
  m.mark_stop(simbench::done_address(*r.program));
  simtest::current() = m.s;
  sim_run_loop(m.s, no_events, r.slice);

  std::ostringstream out;
  char line[80];
  std::snprintf(line, sizeof line, "stop %u pc %06x states %u other %u wraps %u pos %u\n",
                unsigned(m.s->stop), unsigned(m.s->pc), unsigned(m.s->states),
                unsigned(m.s->other_states), unsigned(m.s->trace_wraps),
                unsigned(m.s->trace_pos - m.s->trace_begin));
  out << line << "sfr";
  for (int d : {0x81, 0x82, 0x83, 0xA0, 0xD0, 0xD1, 0xE0, 0xF0}) {
    std::snprintf(line, sizeof line, " %02x=%02x", d, m.sfr(uint8_t(d)));
    out << line;
  }
  for (int a = 0; a < 0x100; ++a) {
    if (a % 32 == 0) {
      std::snprintf(line, sizeof line, "\ndata %02x ", a);
      out << line;
    }
    std::snprintf(line, sizeof line, "%02x", m.peek(uint32_t(a)));
    out << line;
  }
  out << "\ntrace";
  for (uint32_t e : m.trace) {
    std::snprintf(line, sizeof line, " %06x", unsigned(e));
    out << line;
  }
  out << "\n";
  return out.str();
}

// The record: "== NAME" lines, each followed by its result.
std::map<std::string, std::string> read_record() {
  std::map<std::string, std::string> runs;
  std::ifstream in(kRecord);
  std::string l, current;
  while (std::getline(in, l)) {
    if (l.rfind("== ", 0) == 0)
      current = l.substr(3);
    else if (!current.empty())
      runs[current] += l + "\n";
  }
  return runs;
}

TEST(BenchDiff, ProgramsLeaveTheRecordedResults) {
  if (std::getenv("TARN_BENCH_RECORD")) {
    std::ofstream out(kRecord);
    for (const BenchRun& r : kRuns) out << "== " << name(r) << "\n" << result(r);
    GTEST_SKIP() << "recorded " << kRecord;
  }
  std::map<std::string, std::string> recorded = read_record();
  ASSERT_FALSE(recorded.empty()) << kRecord;
  for (const BenchRun& r : kRuns) {
    SCOPED_TRACE(name(r));
    ASSERT_TRUE(recorded.count(name(r))) << "not recorded";
    EXPECT_EQ(result(r), recorded[name(r)]);
  }
}

}  // namespace
