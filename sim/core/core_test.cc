// Reset from the configuration bytes, the run loop's stops, limits and
// trace, the table arrangements and the special registers.
#include "sim/core/core.h"

#include <gtest/gtest.h>

#include "tests/sim/machine.h"

using simtest::Machine;

namespace {

constexpr uint8_t kSource = 0xFF;   // configuration byte 0: source mode, P2 paging
constexpr uint8_t kNoPage = 0xFC;   // binary mode, P2 paging off
constexpr uint8_t kFrame4 = 0xFF;   // configuration byte 1: 4-byte interrupt frames

TEST(CoreReset, RegistersAndConfiguration) {
  Machine m(1);
  m.set_sfr(0xE0, 0x00);
  EXPECT_EQ(m.sfr(0xD0), 0x00);
  EXPECT_EQ(m.sfr(0x81), 0x07);
  EXPECT_EQ(m.sfr(0xA0), 0xFF);
  EXPECT_EQ(m.s->pc, 0xFF0000u);
  EXPECT_EQ(m.s->binary, 1);
  EXPECT_EQ(m.s->p2_off, 0);
  EXPECT_EQ(m.s->int_frame, 0);
  EXPECT_EQ(sim_core_reg(57), 0x01);  // DPX
  m.set_sfr(0xE0, 0x07);              // three bits set: odd parity
  EXPECT_EQ(m.sfr(0xD0), 0x01);

  Machine src(1, kSource, kFrame4);
  EXPECT_EQ(src.s->binary, 0);
  EXPECT_EQ(src.s->int_frame, 1);
  Machine nopage(1, kNoPage);
  EXPECT_EQ(nopage.s->p2_off, 1);
  EXPECT_EQ(nopage.sfr(0xA0), 0x00);
  // MCS51 mode ignores the configuration: binary, paging, short frames.
  Machine mcs51(0, kSource, kFrame4);
  EXPECT_EQ(mcs51.s->binary, 1);
  EXPECT_EQ(mcs51.s->p2_off, 0);
  EXPECT_EQ(mcs51.s->int_frame, 0);
}

TEST(CoreRun, StateLimitZeroRunsOneInstruction) {
  Machine m;
  m.load({0x00, 0x00, 0x00});  // NOP NOP NOP
  m.s->limit = 0;
  m.run();
  EXPECT_EQ(m.s->stop, SIM_RUNNING);
  EXPECT_EQ(m.s->pc, 0xFF0001u);
  EXPECT_EQ(m.s->states, 1u);
  m.s->limit = 0xFFFFFFFF;
  m.s->states = 0xFFFFFFF0;  // all ones never stops by count
  m.poke(0xFF0003, {0xA5, 0xA5});
  m.run();
  EXPECT_EQ(m.s->stop, SIM_ILLEGAL);
}

TEST(CoreRun, CodeMarkStopsBeforeTheInstruction) {
  Machine m(1, simtest::kConfigBinary, simtest::kConfig1, 8);
  m.load({0x04, 0x04, 0x04});  // INC A x3
  m.set_sfr(0xE0, 0);
  m.mark_stop(0xFF0001);
  m.run();
  EXPECT_EQ(m.s->stop, SIM_STOPPED);
  EXPECT_EQ(m.s->pc, 0xFF0001u);
  EXPECT_EQ(m.sfr(0xE0), 1);
  EXPECT_EQ(m.s->trace_pos - m.s->trace_begin, 1);  // no entry for the stopped fetch
  EXPECT_EQ(m.trace[0], 0xFF0000u);
}

TEST(CoreRun, TraceWraps) {
  Machine m(1, simtest::kConfigBinary, simtest::kConfig1, 4);
  m.load({0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  m.run_to(0xFF0006);
  EXPECT_EQ(m.s->trace_wraps, 1u);
  EXPECT_EQ(m.s->trace_pos - m.s->trace_begin, 2);
  EXPECT_EQ(m.trace, (std::vector<uint32_t>{0xFF0004, 0xFF0005, 0xFF0002, 0xFF0003}));
}

TEST(CoreRun, IllegalAndInvalidStops) {
  Machine m;
  m.load({0xA5, 0xA5, 0x00});
  m.run();
  EXPECT_EQ(m.s->stop, SIM_ILLEGAL);
  EXPECT_EQ(m.s->pc, 0xFF0002u);

  Machine mcs51(0);
  for (int op = 0; op < 256; ++op) {
    mcs51.load({0xA5, uint8_t(op)});
    uint32_t before = mcs51.s->states;
    mcs51.run();
    ASSERT_EQ(mcs51.s->stop, SIM_ILLEGAL) << op;
    ASSERT_EQ(mcs51.s->states - before, 2u) << op;
  }

  Machine fetch;
  fetch.load({0xA5, 0x8A, 0x02, 0x10, 0x00});  // EJMP 0x021000: nothing there
  fetch.run();
  EXPECT_EQ(fetch.s->stop, SIM_INVALID);
  EXPECT_EQ(fetch.s->fault_kind, SIM_ACCESS_FETCH);
  EXPECT_EQ(fetch.s->fault_addr, 0x021000u);
  EXPECT_EQ(fetch.s->pc, 0x021000u);

  Machine read;
  read.load({0xA5, 0x7E, 0x1B, 0x00});  // MOV R0,@DR4
  for (int r = 4; r < 8; ++r) sim_core_set_reg(r, r == 5 ? 0x03 : 0x00);  // DR4 = 0x030000
  read.run();
  EXPECT_EQ(read.s->stop, SIM_INVALID);
  EXPECT_EQ(read.s->fault_kind, SIM_ACCESS_READ);
  EXPECT_EQ(read.s->fault_addr, 0x030000u);
  EXPECT_EQ(sim_core_reg(0), 0xFF);
  EXPECT_EQ(read.s->pc, 0xFF0004u);  // the instruction completed
}

TEST(CoreRun, CodeWrapsAndCrossesPages) {
  Machine m;
  m.poke(0xFFFFFF, {0x04});  // INC A at the very top
  m.poke(0xFF07FF, {0x04});  // and at the end of a page
  m.load({0x02, 0xFF, 0xFF});  // LJMP 0xFFFF
  m.set_sfr(0xE0, 0);
  m.s->limit = m.s->states + 5;  // LJMP (5 states), then INC A passes the limit
  m.run();
  EXPECT_EQ(m.sfr(0xE0), 1);
  EXPECT_EQ(m.s->pc, 0xFF0000u);

  m.s->limit = 0xFFFFFFFF;
  m.load({0x02, 0x07, 0xFF});  // LJMP 0x07FF: INC A, then on into the next page
  m.poke(0xFF0800, {0x00});
  m.run_to(0xFF0801);
  EXPECT_EQ(m.sfr(0xE0), 1);  // reset cleared ACC
}

TEST(CoreTables, SourceModeAndBackToMcs51) {
  // 0x28 is ADD A,R0 in binary mode and ADD R(H),R(L) in source mode.
  std::vector<uint8_t> binary_add = {0x28, 0xA5, 0x2C, 0x01};
  Machine m(1);
  m.load(binary_add);
  sim_core_set_reg(0, 3);
  sim_core_set_reg(1, 4);
  m.set_sfr(0xE0, 10);
  m.run_to(0xFF0004);
  EXPECT_EQ(m.sfr(0xE0), 13);
  EXPECT_EQ(sim_core_reg(0), 7);
  EXPECT_EQ(m.s->states, 1u + 2u);

  Machine src(1, kSource);
  src.load({0xA5, 0x28, 0x2C, 0x01});
  sim_core_set_reg(0, 3);
  sim_core_set_reg(1, 4);
  src.set_sfr(0xE0, 10);
  src.run_to(0xFF0004);
  EXPECT_EQ(src.sfr(0xE0), 13);
  EXPECT_EQ(sim_core_reg(0), 7);
  EXPECT_EQ(src.s->states, 2u + 1u);

  // From source mode into MCS51: the 8051 map again, with 8051 timing.
  sim_set_cpu_mode(src.s, 0);
  src.load({0x28, 0x2C});
  src.set_sfr(0xE0, 1);
  sim_core_set_reg(0, 1);
  sim_core_set_reg(4, 1);
  uint32_t before = src.s->states;
  src.run_to(0xFF0002);
  EXPECT_EQ(src.sfr(0xE0), 3);  // ADD A,R0 then ADD A,R4
  EXPECT_EQ(src.s->states - before, 12u);
  EXPECT_EQ(src.s->binary, 1);
}

// A byte with an I/O handler that counts the accesses of one instruction.
int g_reads = 0, g_writes = 0;
uint8_t g_port = 0xFF;
uint8_t port_read(sim_state*, uint32_t) {
  ++g_reads;
  return g_port;
}
void port_write(sim_state*, uint32_t, uint8_t v) {
  ++g_writes;
  g_port = v;
}

TEST(CoreAccess, EachInstructionReadsAndWritesItsByteOnce) {
  struct Case {
    const char* name;
    std::vector<uint8_t> code;
    int reads, writes;
  };
  const Case cases[] = {
      {"inc dir", {0x05, 0x90}, 1, 1},        {"dec dir", {0x15, 0x90}, 1, 1},
      {"orl dir,a", {0x42, 0x90}, 1, 1},      {"anl dir,#", {0x53, 0x90, 0x0F}, 1, 1},
      {"xch a,dir", {0xC5, 0x90}, 1, 1},      {"djnz dir", {0xD5, 0x90, 0x00}, 1, 1},
      {"mov dir,dir", {0x85, 0x90, 0x90}, 1, 1}, {"push dir", {0xC0, 0x90}, 1, 0},
      {"pop dir", {0xD0, 0x90}, 0, 1},        {"cpl bit", {0xB2, 0x90}, 1, 1},
      {"clr bit", {0xC2, 0x91}, 1, 1},        {"setb bit", {0xD2, 0x92}, 1, 1},
      {"mov bit,c", {0x92, 0x93}, 1, 1},      {"jbc", {0x10, 0x94, 0x00}, 1, 1},
      {"jb", {0x20, 0x94, 0x00}, 1, 0},       {"mov c,bit", {0xA2, 0x90}, 1, 0},
      {"extended cpl bit", {0xA5, 0xA9, 0xB0, 0x90}, 1, 1},
      {"extended jbc", {0xA5, 0xA9, 0x14, 0x90, 0x00}, 1, 1},
      {"extended mov bit,c", {0xA5, 0xA9, 0x90, 0x90}, 1, 1},
  };
  Machine m;
  ASSERT_EQ(sim_add_io_handler(m.s, 0x400090, port_read, port_write), 0);
  for (const Case& c : cases) {
    m.load(c.code);
    g_port = 0xFF;
    g_reads = g_writes = 0;
    m.step();
    EXPECT_EQ(m.s->stop, SIM_RUNNING) << c.name;
    EXPECT_EQ(g_reads, c.reads) << c.name;
    EXPECT_EQ(g_writes, c.writes) << c.name;
  }
}

// Hooks that count the marked accesses and then perform them.
int g_read_hits = 0, g_write_hits = 0;
uint8_t count_read(uint32_t addr, unsigned marks) {
  ++g_read_hits;
  return simtest::read_through(addr, marks);
}
void count_write(uint32_t addr, unsigned marks, uint8_t v) {
  ++g_write_hits;
  simtest::write_through(addr, marks, v);
}

TEST(CoreAccess, MarkedSfrAndBankBytesReachTheHooks) {
  struct Case {
    const char* name;
    std::vector<uint8_t> code;
    int reads, writes;
  };
  // ACC is a register-file byte, 0xBD a plain store byte, data 0x00 R0 of
  // the current bank and 0x08 R0 of bank 1 (SP is 7: PUSH writes there).
  const Case cases[] = {
      {"mov acc,#", {0x75, 0xE0, 0x05}, 0, 1}, {"mov a,0xbd", {0xE5, 0xBD}, 1, 0},
      {"setb acc.0", {0xD2, 0xE0}, 1, 1},      {"mov 0xbd,a", {0xF5, 0xBD}, 0, 1},
      {"jb acc.1", {0x20, 0xE1, 0x00}, 1, 0}, {"mov 0x00,#", {0x75, 0x00, 0x01}, 0, 1},
      {"mov a,0x08", {0xE5, 0x08}, 1, 0},     {"push 0x00", {0xC0, 0x00}, 1, 1},
      {"inc r0", {0x08}, 0, 0},                {"extended setb", {0xA5, 0xA9, 0xD0, 0xBD}, 1, 1},
  };
  Machine m;
  m.s->read_hit = count_read;
  m.s->write_hit = count_write;
  for (const Case& c : cases) {
    m.load(c.code);
    m.set_sfr(0xBD, 0x42);
    sim_set_marks(m.s, 0x4000E0, 0x4000E0, 0xFF, SIM_MARK_READ | SIM_MARK_WRITE);
    sim_set_marks(m.s, 0x4000BD, 0x4000BD, 0xFF, SIM_MARK_READ | SIM_MARK_WRITE);
    sim_set_marks(m.s, 0x000000, 0x000000, 0xFF, SIM_MARK_READ | SIM_MARK_WRITE);
    sim_set_marks(m.s, 0x000008, 0x000008, 0xFF, SIM_MARK_READ | SIM_MARK_WRITE);
    g_read_hits = g_write_hits = 0;
    m.step();
    EXPECT_EQ(m.s->stop, SIM_RUNNING) << c.name;
    EXPECT_EQ(g_read_hits, c.reads) << c.name;
    EXPECT_EQ(g_write_hits, c.writes) << c.name;
  }
  EXPECT_EQ(m.sfr(0xBD), 0x43);  // the last case set bit 0 through the hook
}

TEST(CoreSfr, BanksPswAndStore) {
  Machine m;
  sim_core_set_reg(0, 0x11);
  m.set_sfr(0xD0, 0x08);  // bank 1
  EXPECT_EQ(m.peek(0x00), 0x11);  // bank 0 kept in the store
  sim_core_set_reg(0, 0x22);
  EXPECT_EQ(m.peek(0x08), 0x22);
  m.poke(0x10, {0x33});  // bank 2 while bank 1 is active
  m.set_sfr(0xD0, 0x10);
  EXPECT_EQ(sim_core_reg(0), 0x33);
  EXPECT_EQ(m.peek(0x08), 0x22);
  m.set_sfr(0xD0, 0x00);
  EXPECT_EQ(sim_core_reg(0), 0x11);

  m.set_sfr(0xE0, 0x00);
  m.set_sfr(0xD1, 0x20);  // PSW1: N set, OV clear
  EXPECT_EQ(m.sfr(0xD1) & 0x24, 0x20);
  EXPECT_EQ(m.sfr(0xD0) & 0x04, 0x00);
  m.set_sfr(0xD0, 0xE6);  // CY AC F0 OV UD; N kept
  EXPECT_EQ(m.sfr(0xD0), 0xE6);
  EXPECT_EQ(m.sfr(0xD1), 0xE4);  // N kept from PSW1, Z still clear

  m.set_sfr(0xBD, 0x5A);
  EXPECT_EQ(m.sfr(0xBD), 0x5A);
  m.set_sfr(0x82, 0x34);
  m.set_sfr(0x83, 0x12);
  EXPECT_EQ(sim_core_reg(58), 0x12);
  EXPECT_EQ(sim_core_reg(59), 0x34);
  EXPECT_EQ(m.peek(0x40003A), 0x12);
}

}  // namespace
