// C types of the expression evaluator: the target's basic-type sizes, the
// size of a value's type, the operand classes and type rules of binary
// operators, the conversion Coerce and the checks of an assignment. Errors
// are user errors (ReportError), broken invariants fatal (FatalError).
#pragma once

#include <cstdint>

#include "kernel/value.h"

// Slots of the target's basic-type size table. The CPU module fills it at
// start-up (SetTargetTypes); until then it holds the 80C251's sizes.
enum : int {
  ttChar = 0,
  ttShort = 1,
  ttInt = 2,
  ttLong = 3,
  ttPointer = 4,
  ttFloat = 5,
  ttDouble = 6,
  ttBitByte = 7,  // the byte a bit variable lives in
  ttShortPtr = 14,  // a pdat or idat pointer as stored in the target
  ttLongPtr = 15,   // an xdat or code pointer as stored in the target
  kTargetTypeSlots = 16,
};
extern int32_t vrgTargetTypeSize[kTargetTypeSlots];
// The rest of the target description that fetch and store use: the byte
// order of the loaded file ("L" is little-endian; the 80C251 is big), and
// the frame-slot order flag (2: an object sits at the high end of its slot
// of vTargetFrameSlot bytes).
extern bool vTargetLittleEndian;
extern int vTargetFrameOrder;
extern int vTargetFrameSlot;

// Size in bytes of the value's type, by its outermost qualifier level or,
// without one, its basic type; -1 for a bit.
int32_t TypeSize(const Se& se);

// Text of a basic type: "void", "address", "char", ... "bit".
const char* BtName(int bt);

// A pointer: level 0 is a pointer or an array. Arithmetic: no level and bt
// 1-11, 14 or 17. Floating: no level and bt 10, 11 or 17.
bool IsPointer(const Se& se);
bool IsArith(const Se& se);
bool IsFloating(const Se& se);
// An aggregate: a struct or union without levels, or an array.
bool IsAggregate(const Se& se);

// Converts v in place to the type of to; v keeps its location and its
// "value held" bit.
void Coerce(const Se& to, Se& v);

// A computed copy of in: name null, st computed, value held; an enum
// becomes unsigned int.
void MakeRvalue(Se& out, const Se& in);

// How an operator lets pointers take part: + and - scale the integer
// partner by the element size, - also takes two pointers (their
// distance in elements), comparisons and the logical operators take two
// pointers unscaled, every other operator a pointer and an integer.
enum class PtrUse { kAdd, kSub, kCompare, kOther };

// The type rules of a binary operator; false when the combination is not
// allowed.
bool BinaryResultType(Se& result, const Se& a, const Se& b, PtrUse use = PtrUse::kOther);

// Fetches both operands, gives result the operator's type and converts both
// to it (a pointer's integer partner scaled by the element size); reports
// "Cannot allow that combination of operand(s) and operator" when the rules
// refuse.
void CheckBinaryOperands(Se& result, Se& a, Se& b, PtrUse use = PtrUse::kOther);

// The checks of X=Y; prints the size warning for aggregates of different
// sizes.
void AssignCheck(Se& x, Se& y);

// Turns a pointer value in the value bytes into a debugger address by the
// memory space of pointer level 0.
void PtrToAddr(Se& se);
