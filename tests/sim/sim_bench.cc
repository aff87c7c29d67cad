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
#include "tests/sim/machine.h"

namespace {

struct Program {
  const char* name;
  std::vector<uint8_t> code;  // 8051 code from address 0; `done` is the last SJMP $
};

// mov r2,#160 / l2: mov r1,#250 / l1: mov r0,#250 / l0: djnz r0,l0 /
// djnz r1,l1 / djnz r2,l2 / done: sjmp done
const Program kDjnz = {"djnz loop", {0x7A, 160, 0x79, 250, 0x78, 250, 0xD8, 0xFE, 0xD9, 0xFA,
                                     0xDA, 0xF6, 0x80, 0xFE}};

// mov r3,#0 (256 passes) / o: mov r2,#250 / l: mov psw,#8 / inc r0 / mov a,0x08 /
// add a,b / mov psw,#0 / xch a,0x09 / setb 0xE0 / push acc / pop b /
// mov dpl,a / anl 0x30,#0x7f / djnz r2,l / djnz r3,o / done: sjmp done
const Program kMixed = {"mixed loop",
                        {0x7B, 0,    0x7A, 250,  0x75, 0xD0, 0x08, 0x08, 0xE5, 0x08, 0x25,
                         0xF0, 0x75, 0xD0, 0x00, 0xC5, 0x09, 0xD2, 0xE0, 0xC0, 0xE0, 0xD0,
                         0xF0, 0xF5, 0x82, 0x53, 0x30, 0x7F, 0xDA, 0xE6, 0xDB, 0xE2, 0x80,
                         0xFE}};

int no_events() { return 0; }

struct Figure {
  double instructions = 0, seconds = 0;
  double rate() const { return seconds > 0 ? instructions / seconds : 0; }
};

Figure run_ours(const Program& p, int cpu_mode, int repeat) {
  simtest::Machine m(cpu_mode, simtest::kConfigBinary, simtest::kConfig1, 32);
  m.load(p.code);
  uint32_t done = 0xFF0000 + uint32_t(p.code.size()) - 2;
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
  for (const Program* p : {&kDjnz, &kMixed}) {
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
