// Speed of the core: a 10-million-iteration DJNZ loop and a mixed loop of
// SFR, bit and register-bank accesses, run with tracing on (the default
// 32-entry buffer) in slices of 0x10000 states as the debugger runs them.
// Prints simulated instructions per second, and s51's figure on the same
// 8051 program when s51 is installed. Not a pass/fail test.
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "tests/sim/bench_programs.h"
#include "tests/sim/machine.h"

namespace {

using simbench::Program;

int no_events() { return 0; }

struct Figure {
  double instructions = 0, seconds = 0;
  double rate() const { return seconds > 0 ? instructions / seconds : 0; }
};

Figure run_ours(const Program& p, int cpu_mode, int repeat) {
  simtest::Machine m(cpu_mode, simtest::kConfigBinary, simtest::kConfig1, 32);
  m.load(p.code);
  uint32_t done = simbench::done_address(p);
  m.mark_stop(done);
  simtest::current() = m.s;
  Figure f;
  for (int i = 0; i < repeat; ++i) {
    sim_core_reset(m.s);
    m.s->trace_wraps = 0;
    m.s->trace_pos = m.s->trace_begin;
    auto t0 = std::chrono::steady_clock::now();
    sim_run_loop(m.s, no_events, 0x10000);
    auto t1 = std::chrono::steady_clock::now();
    double n = double(m.s->trace_wraps) * double(m.trace.size()) +
               double(m.s->trace_pos - m.s->trace_begin);
    if (m.s->stop != SIM_STOPPED || m.s->pc != done) std::printf("  (did not reach done)\n");
    f.instructions += n;
    f.seconds += std::chrono::duration<double>(t1 - t0).count();
  }
  return f;
}

Figure run_s51(const Program& p) {
  Figure f;
  if (platform::find_on_path("s51").empty()) return f;
  std::string base = platform::make_temp_file("tarn-bench-");
  if (base.empty()) return f;
  if (FILE* hex = std::fopen((base + ".ihx").c_str(), "w")) {
    for (size_t a = 0; a < p.code.size(); a += 16) {
      size_t n = std::min<size_t>(16, p.code.size() - a);
      int sum = int(n + (a >> 8) + (a & 0xFF));
      std::fprintf(hex, ":%02X%04X00", unsigned(n), unsigned(a));
      for (size_t i = 0; i < n; ++i) {
        std::fprintf(hex, "%02X", p.code[a + i]);
        sum += p.code[a + i];
      }
      std::fprintf(hex, "%02X\n", (-sum) & 0xFF);
    }
    std::fprintf(hex, ":00000001FF\n");
    std::fclose(hex);
  }
  if (FILE* cmd = std::fopen((base + ".cmd").c_str(), "w")) {
    std::fprintf(cmd, "break %zu\nrun\nstate\nquit\n", p.code.size() - 2);
    std::fclose(cmd);
  }
  platform::run_shell("timeout 600 s51 -t 8052 -q '" + base + ".ihx' <'" + base + ".cmd' >'" +
                      base + ".out' 2>&1");
  std::string text;
  if (FILE* out = std::fopen((base + ".out").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) text.append(buf, n);
    std::fclose(out);
  }
  for (const char* ext : {"", ".ihx", ".cmd", ".out"}) std::remove((base + ext).c_str());
  std::smatch m;
  if (std::regex_search(text, m, std::regex(R"(Host usage: ([0-9.e+-]+) sec)")))
    f.seconds = std::stod(m[1].str());
  if (std::regex_search(text, m, std::regex(R"(Inst= (\d+))"))) f.instructions = std::stod(m[1].str());
  return f;
}

void report(const char* what, const Figure& f) {
  if (f.seconds <= 0) {
    std::printf("  %-34s not measured\n", what);
    return;
  }
  std::printf("  %-34s %12.0f instructions in %7.3f s: %8.1f M instructions/s\n", what,
              f.instructions, f.seconds, f.rate() / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  for (const Program* p : {&simbench::kDjnz, &simbench::kMixed}) {
    std::printf("%s:\n", p->name);
    Figure binary = run_ours(*p, 1, repeat);
    Figure mcs51 = run_ours(*p, 0, repeat);
    Figure s51 = run_s51(*p);
    report("tarn, 80C251 binary mode, trace on", binary);
    report("tarn, MCS51 mode, trace on", mcs51);
    report("s51 -t 8052", s51);
    if (s51.rate() > 0) std::printf("  ratio tarn/s51: %.1f\n", binary.rate() / s51.rate());
  }
  return 0;
}
