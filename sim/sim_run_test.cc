// Slices, run loops and single steps: limits, callbacks and the pending
// reset before the first slice.
#include "sim/sim_run.h"

#include <gtest/gtest.h>

#include "tests/sim/machine.h"

namespace {

int g_callbacks = 0;
int count_callback() { return ++g_callbacks; }

TEST(SimRun, LoopStopsAtTheLimitAfterOneSlice) {
  simtest::Machine m;
  m.load({0x80, 0xFE});  // SJMP $
  m.s->limit = 100;
  g_callbacks = 0;
  sim_run_loop(m.s, count_callback, 0x10000);
  EXPECT_EQ(g_callbacks, 1);
  EXPECT_GT(m.s->states, 100u);
  EXPECT_LE(m.s->states, 104u);  // the instruction that passed the limit completes
  EXPECT_EQ(m.s->limit, 100u);
  EXPECT_EQ(m.s->stop, SIM_RUNNING);
}

TEST(SimRun, LoopRunsSlicesUntilAStop) {
  simtest::Machine m;
  // 0x20000 states of SJMP $ would not fit one slice; an illegal opcode after a
  // counted loop ends the run: DJNZ R0 256 x DJNZ R1 256.
  m.load({0x78, 0x00, 0x79, 0x00, 0xD8, 0xFE, 0xD9, 0xFC, 0xA5, 0xA5});
  g_callbacks = 0;
  sim_run_loop(m.s, count_callback, 0x1000);
  EXPECT_EQ(m.s->stop, SIM_ILLEGAL);
  // 2 MOV, 65536 + 256 DJNZ (2 states, 3 more when taken), the A5 pair.
  uint32_t expected = 1 + 1 + (65536 * 2 + 65280 * 3) + (256 * 2 + 255 * 3) + 2;
  EXPECT_EQ(g_callbacks, int(expected / 0x1000) + 1);
  EXPECT_EQ(m.s->states, expected);
}

TEST(SimRun, StepExecutesOneInstructionAndKeepsTheLimit) {
  simtest::Machine m;
  m.load({0x00, 0x04, 0x04});
  m.s->limit = 12345;
  m.step();
  m.step();
  EXPECT_EQ(m.s->pc, 0xFF0002u);
  EXPECT_EQ(m.s->limit, 12345u);
  EXPECT_EQ(m.s->states, 2u);
}

TEST(SimRun, PendingResetKeepsThePc) {
  simtest::Machine m;
  m.load({0x00, 0x00, 0x04});
  m.s->pc = 0xFF0002;
  m.s->reset_pending = 1;
  m.set_sfr(0xE0, 5);
  m.step();
  EXPECT_EQ(m.s->reset_pending, 0);
  EXPECT_EQ(m.s->pc, 0xFF0003u);
  EXPECT_EQ(m.sfr(0xE0), 1);  // reset cleared ACC, then INC A
}

}  // namespace
