// Typed arithmetic: every C operator on value records, computed in the
// width and signedness of the result's arithmetic kind.
#include "kernel/arith.h"

#include <cstdint>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/expr_names.h"

int SeKind(const Se& se) { return GetTq(se, 0) != tqNil ? btAddr : se.bt(); }

namespace {

bool IsFloatKind(int k) { return k == btFloat || k == btDouble || k == btDouble2; }
bool IsIntKind(int k) { return k >= btAddr && k <= btULong; }
bool IsSignedKind(int k) { return k == btChar || k == btShort || k == btInt || k == btLong; }
int KindBits(int k) {
  if (k == btChar || k == btUChar) return 8;
  if (k >= btShort && k <= btUInt) return 16;
  return 32;
}

int64_t ReadInt(const Se& se, int k) {
  switch (k) {
    case btChar: return se.Get<int8_t>();
    case btUChar: return se.Get<uint8_t>();
    case btShort: case btInt: return se.Get<int16_t>();
    case btUShort: case btUInt: return se.Get<uint16_t>();
    case btLong: return se.Get<int32_t>();
    default: return se.Get<uint32_t>();
  }
}

double ReadFloat(const Se& se, int k) {
  return k == btFloat ? double(se.Get<float>()) : se.Get<double>();
}

void WriteInt(Se& se, int k, int64_t v) {
  switch (KindBits(k)) {
    case 8: se.Put(uint8_t(v)); break;
    case 16: se.Put(uint16_t(v)); break;
    default: se.Put(uint32_t(v)); break;
  }
}

void WriteFloat(Se& se, int k, double v) {
  if (k == btFloat)
    se.Put(float(v));
  else
    se.Put(v);
}

void WriteTruth(Se& se, int k, bool t) {
  if (IsFloatKind(k))
    WriteFloat(se, k, t ? 1.0 : 0.0);
  else
    WriteInt(se, k, t ? 1 : 0);
}

void RefuseFloat(int k, const char* op) {
  if (k == btFloat) ReportError("Float not allowed in '%s'", op);
  if (IsFloatKind(k)) ReportError("Double not allowed in '%s'", op);
}

enum class Op { kMul, kDiv, kMod, kAdd, kSub, kShl, kShr, kLt, kGt, kLe, kGe, kEq, kNe,
                kAnd, kXor, kOr, kLogAnd, kLogOr };

struct OpInfo {
  const char* text;
  PtrUse use;
};

constexpr OpInfo kOps[] = {
    {"*", PtrUse::kOther},    {"/", PtrUse::kOther},    {"%", PtrUse::kOther},
    {"+", PtrUse::kAdd},      {"-", PtrUse::kSub},      {"<<", PtrUse::kOther},
    {">>", PtrUse::kOther},   {"<", PtrUse::kCompare},  {">", PtrUse::kCompare},
    {"<=", PtrUse::kCompare}, {">=", PtrUse::kCompare}, {"==", PtrUse::kCompare},
    {"!=", PtrUse::kCompare}, {"&", PtrUse::kOther},    {"^", PtrUse::kOther},
    {"|", PtrUse::kOther},    {"&&", PtrUse::kCompare}, {"||", PtrUse::kCompare},
};

bool Compare(Op op, auto a, auto b) {
  switch (op) {
    case Op::kLt: return a < b;
    case Op::kGt: return a > b;
    case Op::kLe: return a <= b;
    case Op::kGe: return a >= b;
    case Op::kEq: return a == b;
    case Op::kNe: return a != b;
    case Op::kLogAnd: return a != 0 && b != 0;
    default: return a != 0 || b != 0;
  }
}

// A shift of the value x of kind k by count; left or right.
int64_t Shift(int k, int64_t x, unsigned count, bool left) {
  if (KindBits(k) < 32) {
    // Widened to 16 bits (ReadInt already sign- or zero-extended it) and
    // shifted by the count modulo 32.
    count %= 32;
    if (left) return int64_t(uint32_t(uint16_t(x)) << count);
    return IsSignedKind(k) ? int64_t(int32_t(int16_t(x)) >> count)
                           : int64_t(uint32_t(uint16_t(x)) >> count);
  }
  if (count >= 32) return !left && k == btLong && x < 0 ? -1 : 0;
  if (left) return int64_t(uint32_t(x) << count);
  return k == btLong ? int64_t(int32_t(x) >> count) : int64_t(uint32_t(x) >> count);
}

void ComputeInt(Op op, Se& r, int k, const Se& left, const Se& right) {
  int64_t a = ReadInt(left, k), b = ReadInt(right, k);
  // Unsigned 64-bit arithmetic wraps where the operands' signed product
  // would not fit; the low bits are what the kind keeps.
  uint64_t ua = uint64_t(a), ub = uint64_t(b);
  int64_t v = 0;
  switch (op) {
    case Op::kMul: v = int64_t(ua * ub); break;
    case Op::kAdd: v = int64_t(ua + ub); break;
    case Op::kSub: v = int64_t(ua - ub); break;
    case Op::kDiv:
    case Op::kMod:
      if (vcSkipEval) break;
      if (b == 0) ReportError("Divide by zero");
      // In 64 bits the most negative value over -1 fits; written back to
      // the kind it wraps to itself, as the target's divide gives.
      v = op == Op::kDiv ? a / b : a % b;
      break;
    case Op::kShl: v = Shift(k, a, right.bytes[0], true); break;
    case Op::kShr: v = Shift(k, a, right.bytes[0], false); break;
    case Op::kAnd: v = a & b; break;
    case Op::kXor: v = a ^ b; break;
    case Op::kOr: v = a | b; break;
    default: WriteTruth(r, k, Compare(op, a, b)); return;
  }
  WriteInt(r, k, v);
}

void ComputeFloat(Op op, Se& r, int k, const Se& left, const Se& right) {
  double a = ReadFloat(left, k), b = ReadFloat(right, k);
  switch (op) {
    case Op::kMul: WriteFloat(r, k, a * b); return;
    case Op::kAdd: WriteFloat(r, k, a + b); return;
    case Op::kSub: WriteFloat(r, k, a - b); return;
    case Op::kDiv:
      if (b == 0.0 && !vcSkipEval) ReportError("Divide by zero");
      WriteFloat(r, k, b == 0.0 ? 0.0 : a / b);
      return;
    case Op::kMod: case Op::kShl: case Op::kShr: case Op::kAnd: case Op::kXor: case Op::kOr:
      RefuseFloat(k, kOps[int(op)].text);
      return;
    default: WriteTruth(r, k, Compare(op, a, b)); return;
  }
}

void Binary(Op op, Se& result, Se& left, Se& right) {
  CheckBinaryOperands(result, left, right, kOps[int(op)].use);
  int k = SeKind(result);
  if (IsFloatKind(k))
    ComputeFloat(op, result, k, left, right);
  else if (IsIntKind(k))
    ComputeInt(op, result, k, left, right);
}

}  // namespace

void SeMul(Se& r, Se& a, Se& b) { Binary(Op::kMul, r, a, b); }
void SeDiv(Se& r, Se& a, Se& b) { Binary(Op::kDiv, r, a, b); }
void SeMod(Se& r, Se& a, Se& b) { Binary(Op::kMod, r, a, b); }
void SeAdd(Se& r, Se& a, Se& b) { Binary(Op::kAdd, r, a, b); }
void SeSub(Se& r, Se& a, Se& b) { Binary(Op::kSub, r, a, b); }
void SeShl(Se& r, Se& a, Se& b) { Binary(Op::kShl, r, a, b); }
void SeShr(Se& r, Se& a, Se& b) { Binary(Op::kShr, r, a, b); }
void SeLt(Se& r, Se& a, Se& b) { Binary(Op::kLt, r, a, b); }
void SeGt(Se& r, Se& a, Se& b) { Binary(Op::kGt, r, a, b); }
void SeLe(Se& r, Se& a, Se& b) { Binary(Op::kLe, r, a, b); }
void SeGe(Se& r, Se& a, Se& b) { Binary(Op::kGe, r, a, b); }
void SeEq(Se& r, Se& a, Se& b) { Binary(Op::kEq, r, a, b); }
void SeNe(Se& r, Se& a, Se& b) { Binary(Op::kNe, r, a, b); }
void SeAnd(Se& r, Se& a, Se& b) { Binary(Op::kAnd, r, a, b); }
void SeXor(Se& r, Se& a, Se& b) { Binary(Op::kXor, r, a, b); }
void SeOr(Se& r, Se& a, Se& b) { Binary(Op::kOr, r, a, b); }
void SeLogAnd(Se& r, Se& a, Se& b) { Binary(Op::kLogAnd, r, a, b); }
void SeLogOr(Se& r, Se& a, Se& b) { Binary(Op::kLogOr, r, a, b); }

bool SeTruth(Se& se) {
  FetchIfNeeded(se);
  Se v;
  MakeRvalue(v, se);
  int k = SeKind(v);
  if (IsFloatKind(k)) return ReadFloat(v, k) != 0.0;
  if (IsIntKind(k)) return ReadInt(v, k) != 0;
  return false;
}

void SeNot(Se& result, Se& operand) {
  FetchIfNeeded(operand);
  MakeRvalue(result, operand);
  int k = SeKind(result);
  if (IsFloatKind(k))
    WriteTruth(result, k, ReadFloat(result, k) == 0.0);
  else if (IsIntKind(k))
    WriteTruth(result, k, ReadInt(result, k) == 0);
}

void SeCompl(Se& result, Se& operand) {
  FetchIfNeeded(operand);
  MakeRvalue(result, operand);
  int k = SeKind(result);
  RefuseFloat(k, "~");
  if (IsIntKind(k)) WriteInt(result, k, ~ReadInt(result, k));
}
