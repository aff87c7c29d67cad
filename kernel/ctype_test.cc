/*
 * Checks the evaluator's type rules through tables of small cases and through the exact text of
 * its user errors. Operands are built by hand from a basic type plus qualifier levels pushed on
 * top, go through BinaryResultType, Coerce, CheckBinaryOperands or AssignCheck, and are then
 * compared by type and value bytes. ErrorOf turns whatever a call prints into a string, so
 * warnings are tested the same way as errors.
 */
#include "kernel/ctype.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/error.h"
#include "kernel/settings.h"

namespace {

// The held bit marks the value bytes as already present in the operand; a test that needs an
// operand not yet fetched clears it again.
Se Type(int bt) {
  Se t = seNil;
  t.SetBt(bt);
  t.SetHeld(true);
  return t;
}

// The message of the user error fn reports, or "" when it reports none.
template <typename Fn>
std::string ErrorOf(Fn fn) {
  // The static runs InitResStore once, at the first call, and before the capture starts, so its
  // output cannot mix with a message.
  static bool ready = (InitResStore(), true);
  (void)ready;
  testing::internal::CaptureStdout();
  try {
    fn();
  } catch (const UserError&) {
  }
  return testing::internal::GetCapturedStdout();
}

// Two rows differ from standard C: short with int gives short, and double with float gives float.
TEST(CType, UsualArithmeticConversion) {
  struct {
    int a, b, result;
  } cases[] = {
      {btUInt, btInt, btUInt},     {btInt, btUInt, btUInt},   {btChar, btLong, btLong},
      {btInt, btChar, btInt},      {btChar, btUChar, btUChar}, {btLong, btULong, btULong},
      {btShort, btInt, btShort},   {btEnum, btInt, btUInt},   {btAddr, btLong, btAddr},
      {btLong, btFloat, btFloat},  {btFloat, btULong, btFloat}, {btDouble, btLong, btDouble},
      {btDouble, btFloat, btFloat}, {btInt, btFloat, btFloat},
  };
  for (const auto& c : cases) {
    Se r, a = Type(c.a), b = Type(c.b);
    ASSERT_TRUE(BinaryResultType(r, a, b)) << c.a << " " << c.b;
    EXPECT_EQ(r.bt(), c.result) << BtName(c.a) << " with " << BtName(c.b);
  }
  Se r, s = Type(btStruct), i = Type(btInt);
  EXPECT_FALSE(BinaryResultType(r, s, i));
}

TEST(CType, CoerceConvertsByKind) {
  struct {
    int from;
    double in;
    int to;
    double out;
  } cases[] = {
      {btInt, -1, btULong, 4294967295.0}, {btUChar, 200, btLong, 200},
      {btLong, 70000, btInt, 4464},       {btLong, 70000, btUShort, 4464},
      {btDouble, -2.7, btInt, -2},        {btDouble, 2.7, btUChar, 2},
      {btChar, -3, btDouble, -3},         {btULong, 4294967295.0, btDouble, 4294967295.0},
      {btDouble, 1e300, btLong, 0},       {btEnum, 65535, btLong, 65535},
  };
  for (const auto& c : cases) {
    // The input passes through 64 bits to 32, so 4294967295.0 is stored as -1, whose bits SetBt
    // below relabels as unsigned long. An enum is likewise built as unsigned int first.
    Se v = c.from == btDouble ? SeFDouble(c.in) : SeFLong(c.from == btEnum ? btUInt : c.from,
                                                        int32_t(int64_t(c.in)));
    v.SetBt(c.from);
    Coerce(BasicType(c.to, true), v);
    // A second conversion to double lets one column hold every expected result. Long 70000 to int
    // gives 70000 - 65536 = 4464, since the target's int has 16 bits.
    Se d = v;
    Coerce(BasicType(btDouble, true), d);
    EXPECT_EQ(v.bt(), c.to);
    EXPECT_EQ(d.Get<double>(), c.out) << BtName(c.from) << " " << c.in << " to " << BtName(c.to);
  }
  Se f = SeFDouble(0.1);
  Coerce(BasicType(btFloat, true), f);
  EXPECT_EQ(f.Get<float>(), 0.1f);

  Se s = Type(btStruct);
  s.Put(uint64_t(0x1122334455667788));
  Coerce(Type(btStruct), s);
  EXPECT_EQ(s.Get<uint64_t>(), 0x1122334455667788u);
  EXPECT_EQ(ErrorOf([] { Se v = SeFLong(btInt, 1); Coerce(seNil, v); }),
            "Result type undefined\n");
}

TEST(CType, PointerArithmeticAndSizes) {
  Se lp = BasicType(btLong, true);
  PushTq(lp, tqPtr);
  lp.Put(uint32_t(0x100));
  Se two = SeFLong(btInt, 2), r;
  // The integer stands first here, yet it is the one scaled: 2 * 4 bytes = 8.
  CheckBinaryOperands(r, two, lp, PtrUse::kAdd);
  EXPECT_EQ(TqDepth(r), 1);
  EXPECT_EQ(two.Get<uint32_t>(), 8u);  // scaled by the target's long size
  EXPECT_EQ(TypeSize(r), 4);

  Se arr = BasicType(btInt, false);
  PushTq(arr, tqArray);
  // The dimension holds the highest index, so 9 means ten elements of 2 bytes, 20 in all. A
  // pointer pushed on top then decides the size alone.
  arr.dim[0] = 9;
  EXPECT_EQ(TypeSize(arr), 20);
  PushTq(arr, tqPtr);
  EXPECT_EQ(TypeSize(arr), 4);
  EXPECT_EQ(PopTq(arr), tqPtr);
  EXPECT_EQ(PopTq(arr), tqArray);
  EXPECT_EQ(TqDepth(arr), 0);

  Se deep = SeFName("deep");
  deep.SetSt(stGlobal);
  // Fills all levels, so the next push is the first that must be refused.
  for (int i = 0; i < kTqLevels; i++) PushTq(deep, tqPtr);
  EXPECT_EQ(ErrorOf([&] { PushTq(deep, tqPtr); }), "Type of deep is too complex\n");
}

TEST(CType, AssignChecks) {
  Se vfunc = seNil;
  PushTq(vfunc, tqProc);
  Se x = BasicType(btInt, false);
  x.SetSt(stGlobal);
  EXPECT_EQ(ErrorOf([&] { AssignCheck(x, vfunc); }), "You may not assign from a void function\n");
  // The same function behind a pointer level is an ordinary value and may be assigned.
  Se pfunc = vfunc;
  PushTq(pfunc, tqPtr);
  EXPECT_EQ(ErrorOf([&] { AssignCheck(x, pfunc); }), "");

  Se str = BasicType(btChar, false);
  PushTq(str, tqArray);
  str.dim[0] = 3;
  str.SetSc(scHost);
  EXPECT_EQ(ErrorOf([&] { AssignCheck(x, str); }),
            "You may not assign from a host system string/array\n");

  Se agg = Type(btStruct);
  agg.SetHeld(false);
  EXPECT_EQ(ErrorOf([&] { AssignCheck(x, agg); }),
            "You may not mix assignment of a scalar and an aggregate\n\n");

  Se a4 = BasicType(btChar, false), a6 = a4;
  PushTq(a4, tqArray);
  // Highest indexes 3 and 5 give 4 and 6 chars.
  a4.dim[0] = 3;
  PushTq(a6, tqArray);
  a6.dim[0] = 5;
  EXPECT_EQ(ErrorOf([&] { AssignCheck(a4, a6); }),
            "Warning: X=Y: X is 4 bytes and Y is 6 bytes\n");
}

}  // namespace
