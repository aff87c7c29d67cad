// The breakpoint table over a recording execution environment: counts,
// temporaries and one-shots, the user limit, the scope watch of local data
// breakpoints with user breakpoints behind it, and command lists that
// outlive the records they came from.
#include <gtest/gtest.h>

#include <string>

#include "kernel/error.h"
#include "kernel/settings.h"
#include "program/breakpoints.h"
#include "program/process.h"
#include "program/program_testing.h"
#include "sim/ee.h"
#include "sim/ee_state.h"
#include "sim/ee_testing.h"
#include "sim/regs.h"

namespace {

std::string ee_log;
int next_hw = 0;

const BreakTarget kRecording{
    [](uint32_t addr) {
      ee_log += "set " + std::to_string(addr) + " ";
      return 1;
    },
    [](uint32_t addr) { ee_log += "clear " + std::to_string(addr) + " "; },
    [](uint32_t first, uint32_t length, int access) {
      ee_log += "data " + std::to_string(first) + ":" + std::to_string(length) + ":" + std::to_string(access) + " ";
      return ++next_hw;
    },
    [](int number) { ee_log += "undata " + std::to_string(number) + " "; },
};

// A stack of two frames: the caller's return address is 500.
bool TwoFrames(long level, uint32_t* code_addr) {
  if (level > 1) return false;
  *code_addr = level == 0 ? CurProcess()->cur_addr : 500;
  return true;
}

class BreakTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitProgramModelForTests();
    SetBreakTarget(&kRecording);
    SetFrameWalk(TwoFrames);
    CurProcess()->breaks.max = 4;
    CurProcess()->cur_addr = 100;
    ee_log.clear();
    next_hw = 0;
  }
  void TearDown() override {
    ResetBreaksForLoad();
    SetBreakTarget(nullptr);
    SetFrameWalk(nullptr);
  }
  static long Index(uint32_t addr) { return BreakIndex(CodeBreakFAddr(addr)); }
};

TEST_F(BreakTableTest, CountsTemporariesAndOneShots) {
  BreakRecord* counted = SetCodeBreak(10, 1, "", kBreakAddr, false);
  SetBreakCount(counted, 3, 3);
  SetCodeBreak(20, -1, "\"temp\"", kBreakAddr, false);
  SetCodeBreak(30, 0, "", kBreakAddr, true);
  EXPECT_EQ(ee_log, "set 10 set 20 set 30 ");
  // Two passes, then the third hit triggers and reloads the count.
  EXPECT_EQ(ProcessBreakHit(10), PendingCountRecord());
  EXPECT_EQ(ProcessBreakHit(10), PendingCountRecord());
  // Any code stop took the one-shot record with it.
  EXPECT_EQ(Index(30), -1);
  EXPECT_EQ(ProcessBreakHit(10), counted);
  EXPECT_EQ(counted->count, 3);
  EXPECT_EQ(CurrentBreakHit(), counted);
  // The temporary one triggers once; its copy runs its list.
  const BreakRecord* temp = ProcessBreakHit(20);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(Index(20), -1);
  EXPECT_STREQ(temp->commands, "\"temp\"");
  EXPECT_EQ(temp->kind, kBreakAddr);
  // A one-shot goes at a stop that no code breakpoint caused, too.
  SetCodeBreak(40, 0, "", kBreakAddr, true);
  DropOneShotBreaks();
  EXPECT_EQ(Index(40), -1);
  // A reset count of 0 makes a one-shot of the record: it goes, its copy
  // is the hit.
  SetBreakCount(counted, 1, 0);
  const BreakRecord* last = ProcessBreakHit(10);
  EXPECT_NE(last, nullptr);
  EXPECT_NE(last, counted);
  EXPECT_EQ(BreakCount(), 0);
}

TEST_F(BreakTableTest, SameAddressReturnsOrReplaces) {
  BreakRecord* first = SetCodeBreak(10, 1, "", kBreakAddr, false);
  EXPECT_EQ(SetCodeBreak(10, -1, "", kBreakAddr, false), first);
  EXPECT_EQ(SetCodeBreak(10, 0, "", kBreakAddr, true), first);
  BreakRecord* line = SetCodeBreak(10, 1, "x", kBreakLine, false);
  EXPECT_EQ(BreakCount(), 1);
  EXPECT_EQ(line->kind, kBreakLine);
  EXPECT_EQ(ee_log, "set 10 clear 10 set 10 ");
  EXPECT_THROW(SetCodeBreak(0xFFFFFFFF, 1, "", kBreakAddr, false), UserError);
}

TEST_F(BreakTableTest, TheLimitCountsUserRecordsAndARefusalSetsNothing) {
  for (uint32_t a = 1; a <= 4; ++a) SetCodeBreak(a, 1, "", kBreakAddr, false);
  ee_log.clear();
  EXPECT_THROW(SetCodeBreak(5, 1, "", kBreakAddr, false), UserError);
  EXPECT_THROW(SetDataBreakAt(0x30, 0, 1, false, "", "data:0x30"), UserError);
  EXPECT_EQ(ee_log, "");
  // The debugger's own records still fit.
  EXPECT_NE(SetCodeBreak(6, 0, "", kBreakAddr, true), nullptr);
  EXPECT_NE(SetCodeBreak(7, 1, "", kBreakSio, true), nullptr);
  EXPECT_NE(SetProcBreak(kBreakScope, true, 1, "", -1), nullptr);
  EXPECT_EQ(BreakCount(), 7);
  // An internal record is kept from the user: d refuses it, D leaves it.
  testing::internal::CaptureStdout();
  EXPECT_THROW(DeleteBreak(CodeBreakFAddr(7), false), UserError);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Breakpoint is (or at the address of) an PVN internal breakpoint.\n"), std::string::npos);
  EXPECT_NE(out.find("It can not be deleted."), std::string::npos);
  testing::internal::CaptureStdout();
  DeleteAllBreaks();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(BreakCount(), 3);
}

// The scope watch stands before a user breakpoint; when it triggers, the
// local data breakpoints go, the watch goes with them, and the user's
// breakpoint stays.
TEST_F(BreakTableTest, ScopeWatchTakesTheLocalsAndNothingElse) {
  SetDataBreakAt(0x40, 0, 1, true, "", "i");
  SetDataBreakAt(0x42, 1, 2, true, "", "j");
  ASSERT_EQ(BreakCount(), 3);  // the watch, set with the first local, and the two
  EXPECT_EQ(BreakFIndex(0)->kind, kBreakScope);
  EXPECT_TRUE(BreakFIndex(0)->internal());
  EXPECT_EQ(BreakFIndex(0)->addr, 500u);
  EXPECT_EQ(ee_log, "data 64:0:1 set 500 data 66:1:2 ");
  BreakRecord* user = SetCodeBreak(600, 1, "", kBreakAddr, false);
  SetDataBreakAt(0x50, 0, 0, false, "", "g");
  const BreakRecord* hit = ProcessBreakHit(500);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->kind, kBreakScope);
  EXPECT_STREQ(hit->commands, "\"Warning: breakpoint for local variable(s) went out of scope\n\";C");
  ASSERT_EQ(BreakCount(), 2);
  EXPECT_EQ(BreakFIndex(0), user);
  EXPECT_EQ(BreakFIndex(1)->kind, kBreakData);
  // Deleting the last local breakpoint takes its watch too.
  SetDataBreakAt(0x44, 0, 1, true, "", "k");
  EXPECT_EQ(BreakCount(), 4);
  DeleteBreak(BreakFIndex(3), false);
  EXPECT_EQ(BreakCount(), 2);
  EXPECT_EQ(CodeBreakFAddr(500), nullptr);
}

TEST_F(BreakTableTest, AListOutlivesTheRecordsItChanges) {
  SetCodeBreak(10, -1, "10 bI {\"inner\"};\"after\"", kBreakAddr, false);
  const char* list = ProcessBreakHit(10)->commands;
  // What the list does while the lexer reads it: records at the same
  // address come and go, the table grows and shrinks.
  for (int round = 0; round < 3; ++round) {
    SetCodeBreak(10, -1, "\"inner\"", kBreakAddr, false);
    for (uint32_t a = 11; a < 14; ++a) SetCodeBreak(a, 1, std::string(40, 'x'), kBreakAddr, false);
    DeleteBreak(CodeBreakFAddr(10), false);
    DeleteBreak(CodeBreakFAddr(12), false);
    DeleteBreaksOfKind(kBreakAddr, false);
  }
  EXPECT_STREQ(list, "10 bI {\"inner\"};\"after\"");
  // A data breakpoint's list is a copy too.
  SetDataBreakAt(0x30, 0, 1, false, "d", "data:0x30");
  const EeBreakHit* owner = BreakFHwId(next_hw);
  ASSERT_NE(owner, nullptr);
  const char* data_list = owner->commands;
  DeleteBreak(BreakFIndex(0), false);
  EXPECT_EQ(CurrentBreakHit(), nullptr);
  EXPECT_STREQ(data_list, "d");
}

// The table on the simulator, through the stop handling: a run to an
// address whose run ends elsewhere leaves neither its record nor its mark.
TEST(BreakStops, ARunToAnAddressEndsWithTheRunWhereverItStops) {
  InitTargetForTests();
  DefineRes("init_breakpt_max", "16");
  ee_exit();
  ee_init();
  // MOV A,0x40; NOP; NOP; SJMP $
  const uint8_t code[] = {0xE5, 0x40, 0x00, 0x00, 0x80, 0xFE};
  ee_write_block(0xFF0000, code, sizeof code);
  ee_load_context();
  SetDataBreakAt(0x40, 0, 0, false, "", "data:0x40");
  ee_run(2, 0, 0xFF0003, 0);
  std::string out = Output([] { ee_handle_stop(0, 0); });
  EXPECT_EQ(out.substr(0, out.find('\n')), "Read data breakpoint referenced address 040h: data:0x40");
  EXPECT_EQ(CodeBreakFAddr(0xFF0003), nullptr);
  EXPECT_EQ(sim_test_marks(vEe.sim, 0xFF0003), 0u);
  // The next run goes past the address.
  DeleteDataBreaks();
  RegWrite(kRegLimit, 40);
  ee_run(16, 0, 0xFFFFFFFF, 0);
  out = Output([] { ee_handle_stop(0, 0); });
  EXPECT_EQ(out.rfind("Program stopped: ", 0), 0u) << out;
  EXPECT_EQ(RegRead(kRegPc), 0xFF0004u);
  EXPECT_EQ(BreakCount(), 0);
  ee_exit();
}

}  // namespace
