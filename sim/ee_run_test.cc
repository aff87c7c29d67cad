// Runs, steps and stops of the execution environment: breakpoint marks at
// the start address, runs to an address, data hits no debugger breakpoint
// owns, user breaks, and the trace buffer read newest first.
#include "sim/ee.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/executor.h"
#include "kernel/host.h"
#include "kernel/lexer.h"
#include "platform/signals.h"
#include "sim/ee_state.h"
#include "sim/ee_testing.h"
#include "sim/regs.h"

namespace {

// First line of the output.
std::string Head(const std::string& text) { return text.substr(0, text.find('\n')); }

// NOP NOP NOP INC A SJMP $, then MOV A,0x40 SJMP $ at 0xFF0010.
const uint8_t kCode[] = {0x00, 0x00, 0x00, 0x04, 0x80, 0xFE};
const uint8_t kRead[] = {0xE5, 0x40, 0x80, 0xFE};

class EeRunTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitTargetForTests(); }
  void SetUp() override {
    DefineRes("init_ctrace_max", "4");
    ee_exit();
    ee_init();
    ee_write_block(0xFF0000, kCode, sizeof kCode);
    ee_write_block(0xFF0010, kRead, sizeof kRead);
    ee_load_context();
  }
  static void TearDownTestSuite() { ee_exit(); }

  void Run(int mode, uint32_t addr = 0xFFFFFFFF) {
    ee_run(mode, 0, addr, 0);
    out_ = Output([] { result_ = ee_handle_stop(0, 0); });
  }
  std::string out_;
  static int result_;
};
int EeRunTest::result_ = 0;

TEST_F(EeRunTest, BreakpointAtTheStartAddress) {
  ee_set_code_break(0xFF0000);
  // Without lifting the mark the run stops before the first instruction.
  Run(0);
  EXPECT_EQ(Head(out_), "Encountered code breakpoint set directly in execution environment at 0ff0000h");
  EXPECT_EQ(ee_stop_flags, 1);
  EXPECT_EQ(RegRead(kRegPc), 0xFF0000u);
  // Lifted for the first instruction, the mark stays set afterwards.
  RegWrite(kRegLimit, 30);
  Run(16);
  EXPECT_EQ(Head(out_).rfind("Program stopped: ", 0), 0u) << out_;
  EXPECT_EQ(sim_test_marks(vEe.sim, 0xFF0000), 1u);
  EXPECT_EQ(RegRead(kRegA), 1u);
}

TEST_F(EeRunTest, RunToAnAddressLeavesNoMark) {
  Run(2, 0xFF0003);
  EXPECT_EQ(RegRead(kRegPc), 0xFF0003u);
  EXPECT_EQ(sim_test_marks(vEe.sim, 0xFF0003), 0u);
  EXPECT_EQ(out_.find("Encountered"), std::string::npos);
  // Nor when the run stops before it gets there.
  RegWrite(kRegLimit, 30);
  Run(2, 0xFF0020);
  EXPECT_EQ(Head(out_), "Program stopped: 32 cycles executed.");
  EXPECT_EQ(sim_test_marks(vEe.sim, 0xFF0020), 0u);
  RegWrite(kRegLimit, 0xFFFFFFFF);
  RegWrite(kRegPc, 0xFF0003);
  RegWrite(kRegA, 0);
  // A step reports itself done and leaves the display to the caller.
  Run(17);
  EXPECT_EQ(ee_stop_flags, 4);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(RegRead(kRegA), 1u);
}

TEST_F(EeRunTest, DataHitWithoutDebuggerBreakpoint) {
  ee_set_data_break(0x40, 1, 0);
  RegWrite(kRegPc, 0xFF0010);
  Run(16);
  EXPECT_EQ(out_.substr(0, out_.find("PC=")),
            "Encountered data breakpoint set directly in execution environment at 0ff0012h\n"
            "Referenced address: (read) 040h\n");
}

TEST_F(EeRunTest, UserBreakStopsWithoutMessage) {
  SetBusy();
  platform::note_interrupt();
  Run(16);
  ClearBusy();
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(ee_stop_flags & 8, 8);
  EXPECT_EQ(out_.find("Program stopped"), std::string::npos);
  EXPECT_EQ(Head(out_).rfind("PC=FF0004", 0), 0u) << out_;
}

// A breakpoint layer that owns every mark and logs what the stop
// handling asks of it.
std::string calls;
EeBreakHit owned{0, nullptr, "count"};
EeBreakHit quiet{0, "Q;x", nullptr};
const EeBreakHit* next_hit = nullptr;
const EeBreakHit* current = nullptr;

EeStopHooks FakeLayer() {
  EeStopHooks h{};
  h.code_break_at = [](uint32_t) { return true; };
  h.process_hit = [](uint32_t) {
    const EeBreakHit* hit = next_hit;
    next_hit = &quiet;
    return hit;
  };
  h.data_break_owner = [](int) -> const EeBreakHit* { return &owned; };
  h.current_hit = [] { return current; };
  h.set_current_hit = [](const EeBreakHit* hit) { current = hit; };
  h.resume = [](int mode, uint32_t addr, long count) {
    calls += "resume ";
    ee_run(mode, 0, addr, count);
  };
  h.set_location = [](uint32_t) {};
  h.show_location = [](int flags) { calls += "show" + std::to_string(flags) + " "; };
  h.update_view = [] { calls += "view "; };
  return h;
}

TEST_F(EeRunTest, StopsAsABreakpointLayerSeesThem) {
  ee_set_stop_hooks(FakeLayer());
  // An owned data breakpoint: one line with its expression, then the location.
  ee_set_data_break(0x40, 1, 0);
  RegWrite(kRegPc, 0xFF0010);
  calls.clear();
  Run(16);
  EXPECT_EQ(out_, "Read data breakpoint referenced address 040h: count\n");
  EXPECT_EQ(current, &owned);
  EXPECT_EQ(calls, "show30 ");
  // A counted breakpoint passed without triggering updates the view and
  // runs on; the next hit's list begins with Q: no location, only the view.
  ee_set_code_break(0xFF0001);
  ee_set_code_break(0xFF0002);
  RegWrite(kRegPc, 0xFF0000);
  next_hit = ee_stop_hooks().pending_count;
  calls.clear();
  Run(16);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(calls, "view resume view ");
  EXPECT_EQ(RegRead(kRegPc), 0xFF0002u);
  EXPECT_STREQ(LexCursor(), "Q;x");
  SetLexCursor(nullptr);
  ee_set_stop_hooks(EeStopHooks{});
}

TEST_F(EeRunTest, TraceNewestFirstAcrossTheWrap) {
  const char* heading = nullptr;
  EXPECT_EQ(ee_trace_window_range(0, 4, &heading), 0);
  EXPECT_STREQ(heading, "--- Trace buffer empty ---\n");
  Run(17);
  Run(17);
  EXPECT_EQ(ee_trace_window_range(0, 4, &heading), 2);
  EXPECT_STREQ(heading, "--- Continue ---\n");
  for (int i = 0; i < 4; ++i) Run(17);
  uint32_t trace[10] = {};
  long n = 0;
  std::string msg = Output([&] { n = ee_trace_read(10, trace); });
  EXPECT_EQ(msg, "Requested trace size greater than trace buffersize, size truncated.\n");
  ASSERT_EQ(n, 4);
  const uint32_t want[] = {0xFF0004, 0xFF0004, 0xFF0003, 0xFF0002};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(trace[i], want[i]) << i;
  EXPECT_EQ(ee_trace_window_range(0, 4, &heading), 4);
  EXPECT_STREQ(heading, "--- Continue ---\n");
  for (int i = 0; i < 9; ++i) Run(17);
  EXPECT_EQ(ee_trace_window_range(0, 4, &heading), 4);
  EXPECT_STREQ(heading, "--- Trace buffer overflow ---\n");
  // A new simulator (a program load) has a new buffer: the window starts
  // again from its begin.
  SetUp();
  Run(17);
  EXPECT_EQ(ee_trace_window_range(0, 4, &heading), 1);
  EXPECT_STREQ(heading, "--- Continue ---\n");
}

}  // namespace
