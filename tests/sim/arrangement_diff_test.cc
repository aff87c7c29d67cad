// One program, two arrangements: seeded random straight-line programs of
// 8051 and 80C251 instructions run once in binary mode and once, re-encoded,
// in source mode. Registers, memory and flags must come out identical, and
// the state counts must differ exactly as the prefix moves predict: each
// run's other-arrangement counter equals the other run's state counter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/sim/machine.h"

using simtest::Machine;

namespace {

using Bytes = std::vector<uint8_t>;

struct Rng {  // splitmix64
  uint64_t x;
  uint32_t next() {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
  }
  uint8_t byte() { return uint8_t(next()); }
  int below(int n) { return int(next() % uint32_t(n)); }
  template <typename T>
  T pick(std::initializer_list<T> v) {
    return v.begin()[below(int(v.size()))];
  }
};

// Length of each base-page instruction, and where its relative offset is.
int base_length(int op) {
  int row = op >> 4, col = op & 0xF;
  if (col >= 8) return (row == 7 || row == 8 || row == 0xA || row == 0xD) ? 2 : row == 0xB ? 3 : 1;
  if (col >= 6) return (row == 7 || row == 8 || row == 0xA) ? 2 : row == 0xB ? 3 : 1;
  static const uint8_t kCols0to5[16][6] = {
      {1, 2, 3, 1, 1, 2}, {3, 2, 3, 1, 1, 2}, {3, 2, 1, 1, 2, 2}, {3, 2, 1, 1, 2, 2},
      {2, 2, 2, 3, 2, 2}, {2, 2, 2, 3, 2, 2}, {2, 2, 2, 3, 2, 2}, {2, 2, 2, 1, 2, 3},
      {2, 2, 2, 1, 1, 3}, {3, 2, 2, 1, 2, 2}, {2, 2, 2, 1, 1, 1}, {2, 2, 2, 1, 3, 3},
      {2, 2, 2, 1, 1, 2}, {2, 2, 2, 1, 1, 3}, {1, 2, 1, 1, 1, 2}, {1, 2, 1, 1, 1, 2}};
  return kCols0to5[row][col];
}
int rel_position(int op) {
  if (op == 0x10 || op == 0x20 || op == 0x30 || op == 0xD5 || (op >= 0xB4 && op <= 0xBF)) return 2;
  if (op == 0x40 || op == 0x50 || op == 0x60 || op == 0x70 || op == 0x80 ||
      (op >= 0xD8 && op <= 0xDF))
    return 1;
  return 0;
}

class Generator {
 public:
  explicit Generator(uint64_t seed) : r_{seed} {}

  // One instruction (or two, when a dword pointer is set up first), in the
  // binary-mode encoding.
  void instruction(std::vector<Bytes>& out) {
    if (r_.below(3) == 0) base(out);
    else extended(out);
  }

 private:
  void base(std::vector<Bytes>& out) {
    int op;
    do op = r_.byte();
    while ((op & 0x0F) == 0x01 || op == 0x02 || op == 0x12 || op == 0x22 || op == 0x32 ||
           op == 0x73 || op == 0x83 || op == 0x93 || op == 0xA5);
    Bytes b{uint8_t(op)};
    for (int i = 1; i < base_length(op); ++i) b.push_back(r_.byte());
    if (int p = rel_position(op)) b[size_t(p)] = 0;
    out.push_back(b);
  }

  // Points DRk into region 00 or 01 so that @DRk reaches mapped memory.
  void dword_pointer(std::vector<Bytes>& out, int nibble) {
    out.push_back({0xA5, 0x7E, uint8_t(nibble << 4 | 0x0C), uint8_t(r_.below(2)), r_.byte()});
  }
  uint8_t regs(int l) { return uint8_t(r_.below(16) << 4 | l); }

  void extended(std::vector<Bytes>& out) {
    int h = r_.below(16);
    switch (r_.below(12)) {
      case 0:  // conditional jumps to the next instruction
        out.push_back({0xA5, uint8_t(r_.below(8) << 4 | 0x08), 0x00});
        break;
      case 1: {  // displacement moves
        int row = r_.below(8), l = r_.below(16);
        if (row >= 4) dword_pointer(out, l);
        out.push_back({0xA5, uint8_t(row << 4 | 0x09), uint8_t(h << 4 | l), r_.byte(), r_.byte()});
        break;
      }
      case 2:
        out.push_back({0xA5, r_.pick<uint8_t>({0x0A, 0x1A}), r_.byte()});
        break;
      case 3: {
        int l = r_.pick({0, 1, 2, 4, 5, 6, 12, 13, 14, 8, 10});
        uint8_t op = r_.pick<uint8_t>({0x0B, 0x1B});
        if (l == 10) dword_pointer(out, h);
        if (l == 8 || l == 10) out.push_back({0xA5, op, uint8_t(h << 4 | l), r_.byte()});
        else out.push_back({0xA5, op, uint8_t(h << 4 | l)});
        break;
      }
      case 4:
        out.push_back({0xA5, r_.pick<uint8_t>({0x0E, 0x1E, 0x3E}), regs(r_.pick({0, 4}))});
        break;
      case 5:
        out.push_back({0xA5,
                       r_.pick<uint8_t>({0x2C, 0x2D, 0x2F, 0x4C, 0x4D, 0x5C, 0x5D, 0x6C, 0x6D, 0x7C,
                                         0x7D, 0x7F, 0x9C, 0x9D, 0x9F, 0xBC, 0xBD, 0xBF, 0x8C, 0x8D,
                                         0xAC, 0xAD}),
                       r_.byte()});
        break;
      case 6:
      case 7: {  // extended-mode arithmetic, logic and moves
        uint8_t op = r_.pick<uint8_t>({0x2E, 0x9E, 0xBE, 0x4E, 0x5E, 0x6E, 0x7E});
        bool arith = op == 0x2E || op == 0x9E, cmp = op == 0xBE, mov = op == 0x7E;
        int l;
        do l = r_.pick({0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 15});
        while ((l == 8 && !(cmp || mov)) || (l == 12 && !(arith || cmp || mov)) ||
               ((l == 13 || l == 15) && !mov));
        operands(out, op, h, l);
        break;
      }
      case 8: {
        int l = r_.pick({1, 3, 5, 7, 8, 9, 11, 13, 15});
        operands(out, 0x7A, h, l);
        break;
      }
      case 9: {
        int l = r_.pick({2, 6, 8, 9, 11});
        Bytes b{0xA5, 0xCA, uint8_t(h << 4 | l)};
        for (int i = 0; i < (l == 2 ? 1 : l == 6 ? 2 : 0); ++i) b.push_back(r_.byte());
        out.push_back(b);
        break;
      }
      case 10:
        out.push_back({0xA5, 0xDA, regs(r_.pick({8, 9, 11}))});
        break;
      default: {
        int sub = r_.pick({1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15});
        Bytes b{0xA5, 0xA9, uint8_t(sub << 4 | r_.below(8)), r_.byte()};
        if (sub <= 3) b.push_back(0);
        out.push_back(b);
        break;
      }
    }
  }

  void operands(std::vector<Bytes>& out, uint8_t op, int h, int l) {
    if (l == 11) dword_pointer(out, h);
    Bytes b{0xA5, op, uint8_t(h << 4 | l)};
    static const int kExtra[16] = {1, 1, 0, 2, 2, 1, 0, 2, 2, 1, 0, 1, 2, 1, 0, 2};
    for (int i = 0; i < kExtra[l]; ++i) b.push_back(r_.byte());
    out.push_back(b);
  }

  Rng r_;
};

struct Outcome {
  std::vector<uint8_t> regs, data, xdata, sfr;
  uint16_t stop;
  uint32_t states, other;
};

Outcome run(const std::vector<Bytes>& code, bool source, uint64_t seed, int& moved) {
  moved = 0;
  Bytes image = simtest::flat(source ? simtest::to_source(code, moved) : code);
  Machine m(1, source ? 0xFF : simtest::kConfigBinary);
  m.load(image, 0xFF0100);
  m.s->pc = 0xFF0100;
  Rng fill{seed};
  for (int r = 0; r < 64; ++r) sim_core_set_reg(r, fill.byte());
  std::vector<uint8_t> bytes(0x10000);
  for (auto& b : bytes) b = fill.byte();
  m.poke(0x0000, bytes);
  m.poke(0x10000, bytes);
  for (int d = 0x80; d < 0x100; ++d)
    if (d != 0xD0 && d != 0xD1 && d != 0x81) m.set_sfr(uint8_t(d), fill.byte());
  m.run_to(0xFF0100 + uint32_t(image.size()), 1000000);
  Outcome o;
  for (int r = 0; r < 64; ++r) o.regs.push_back(sim_core_reg(r));
  o.data.resize(0x10000);
  sim_read_bytes(m.s, 0, o.data.data(), 0x10000);
  o.xdata.resize(0x10000);
  sim_read_bytes(m.s, 0x10000, o.xdata.data(), 0x10000);
  for (int d = 0x80; d < 0x100; ++d) o.sfr.push_back(m.sfr(uint8_t(d)));
  o.stop = m.s->stop;
  o.states = m.s->states;
  o.other = m.s->other_states;
  return o;
}

TEST(ArrangementDiff, BinaryAndSourceModeAgree) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Generator g(seed);
    std::vector<Bytes> code;
    for (int i = 0; i < 200; ++i) g.instruction(code);
    int moved_binary, moved_source;
    Outcome b = run(code, false, seed, moved_binary);
    Outcome s = run(code, true, seed, moved_source);
    ASSERT_EQ(b.stop, SIM_STOPPED);  // reached the end: every instruction is a valid one
    EXPECT_EQ(s.stop, SIM_STOPPED);
    EXPECT_EQ(b.regs, s.regs);
    EXPECT_EQ(b.data == s.data, true);
    EXPECT_EQ(b.xdata == s.xdata, true);
    EXPECT_EQ(b.sfr, s.sfr);
    EXPECT_EQ(int64_t(s.states) - int64_t(b.states), moved_source);
    EXPECT_EQ(b.other, s.states);
    EXPECT_EQ(s.other, b.states);
  }
}

}  // namespace
