// Speed of the core: a 10-million-iteration DJNZ loop and a mixed loop of
// SFR, bit and register-bank accesses (13 passes to a figure, the loop is
// short), run with tracing on (the default
// 32-entry buffer) in slices of 0x10000 states as the debugger runs them.
// Prints simulated instructions per second, and s51's figure on the same
// 8051 program when s51 is installed. Then the DJNZ loop as the debugger
// runs it (the execution environment and the breakpoint table, to a
// breakpoint at done): plain, with ten breakpoints the loop never meets,
// with a write breakpoint on a byte of its data page that it never
// touches, and with a breakpoint in the loop counted to 100,000 (passes
// per second). Then run control on a program with lines: `S` over an
// LCALL of the DJNZ loop against the plain run, a source step over a
// line that holds a 100,000-iteration loop, and the source steps per
// second of a run under an assertion. Not a pass/fail test.
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "kernel/host.h"
#include "kernel/settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/sim/bench_programs.h"
#include "program/assert.h"
#include "program/breakpoints.h"
#include "program/process.h"
#include "program/program_testing.h"
#include "program/run.h"
#include "sim/ee.h"
#include "sim/regfile.h"
#include "tests/ieee695/builder.h"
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

// The DJNZ loop's instructions: mov r2; per r2 pass mov r1, djnz r2 and
// per r1 pass mov r0, 250 djnz r0, djnz r1.
constexpr double kDjnzInstructions = 1 + 160.0 * (2 + 250.0 * 252);

// One run of the DJNZ loop through the debugger's run road, from a reset
// to the breakpoint at done; the seconds it took. With a count, a
// breakpoint in the inner loop with that count and reset count, and runs
// (continues) until it has been hit `hits` times.
double run_ee_once(const std::vector<uint32_t>& code_breaks, bool data_break, int count = 0, int hits = 0) {
  ee_exit();
  ee_init();
  const Program& p = simbench::kDjnz;
  ee_write_block(0xFF0000, p.code.data(), long(p.code.size()));
  ee_write_byte(0xFF0080, 0xFE);  // the configuration byte: binary mode
  ee_reset();
  ResetBreaksForLoad();
  // "Q": the stop shows nothing.
  SetCodeBreak(simbench::done_address(p), 1, "Q", kBreakAddr, false);
  for (uint32_t a : code_breaks) SetCodeBreak(a, 1, "", kBreakAddr, false);
  if (data_break) SetDataBreakAt(0x30, 0, 1, false, "", "data:0x30");
  if (count) SetBreakCount(SetCodeBreak(0xFF0006, 1, "Q", kBreakAddr, false), count, count);
  int runs = count ? hits / count : 1;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    ee_run(16, 0, 0xFFFFFFFF, 0);
    ee_handle_stop(0, 0);
  }
  auto t1 = std::chrono::steady_clock::now();
  // The 100,000th hit of the inner DJNZ is the last of the 400th pass of
  // the middle loop: in the second outer pass, with R1 at 101.
  bool stopped = count ? CurProcess()->pc == 0xFF0006 && ee_read_register(9) == 101 && ee_read_register(10) == 159
                       : CurProcess()->pc == simbench::done_address(p);
  if (!stopped)
    std::printf("  (stopped at %06x, R1 %u, R2 %u)\n", unsigned(CurProcess()->pc), unsigned(ee_read_register(9)),
                unsigned(ee_read_register(10)));
  return std::chrono::duration<double>(t1 - t0).count();
}

void run_ee(int repeat) {
  InitProgramModelForTests();
  ReadRegFile();
  // The debugger's defaults: a trace of 32 entries, 16 breakpoints.
  DefineRes("init_ctrace_max", "32");
  DefineRes("init_breakpt_max", "16");
  std::vector<uint32_t> far;
  for (uint32_t a = 0xFF0100; a < 0xFF010A; ++a) far.push_back(a);
  struct Row {
    const char* what;
    std::vector<uint32_t> code;
    bool data;
  } rows[] = {{"plain", {}, false}, {"10 code breakpoints elsewhere", far, false},
              {"write breakpoint on data 0x30", {}, true}};
  std::printf("djnz loop through the execution environment and the breakpoint table:\n");
  run_ee_once({}, false, 0);  // warm-up
  double plain = 0;
  for (const Row& r : rows) {
    Figure f;
    for (int i = 0; i < repeat; ++i) {
      f.seconds += run_ee_once(r.code, r.data, 0);
      f.instructions += kDjnzInstructions;
    }
    if (plain == 0) plain = f.rate();
    report(r.what, f);
    if (plain > 0 && f.rate() != plain) std::printf("    %.0f%% of plain\n", 100 * f.rate() / plain);
  }
  // Counts are 16 bits: 100,000 hits are five triggers of a count of
  // 20,000, each a stop and a continue.
  constexpr int kHits = 100000, kCount = 20000;
  constexpr int kPasses = kHits - kHits / kCount;
  double seconds = 0;
  for (int i = 0; i < repeat; ++i) seconds += run_ee_once({}, false, kCount, kHits);
  std::printf("  %-34s %d passes in %7.3f s: %10.0f passes/s\n", "100,000 hits of a counted breakpoint",
              kPasses * repeat, seconds, kPasses * repeat / seconds);
  ee_exit();
}

// The program of the stepping figures, with lines: main (line 1: lcall
// of the DJNZ loop, which returns; line 2: its end) at 0xFF0000; the loop
// at 0xFF0010; spin (line 10: mov r2,#2 / l2: mov r1,#200 / l1: mov
// r0,#250 / l0: djnz r0,l0 / djnz r1,l1 / djnz r2,l2, 100,805 instructions
// on one line; line 11: its end) at 0xFF0040; count (line 20: inc dptr;
// line 21: sjmp back) at 0xFF0060.
constexpr double kSpinInstructions = 1 + 2 * (1 + 200.0 * 252 + 1);

bool LoadSteppingProgram() {
  using namespace ieee695;
  std::vector<uint8_t> code(0x70, 0);
  const std::vector<uint8_t> head = {0x12, 0x00, 0x10, 0x80, 0xFE};
  std::copy(head.begin(), head.end(), code.begin());
  std::vector<uint8_t> loop = simbench::kDjnz.code;
  loop[loop.size() - 2] = 0x22;  // ret in place of its end
  std::copy(loop.begin(), loop.end(), code.begin() + 0x10);
  const std::vector<uint8_t> spin = {0x7A, 2, 0x79, 200, 0x78, 250, 0xD8, 0xFE, 0xD9, 0xFA, 0xDA, 0xF6, 0x80, 0xFE};
  std::copy(spin.begin(), spin.end(), code.begin() + 0x40);
  const std::vector<uint8_t> count = {0xA3, 0x80, 0xFD};
  std::copy(count.begin(), count.end(), code.begin() + 0x60);
  ieee695::Program p;
  p.processor = "251B";
  p.sections.push_back({"CODE", 0xFF0000, uint32_t(code.size()), code});
  Proc main_{"main", false, 0, 0, 0xFF0000, 0xFF0004, {}, {}, {{1, 0xFF0000}, {2, 0xFF0003}}};
  Proc loop_{"loop", false, 0, 0, 0xFF0010, 0xFF001D, {}, {}, {}};
  Proc spin_{"spin", false, 0, 0, 0xFF0040, 0xFF004D, {}, {}, {{10, 0xFF0040}, {11, 0xFF004C}}};
  Proc count_{"count", false, 0, 0, 0xFF0060, 0xFF0062, {}, {}, {{20, 0xFF0060}, {21, 0xFF0061}}};
  p.modules.push_back({"steps", {{"steps.c", {}, {main_, loop_, spin_, count_}}}, 1, 0xFF0000, 0x70});
  p.lc_labels = {{Var::Label, "__lc_bs", 0, 0x60}};
  p.start = 0xFF0000;
  std::string dir = platform::make_temp_file("tarn-steps-"), error;
  std::remove(dir.c_str());
  platform::run_shell("mkdir '" + dir + "'");
  bool ok = write_file(p, dir + "/steps.abs", &error);
  if (ok) {
    DirKeeper in(dir);
    create_process("steps");
  }
  platform::run_shell("rm -rf '" + dir + "'");
  ee_write_block(0xFF0000, code.data(), long(code.size()));
  ee_write_byte(0xFF0080, 0xFE);
  return ok;
}

// The seconds of one command from the pc given, after a reset.
template <typename F>
double Timed(uint32_t pc, F run) {
  ee_reset();
  ResetBreaksForLoad();
  ee_write_register(3, pc);
  ee_load_context();
  auto t0 = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void run_steps(int repeat) {
  ee_exit();
  ee_init();
  if (!LoadSteppingProgram()) {
    std::printf("  (the stepping program could not be built)\n");
    return;
  }
  std::printf("run control on a program with lines:\n");
  Figure plain, over, spin;
  for (int i = 0; i < repeat; ++i) {
    plain.seconds += Timed(0xFF0000, [] {
      SetCodeBreak(0xFF0003, 1, "Q", kBreakAddr, false);
      ResumeProcess(kRunContinue, 0xFFFFFFFF, 0);
      ee_handle_stop(0, 0);
    });
    over.seconds += Timed(0xFF0000, [] { StepProgram(kStepOver, true); });
    if (CurProcess()->pc != 0xFF0003) std::printf("  (S stopped at %06x)\n", unsigned(CurProcess()->pc));
    spin.seconds += Timed(0xFF0040, [] { StepProgram(kStepOver, true); });
    if (CurProcess()->pc != 0xFF004C) std::printf("  (S stopped at %06x)\n", unsigned(CurProcess()->pc));
    plain.instructions += kDjnzInstructions + 2;
    over.instructions += kDjnzInstructions + 2;
    spin.instructions += kSpinInstructions;
  }
  report("plain run over the DJNZ loop call", plain);
  report("S over the LCALL of the loop", over);
  if (plain.rate() > 0) std::printf("    %.0f%% of plain\n", 100 * over.rate() / plain.rate());
  report("S over a line of 100,000 iterations", spin);
  if (plain.rate() > 0) std::printf("    %.0f%% of plain\n", 100 * spin.rate() / plain.rate());
  // Under an assertion that never hits, a run of source steps until the
  // state limit; each pass of count is two steps, counted in DPTR.
  AddAssertion("if (0) {x}");
  double seconds = 0, steps = 0;
  for (int i = 0; i < repeat; ++i) {
    seconds += Timed(0xFF0060, [] {
      ee_write_register(2, 0);
      ee_write_register(7, ee_read_register(6) + 200000);
      ResumeProcess(kRunContinue, 0xFFFFFFFF, 0);
    });
    steps += 2.0 * ee_read_register(2);
  }
  std::printf("  %-34s %.0f steps in %7.3f s: %10.0f steps/s\n", "assertion run", steps, seconds, steps / seconds);
  SetAssertionState(0, kAssertDelete);
  ee_exit();
}

}  // namespace

int main(int argc, char** argv) {
  int repeat = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  for (const Program* p : {&simbench::kDjnz, &simbench::kMixed}) {
    std::printf("%s:\n", p->name);
    Figure binary = run_ours(*p, 1, repeat * p->passes);
    Figure mcs51 = run_ours(*p, 0, repeat * p->passes);
    Figure s51 = run_s51(*p);
    report("tarn, 80C251 binary mode, trace on", binary);
    report("tarn, MCS51 mode, trace on", mcs51);
    report("s51 -t 8052", s51);
    if (s51.rate() > 0) std::printf("  ratio tarn/s51: %.1f\n", binary.rate() / s51.rate());
  }
  run_ee(repeat);
  run_steps(repeat);
  return 0;
}
