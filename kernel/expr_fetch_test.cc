// Fetch and store over simulator memory: values by size in both byte
// orders, bit fields (also wider than the two bytes), bit variables, the
// refused assignments, and the data area of debugger-held strings.
#include "kernel/expr_fetch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/ee.h"
#include "sim/ee_testing.h"

namespace {

// Checks fetch and store by placing known bytes at one xdat address, running the function on a
// record that names it, and comparing the printed value or the bytes read back. The target and
// simulator are set up once for the suite, so memory contents carry over from one test to the
// next, while the byte order is put back after each. Errors are compared as text, which Output
// returns like any other printed result.
constexpr uint32_t kAddr = 0x10300;  // xdat:0x300

class FetchTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitTargetForTests();
    ee_init();
  }
  static void TearDownTestSuite() { ee_exit(); }
  // ValuesBySizeAndByteOrder leaves the flag true after its last pass; without this reset the
  // tests after it would run in the other byte order.
  void TearDown() override { vTargetLittleEndian = false; }

  static void Put(const std::vector<uint8_t>& bytes) {
    ee_write_block(kAddr, bytes.data(), long(bytes.size()));
  }
  static std::vector<uint8_t> Get(size_t n) {
    std::vector<uint8_t> bytes(n);
    ee_read_block(kAddr, bytes.data(), long(n));
    return bytes;
  }
};

TEST_F(FetchTest, ValuesBySizeAndByteOrder) {
  Put({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
  uint8_t out[8] = {};
  ReadTargetValue(out, kAddr, 2);
  uint16_t w;
  std::memcpy(&w, out, 2);
  EXPECT_EQ(w, 0x1122);
  ReadTargetValue(out, kAddr, 4);
  uint32_t l;
  std::memcpy(&l, out, 4);
  EXPECT_EQ(l, 0x11223344u);
  // The flag swaps the two longs, not the bytes inside them: 0x11223344 lies first in memory and
  // becomes the high half when false, the low half when true.
  struct {
    bool little;
    uint64_t value;
  } orders[] = {{false, 0x1122334455667788ull}, {true, 0x5566778811223344ull}};
  for (const auto& o : orders) {
    vTargetLittleEndian = o.little;
    uint64_t v = 0;
    ReadTargetValue(reinterpret_cast<uint8_t*>(&v), kAddr, 8);
    EXPECT_EQ(v, o.value) << o.little;
    // Memory already holds the expected bytes, so they are cleared first; otherwise a store that
    // did nothing would pass.
    Put(std::vector<uint8_t>(8, 0));
    WriteTargetValue(kAddr, reinterpret_cast<const uint8_t*>(&o.value), 8);
    EXPECT_EQ(Get(8), std::vector<uint8_t>({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}));
  }
  // Size 3 reads and writes nothing.
  uint8_t untouched[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(Output([&] { ReadTargetValue(untouched, kAddr, 3); }), "Unknown data size\n");
  EXPECT_EQ(untouched[0], 9);
  // The source bytes are all 9, so even a partial store would show in the three bytes read next.
  EXPECT_EQ(Output([&] { WriteTargetValue(kAddr, untouched, 3); }), "Unknown data size\n");
  EXPECT_EQ(Get(3), std::vector<uint8_t>({0x11, 0x22, 0x33}));
}

// Here value is a byte address and the position is in bitOffset, unlike the bit variables below,
// whose value counts bits.
Se BitField(int bt, uint32_t offset, uint32_t width) {
  Se f = seNil;
  f.name = InternName("f");
  f.SetSt(stMember);
  f.SetSc(scBit);
  f.SetBt(bt);
  f.value = kAddr;
  f.bitOffset = offset;
  f.bitWidth = width;
  return f;
}

// Takes the record by value, so a fetch leaves the caller's copy unchanged.
std::string Fetched(Se x) {
  return Output([&] {
    uint8_t out[8];
    FetchValue(out, x);
    int32_t v;
    std::memcpy(&v, out, 4);
    // An int is taken from the low 16 bits so that its sign shows; the other types print all 32
    // bits and so need the upper bytes to be zero.
    std::printf("%ld", long(x.bt() == btInt ? int16_t(v) : v));
  });
}

TEST_F(FetchTest, BitFields) {
  // For offset 4, width 4, 0xb0 gives 11, which as a signed 4-bit value is 11 - 16 = -5. Offset 6,
  // width 12 needs three bytes: 0x03ffc0 >> 6 = 0xfff = 4095. Widths 0 and 33 are refused.
  struct Case {
    std::vector<uint8_t> bytes;
    int bt;
    uint32_t offset, width;
    const char* value;
  } cases[] = {
      // Bits 5-7 of the byte at +1, the first of the two bytes the low one.
      {{0xb0, 0xa0, 0x12}, btUInt, 13, 3, "5"},
      {{0xb0, 0xa0, 0x12}, btInt, 4, 4, "-5"},
      {{0x80, 0x00}, btInt, 4, 4, "-8"},
      {{0x80, 0x00}, btUInt, 4, 4, "8"},
      {{0x00, 0x80}, btInt, 0, 16, "-32768"},
      // Wider than the two bytes hold: the bytes it spans.
      {{0xc0, 0xff, 0x03}, btUInt, 6, 12, "4095"},
      {{0x00, 0x00, 0x00, 0x00, 0x01}, btULong, 7, 26, "33554432"},
      {{0, 0}, btUInt, 0, 0, "Expression garbaged\n"},
      {{0, 0}, btUInt, 0, 33, "Expression garbaged\n"},
  };
  for (const Case& c : cases) {
    Put(c.bytes);
    EXPECT_EQ(Fetched(BitField(c.bt, c.offset, c.width)), c.value) << c.offset << ":" << c.width;
  }
  // An insert keeps every other bit, also of the bytes a wide field spans.
  Put({0xb0, 0xa0, 0x12});
  // The field is the top three bits of the second byte: 2 << 5 = 0x40 replaces 0xa0.
  Se a = BitField(btUInt, 13, 3);
  Se two = SeFLong(btInt, 2);
  AssignValue(a, two);
  EXPECT_EQ(Get(3), std::vector<uint8_t>({0xb0, 0x40, 0x12}));
  EXPECT_EQ(Fetched(BitField(btInt, 4, 4)), "-5");
  Put({0xff, 0xff, 0xff});
  // Bits 6 to 17 are cleared: the low six bits of the first byte (0x3f) and the high six of the
  // third (0xfc) stay.
  Se wide = BitField(btUInt, 6, 12);
  Se zero = SeFLong(btInt, 0);
  AssignValue(wide, zero);
  EXPECT_EQ(Get(3), std::vector<uint8_t>({0x3f, 0x00, 0xfc}));
}

TEST_F(FetchTest, BitVariables) {
  Put({0xa5});
  Se bit = seNil;
  bit.SetSt(stGlobal);
  bit.SetSc(scBit);
  bit.SetBt(btBit);
  // A bit variable's value is the byte address times 8 plus the bit number. Bit 1 of 0xa5 is 0;
  // setting it gives 0xa7.
  bit.value = kAddr * 8 + 1;
  EXPECT_EQ(Fetched(bit), "0");
  Se five = SeFLong(btInt, 5);
  AssignValue(bit, five);
  EXPECT_EQ(Get(1)[0], 0xa7);
  // The assignment leaves the new value held in the record, so held is dropped before reading back
  // from memory.
  bit.SetHeld(false);
  EXPECT_EQ(Fetched(bit), "1");
  Se zero = SeFLong(btInt, 0);
  bit.value = kAddr * 8 + 7;
  AssignValue(bit, zero);
  EXPECT_EQ(Get(1)[0], 0x27);
}

TEST_F(FetchTest, RefusedAssignments) {
  Se constant = SeFLong(btInt, 1);
  Se y = SeFLong(btInt, 2);
  EXPECT_EQ(Output([&] { AssignValue(constant, y); }), "You may not assign to a constant\n");
  Se tab = seNil;
  tab.name = InternName("tab");
  tab.SetSt(stGlobal);
  tab.SetBt(btInt);
  PushTq(tab, tqArray);
  tab.dim[0] = 3;
  tab.value = kAddr;
  // Even an array of the same type is refused; a scalar source gets a different message.
  Se other = tab;
  EXPECT_EQ(Output([&] { AssignValue(tab, other); }), "You may not assign to a constant\n");
  EXPECT_EQ(Output([&] { AssignValue(tab, y); }),
            "You may not mix assignment of a scalar and an aggregate\n\n");
}

TEST_F(FetchTest, StringsInTheDataArea) {
  SetTargetDataArea(0xffffffff, 0xffffffff);
  EXPECT_EQ(Output([] { AllocTargetString("x", 2); }), "Program not linked with \"end.obj\"\n");
  SetTargetDataArea(kAddr, kAddr + 16);
  ReleaseHostData();
  EXPECT_EQ(AllocTargetString("abcdef", 7), kAddr);
  // Lengths include the NUL: two strings take 14 of the 16 bytes, and a third would end at 21.
  EXPECT_EQ(AllocTargetString("ghijkl", 7), kAddr + 7);
  // The expression's third string does not fit: its first two stay.
  EXPECT_EQ(Output([] { AllocTargetString("mnopqr", 7); }), "Too much data for target memory\n");
  // The next expression's first string starts the area again.
  ReleaseHostData();
  EXPECT_EQ(AllocTargetString("mnopqr", 7), kAddr);
  char text[8];
  ee_read_block(kAddr, text, 7);
  EXPECT_STREQ(text, "mnopqr");
  ReleaseHostData();
  // A length equal to the whole area is refused even for an expression's first string.
  EXPECT_EQ(Output([] { AllocTargetString("", 16); }), "Too much data for target memory\n");
  // A sum past 32 bits is no address inside the area.
  SetTargetDataArea(0xfffffff0, 0xfffffff8);
  ReleaseHostData();
  // 0xfffffff0 + 0x20 wraps to 0x10, which a plain comparison with the limit would accept.
  EXPECT_EQ(Output([] { AllocTargetString("", 0x20); }), "Too much data for target memory\n");
}

}  // namespace
