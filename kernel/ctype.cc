// C types: sizes, operand classes, the type rules of binary operators,
// Coerce and the assignment checks.
#include "kernel/ctype.h"

#include <cmath>
#include <cstring>

#include "kernel/error.h"
#include "kernel/expr_names.h"
#include "kernel/output.h"
#include "sim/space.h"

int32_t vrgTargetTypeSize[kTargetTypeSlots] = {1, 2, 2, 4, 4, 4, 4, 1, 0, 0, 0, 0, 0, 0, 1, 2};
bool vTargetLittleEndian = false;
int vTargetFrameOrder = 0;
int vTargetFrameSlot = 2;

int32_t TypeSize(const Se& se) {
  int depth = TqDepth(se);
  if (depth > 0) {
    switch (GetTq(se, depth - 1)) {
      case tqArray: {
        Se elem = se;
        PopTq(elem);
        int64_t n = int64_t(se.dim[depth - 1]) + 1;
        return int32_t(n * TypeSize(elem));
      }
      default:
        return vrgTargetTypeSize[ttPointer];
    }
  }
  switch (se.bt()) {
    case btAddr:
    case btHuge:
      return vrgTargetTypeSize[ttPointer];
    case btChar:
    case btUChar:
      return vrgTargetTypeSize[ttChar];
    case btShort:
    case btUShort:
      return vrgTargetTypeSize[ttShort];
    case btInt:
    case btUInt:
      return vrgTargetTypeSize[ttInt];
    case btLong:
    case btULong:
      return vrgTargetTypeSize[ttLong];
    case btFloat:
      return vrgTargetTypeSize[ttFloat];
    case btDouble:
    case btDouble2:
      return vrgTargetTypeSize[ttDouble];
    case btStruct:
    case btUnion:
    case btEnum:
    case btTypedef:
      return CurExprScope().AuxTypeSize(se);
    case btBit:
      return -1;
    default:
      return 0;
  }
}

const char* BtName(int bt) {
  static constexpr const char* kNames[] = {
      "void",          "address", "char",   "unsigned char", "short", "unsigned short", "int",
      "unsigned int",  "long",    "unsigned long", "float", "double", "struct", "union",
      "enum",          "typedef", "huge",   "double",        "bit"};
  if (bt < 0 || bt > 63) FatalError("%s out of bounds (%d)", "bt", bt);
  return bt < int(std::size(kNames)) ? kNames[bt] : "";
}

bool IsPointer(const Se& se) {
  int q = GetTq(se, 0);
  return q == tqPtr || q == tqArray;
}

bool IsArith(const Se& se) {
  if (GetTq(se, 0) != tqNil) return false;
  int bt = se.bt();
  return (bt >= btAddr && bt <= btDouble) || bt == btEnum || bt == btDouble2;
}

bool IsFloating(const Se& se) {
  if (GetTq(se, 0) != tqNil) return false;
  int bt = se.bt();
  return bt == btFloat || bt == btDouble || bt == btDouble2;
}

bool IsAggregate(const Se& se) {
  int depth = TqDepth(se);
  if (depth > 0) return GetTq(se, depth - 1) == tqArray;
  return se.bt() == btStruct || se.bt() == btUnion;
}

namespace {

// The basic type a value converts as: any level counts as an address, an
// enum as an unsigned of its size.
int ConvBt(const Se& se) {
  if (GetTq(se, 0) != tqNil) return btAddr;
  int bt = se.bt();
  if (bt == btEnum) return TypeSize(se) >= 2 ? btUInt : btUShort;
  return bt;
}

void CheckConvBt(int bt) {
  if (bt == btNil) ReportError("Result type undefined");
  if (bt == btTypedef) FatalError("btTypedef in Coerce");
  bool known = (bt >= btAddr && bt <= btDouble) || bt == btDouble2;
  if (!known) ReportError("unknown basic type (%d) in Coerce", bt);
}

// A float or double truncated toward zero; values outside 64 bits (and
// NaN) give 0 rather than undefined behaviour.
int64_t TruncToInt(double d) {
  if (!(d > -9.2e18 && d < 9.2e18)) return 0;
  return int64_t(d);
}

}  // namespace

void Coerce(const Se& to, Se& v) {
  int tb = ConvBt(to);
  int fb = ConvBt(v);
  Se from = v;
  ZeroBytes(v.bytes, sizeof v.bytes);
  if (tb == btStruct || tb == btUnion || fb == btStruct || fb == btUnion) {
    std::memcpy(v.bytes, from.bytes, sizeof v.bytes);
  } else {
    CheckConvBt(tb);
    CheckConvBt(fb);
    bool from_float = fb == btFloat || fb == btDouble || fb == btDouble2;
    double d = 0;
    int64_t i = 0;
    switch (fb) {
      case btChar: i = from.Get<int8_t>(); break;
      case btUChar: i = from.Get<uint8_t>(); break;
      case btShort: case btInt: i = from.Get<int16_t>(); break;
      case btUShort: case btUInt: i = from.Get<uint16_t>(); break;
      case btLong: i = from.Get<int32_t>(); break;
      case btAddr: case btULong: i = from.Get<uint32_t>(); break;
      case btFloat: d = from.Get<float>(); break;
      default: d = from.Get<double>(); break;
    }
    switch (tb) {
      case btFloat:
        if (fb == btFloat)
          std::memcpy(v.bytes, from.bytes, 4);
        else
          v.Put(float(from_float ? d : double(i)));
        break;
      case btDouble:
      case btDouble2:
        v.Put(from_float ? d : double(i));
        break;
      default: {
        if (from_float) i = TruncToInt(d);
        if (tb == btChar || tb == btUChar)
          v.Put(uint8_t(i));
        else if (tb >= btShort && tb <= btUInt)
          v.Put(uint16_t(i));
        else
          v.Put(uint32_t(i));
        break;
      }
    }
  }
  bool held = v.held();
  CopySeType(v, to);
  v.SetHeld(held);
}

void MakeRvalue(Se& out, const Se& in) {
  out = in;
  if (GetTq(out, 0) == tqNil && out.bt() == btEnum) Coerce(BasicType(btUInt, true), out);
  out.name = nullptr;
  out.SetSt(stComputed);
  out.SetHeld(true);
  out.SetFetched(false);
}

namespace {

// Size of what a pointer or array points to.
int32_t ElementSize(const Se& ptr) {
  Se elem = ptr;
  PopTq(elem);
  return TypeSize(elem);
}

bool IsInteger(const Se& se) { return IsArith(se) && !IsFloating(se); }

bool IsSignedBt(int bt) { return bt == btChar || bt == btShort || bt == btInt || bt == btLong; }
bool IsUnsignedBt(int bt) {
  return bt == btUChar || bt == btUShort || bt == btUInt || bt == btULong;
}

// The winner of the usual arithmetic conversion: the larger type; at equal
// sizes a floating type beats an integer one (as in C), an unsigned type a
// signed one, else the lower code.
const Se& Winner(const Se& a, const Se& b) {
  int32_t sa = TypeSize(a), sb = TypeSize(b);
  if (sa != sb) return sa > sb ? a : b;
  bool fa = IsFloating(a), fb = IsFloating(b);
  if (fa != fb) return fa ? a : b;
  if (IsSignedBt(a.bt()) && IsUnsignedBt(b.bt())) return b;
  if (IsSignedBt(b.bt()) && IsUnsignedBt(a.bt())) return a;
  return b.bt() < a.bt() ? b : a;
}

Se Computed(const Se& type_of) {
  Se r = seNil;
  CopySeType(r, type_of);
  r.aux = type_of.aux;
  r.SetHeld(true);
  r.SetFetched(false);
  return r;
}

}  // namespace

bool BinaryResultType(Se& result, const Se& a0, const Se& b0, PtrUse use) {
  Se a, b;
  MakeRvalue(a, a0);
  MakeRvalue(b, b0);
  bool pa = IsPointer(a), pb = IsPointer(b);
  if ((!pa && !IsArith(a)) || (!pb && !IsArith(b))) return false;
  if (pa && pb) {
    if (use == PtrUse::kSub) {
      result = Computed(BasicType(btLong, true));
      return true;
    }
    if (use != PtrUse::kCompare) return false;
    result = Computed(a);
    return true;
  }
  if (pa || pb) {
    const Se& other = pa ? b : a;
    if (!IsInteger(other)) return false;
    result = Computed(pa ? a : b);
    return true;
  }
  result = Computed(Winner(a, b));
  return true;
}

void CheckBinaryOperands(Se& result, Se& a, Se& b, PtrUse use) {
  FetchIfNeeded(a);
  FetchIfNeeded(b);
  int a0sc = a.sc(), b0sc = b.sc();
  if (!BinaryResultType(result, a, b, use))
    ReportError("Cannot allow that combination of operand(s) and operator");
  bool pa = IsPointer(a), pb = IsPointer(b);
  Se ra, rb;
  MakeRvalue(ra, a);
  MakeRvalue(rb, b);
  const Se& vlong = BasicType(btLong, true);
  if (pa && pb && use == PtrUse::kSub) {
    int32_t size = ElementSize(ra);
    if (size != ElementSize(rb)) ReportError("Can't subtract pointers to different types");
    Coerce(vlong, ra);
    Coerce(vlong, rb);
    if (size == 0) ReportError("Can't subtract void pointers");
    ra.Put(int32_t(ra.Get<int32_t>() / size));
    rb.Put(int32_t(rb.Get<int32_t>() / size));
  } else if (pa != pb && (use == PtrUse::kAdd || use == PtrUse::kSub)) {
    Se& n = pa ? rb : ra;
    Coerce(vlong, n);
    n.Put(uint32_t(uint32_t(n.Get<int32_t>()) * uint32_t(ElementSize(pa ? ra : rb))));
  }
  Coerce(result, ra);
  Coerce(result, rb);
  a = ra;
  b = rb;
  if (GetTq(result, 0) == tqNil && result.bt() == btEnum) result.SetBt(btUInt);
  // Data the debugger holds stays there when a pointer into it moves.
  bool host = (pa && a0sc == scHost) || (pb && b0sc == scHost);
  result.SetSc(host ? scHost : scNil);
  result.SetSt(stComputed);
  result.SetHeld((a.held() && b.held()) || (!pa && !pb));
}

void AssignCheck(Se& x, Se& y) {
  if (y.bt() == btNil) {
    int q0 = GetTq(y, 0);
    bool ptr_to_proc = q0 == tqProc && GetTq(y, 1) == tqPtr;
    if ((q0 == tqProc || q0 == tqPtr) && !ptr_to_proc)
      ReportError("You may not assign from a void function");
  }
  int depth = TqDepth(y);
  if (y.sc() == scHost && depth > 0 && GetTq(y, depth - 1) == tqArray)
    ReportError("You may not assign from a host system string/array");
  constexpr int kSpecialRoom = sizeof(Se::bytes);
  if (x.sc() == scSpecial && TypeSize(y) > kSpecialRoom)
    ReportError("You may not assign more than %d bytes to a special variable", kSpecialRoom);
  bool ax = IsAggregate(x), ay = IsAggregate(y);
  if (ax != ay) ReportError("You may not mix assignment of a scalar and an aggregate\n");
  if (ax && TypeSize(x) != TypeSize(y))
    CmdPrintf("Warning: X=Y: X is %ld bytes and Y is %ld bytes\n", long(TypeSize(x)),
              long(TypeSize(y)));
}

void PtrToAddr(Se& se) {
  if (GetTq(se, 0) != tqPtr && !(GetTq(se, 0) == tqNil && se.bt() == btAddr)) return;
  // Debugger addresses: xdat and code are linear with their space's base.
  const uint32_t kXdatBase = vrgAddrSpace[3].base, kCodeBase = vrgAddrSpace[2].base;
  uint32_t v = se.Get<uint32_t>();
  switch (GetPq(se, 0)) {
    case pqXdat: v = kXdatBase + (v & 0xffff); break;
    case pqPdat: v = kXdatBase + (v & 0xff); break;
    case pqCode: v = kCodeBase + (v & 0xffff); break;
    default: v &= 0xff; break;
  }
  se.Put(v);
}
