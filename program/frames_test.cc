// The frame cursor on a fake stack: the frame-size walk with an interrupt
// frame and the bottom frame, the frame-link model, locals relocated into
// their frames (blocks first), and the messages of the scope forms.
#include "program/frames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kernel/expr_names.h"
#include "kernel/host.h"
#include "program/symtab.h"
#include "sim/ee.h"
#include "sim/ee_testing.h"
#include "sim/regs.h"
#include "tests/ieee695/builder.h"

namespace {

using namespace ieee695;

// outer (0xFF0000, frame 0) called inner (0xFF0010, frame 2; parameter a
// at -2, local b at +1, register r, and a block 0xFF0012-0xFF0018 with its
// own b at +2); an interrupt at 0xFF0014 entered isr (0xFF0020, frame 3,
// an interrupt routine). flags: the frame flags of every procedure type
// (0x100 the frame-link model).
Program Stack(uint32_t flags) {
  Program p;
  p.processor = "251B";
  p.sections.push_back({"CODE", 0xFF0000, 0x40, {}});
  uint32_t fn = p.add_type({'x', "", T_INT, 0, false, {}, {T_INT}, flags});
  uint32_t isr_fn = p.add_type({'x', "", T_VOID, 0, false, {}, {}, flags | 0x80});
  Proc outer{"outer", false, fn, 0, 0xFF0000, 0xFF000F, {}, {}, {{1, 0xFF0000}, {2, 0xFF0002}}};
  Proc inner{"inner", false, fn, 2, 0xFF0010, 0xFF001F, {}, {}, {{10, 0xFF0010}, {11, 0xFF0014}}};
  inner.vars = {{Var::Auto, "a", T_INT, -2}, {Var::Auto, "b", T_UCHAR, 1}, {Var::Register, "r", T_UCHAR, 15}};
  inner.blocks = {{0xFF0012, 0xFF0018, {{Var::Auto, "b", T_UCHAR, 2}}, {}}};
  Proc isr{"isr", false, isr_fn, 3, 0xFF0020, 0xFF002F, {}, {}, {{20, 0xFF0020}}};
  p.modules.push_back({"stack", {{"stack.c", {}, {outer, inner, isr}}}, 1, 0xFF0000, 0x30});
  p.lc_labels = {{Var::Label, "__lc_bs", 0, flags & 0x100 ? 0x10200 : 0x20}};
  p.start = 0xFF0000;
  return p;
}

class FramesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitTargetForTests(); }
  void SetUp() override {
    ee_exit();
    ee_init();
  }
  static void TearDownTestSuite() { ee_exit(); }

  void Load(const Program& program) {
    std::string dir = testing::TempDir(), error;
    ASSERT_TRUE(write_file(program, dir + "stack.abs", &error)) << error;
    DirKeeper in(dir);
    Output([] { create_process("stack"); });
    ASSERT_TRUE(ProgramLoaded());
  }

  // The stop: pc and stack pointer as the stop handling reads them.
  static void StopAt(uint32_t pc, uint32_t sp) {
    ee_write_register(kRegPc, pc);
    ee_write_register(kRegSp, sp);
    ee_load_context();
  }
};

TEST_F(FramesTest, FrameSizeWalkThroughAnInterruptToTheBottom) {
  Load(Stack(0));
  // outer's call at 0xFF0002 returns to 0xFF0005 (high byte at 0x21);
  // inner keeps 2 bytes; the interrupt at 0xFF0014 pushed 0xFF0014 at
  // 0x24/0x25; isr keeps 3 bytes.
  ee_write_byte(0x20, 0x05);
  ee_write_byte(0x21, 0x00);
  ee_write_byte(0x24, 0x14);
  ee_write_byte(0x25, 0x00);
  StopAt(0xFF0022, 0x28);
  std::vector<StackFrame> f = StackFrames(20);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].code, 0xFF0022u);
  EXPECT_EQ(f[0].base, 0x25u);
  EXPECT_TRUE(f[0].interrupt);
  EXPECT_EQ(f[1].code, 0xFF0014u);
  EXPECT_EQ(f[1].base, 0x21u);
  EXPECT_FALSE(f[1].returns);  // the interrupted instruction itself
  EXPECT_FALSE(f[1].bottom);
  EXPECT_EQ(f[2].code, 0xFF0005u);
  EXPECT_TRUE(f[2].returns);
  EXPECT_TRUE(f[2].bottom);
  EXPECT_EQ(StackFrames(2).size(), 2u);

  // UnwindFrame itself: the interrupt frame gives 2, the bottom stack 0.
  uint32_t stack = 1, copy = 1, code = 0xFF0022;
  UnwindReset();
  EXPECT_EQ(UnwindFrame(&stack, &copy, &code), 2);
  EXPECT_EQ(stack, 0x23u);
  EXPECT_EQ(code, 0xFF0014u);
  EXPECT_EQ(UnwindFrame(&stack, &copy, &code), 0);
  EXPECT_EQ(stack, 0u);
  EXPECT_EQ(copy, 0x1Fu);
  EXPECT_EQ(code, 0xFF0005u);

  // Locals: the block's b at the interrupted address, the procedure's
  // elsewhere; a parameter below the return address; registers stay.
  Se se;
  ASSERT_TRUE(FrameLocal(f[1], "b", se));
  EXPECT_EQ(se.value, 0x23u);
  StackFrame at_entry = f[1];
  at_entry.code = 0xFF0011;
  ASSERT_TRUE(FrameLocal(at_entry, "b", se));
  EXPECT_EQ(se.value, 0x22u);
  ASSERT_TRUE(FrameLocal(f[1], "a", se));
  EXPECT_EQ(se.value, 0x1Fu);
  EXPECT_EQ(se.st(), stParam);
  ASSERT_TRUE(FrameLocal(f[1], "r", se));
  EXPECT_EQ(se.sc(), scRegister);
  EXPECT_EQ(se.value, 15u);
  EXPECT_FALSE(FrameLocal(f[0], "a", se));

  // The scope forms and the trace.
  EXPECT_EQ(Output([] { FrameAtLevel(3); }), "Value exceeds depth of stack.\n");
  EXPECT_EQ(Output([] { Se out; CurExprScope().LocalOfFrame(0, "a", out); }), "No such local: a\n");
  EXPECT_EQ(Output([] { Se out; CurExprScope().LocalOfProc("outer", "a", out); }), "No such local: a\n");
  ee_write_byte(0x1F, 0x01);  // a's high byte; its low byte is the return address's
  EXPECT_EQ(Output([] { StackTrace(false, 0, false); }),
            " 0 isr() at stack.c:20 (0ff0022h)  (interrupt)\n"
            " 1 inner(a = 261) at stack.c:11 (0ff0014h)\n"
            " 2 outer() at stack.c:2 (0ff0005h)\n");
}

TEST_F(FramesTest, StopAtTheStackBeginHasNoCaller) {
  Load(Stack(0));
  StopAt(0xFF0003, 0x1F);
  std::vector<StackFrame> f = StackFrames(20);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_TRUE(f[0].bottom);
  EXPECT_EQ(Output([] { FrameAtLevel(1); }), "Value exceeds depth of stack.\n");
}

TEST_F(FramesTest, FrameLinkModelFollowsTheLinksInExternalData) {
  Load(Stack(0x100));
  ASSERT_TRUE(vfFrameLinkModel);
  // Frame 0's link is the stack value - 2 (0x2E): the return address in
  // the word above it, the caller's link (xdat 0x100) in the word at it.
  StopAt(0xFF0014, 0x30);
  ee_write_word(0x30, 0x0005);
  ee_write_word(0x2E, 0x0100);
  ee_write_word(0x10102, 0x0003);
  ee_write_word(0x10100, 0x0200);
  std::vector<StackFrame> f = StackFrames(20);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[1].code, 0xFF0005u);
  EXPECT_EQ(f[1].base, 0x10100u);
  EXPECT_EQ(f[2].code, 0xFF0003u);
  EXPECT_TRUE(f[2].bottom);
  Se se;
  ASSERT_TRUE(FrameLocal(f[0], "b", se));
  EXPECT_EQ(se.value, 0x2Eu + 2);  // the block's b
}

TEST_F(FramesTest, WithoutTheStackLabelTheStopIsTheOnlyFrame) {
  Program p = Stack(0);
  p.lc_labels.clear();
  Load(p);
  CurProcess()->stack_begin = kNoAddr;
  StopAt(0xFF0014, 0x28);
  uint32_t stack = 1, copy = 1, code = 0xFF0014;
  UnwindReset();
  EXPECT_EQ(UnwindFrame(&stack, &copy, &code), 0);
  EXPECT_EQ(stack, 0u);
  EXPECT_EQ(code, 0xFF0014u);
  EXPECT_EQ(StackFrames(20).size(), 1u);
}

TEST_F(FramesTest, EntryAddressIsTheFirstLine) {
  Program p = Stack(0);
  p.modules[0].files[0].procs[1].lines = {{10, 0xFF0013}};
  p.modules[0].files[0].procs[2].lines.clear();
  Load(p);
  EXPECT_EQ(EntryAddrFAddr(0xFF0018), 0xFF0013u);
  EXPECT_EQ(EntryAddrFAddr(0xFF0024), 0xFF0024u);  // no lines
  EXPECT_EQ(EntryAddrFAddr(0xFF0038), 0xFF0038u);  // no procedure
  EXPECT_EQ(EntryAddrFIpd(IpdFAddr(0xFF0024)), kNoAddr);
}

}  // namespace
