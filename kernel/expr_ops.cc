// The evaluator's operations behind the productions of the grammar.
#include "kernel/expr_ops.h"

#include <cstring>

#include "kernel/arith.h"
#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/expr_fetch.h"
#include "kernel/expr_names.h"
#include "kernel/output.h"
#include "sim/ee.h"
#include "sim/regs.h"
#include "sim/space.h"

namespace {

// Carries out the grammar's actions on records, most of them writing their result to r. Operands
// may arrive unresolved or unread and are fetched when a value is needed, so address-of,
// assignment and member access can work on the object itself. Operators that skip an operand raise
// vcSkipEval before it and lower it after, and these steps must pair up; meanwhile names are
// resolved, but stores and calls are left out. The type actions at the end build records whose
// value and bitWidth fields carry parsing state until ExApplyDeclarator uses them.
const char* NameOf(const Se& se) { return se.name ? se.name : ""; }

// The rvalue of an operand: resolved, fetched, a computed copy.
Se Rvalue(Se& x) {
  // Fetches into the caller's record, so using the same operand again does not read the target
  // twice; operators then change the copy.
  FetchIfNeeded(x);
  Se v;
  MakeRvalue(v, x);
  return v;
}

// A value of x's type whose value is 0: what an operand that is not
// evaluated yields.
Se Unevaluated(const Se& x) {
  Se v;
  MakeRvalue(v, x);
  // x may never have been read, so its bytes mean nothing here; its type is kept so that type
  // checks still work.
  ZeroBytes(v.bytes, sizeof v.bytes);
  return v;
}

// Markers of the skipping operators: value 1 when they turned skipping on.
Se Marker(bool skipping) {
  Se m = seNil;
  m.value = skipping ? 1 : 0;
  // The raise and the value 1 go together, because EndMarker lowers the count for that value
  // alone.
  if (skipping) vcSkipEval++;
  return m;
}

void EndMarker(const Se& m, Se& operand) {
  if (m.value != 1) return;
  // This must come before the decrement: the operand then holds 0, and the operator that follows
  // does not read it from the target.
  FetchIfNeeded(operand);  // still skipping: resolves, reads nothing
  vcSkipEval--;
}

}  // namespace

void ExResult(ExprParse& parse, const Se& value) {
  parse.result = value;
  // The name is resolved but the value is not fetched, so the result can still stand for an
  // object.
  ResolveName(parse.result);
}

void ExComma(Se& r, Se& left, Se& right) {
  FetchIfNeeded(left);
  r = right;
}

void ExBinary(SeBinaryOp op, Se& r, Se& left, Se& right) { op(r, left, right); }

void ExAssign(Se& r, Se& x, Se& y) {
  Se found = seNil;
  // A first assignment creates the $ variable, but not while skipping, when an assignment must
  // have no effect.
  if (x.st() == stUnresolved && x.name && x.name[0] == '$' && !vcSkipEval &&
      !CurExprScope().FSpcFName(x.name, found) && CurExprScope().NewSpecial(x.name, found))
    x = found;
  ResolveName(x);
  FetchIfNeeded(y);
  if (vcSkipEval) {
    r = Unevaluated(x);
    return;
  }
  Se v = y;
  AssignValue(x, v);
  r = x;
}

void ExCompound(SeBinaryOp op, Se& r, Se& x, Se& y) {
  ResolveName(x);
  // op works on a copy, so x remains the object to store into whatever op does to its operand.
  Se old = x, value;
  op(value, old, y);
  if (vcSkipEval) {
    r = Unevaluated(x);
    return;
  }
  AssignValue(x, value);
  r = x;
}

void ExLogicalBegin(Se& m, Se& left, bool is_or) {
  bool skip = false;
  // True decides || and false decides &&: for 0 && y both sides are false and y is skipped; for 1
  // && y they differ and y is evaluated. Inside an outer skip the left side is not tested.
  if (!vcSkipEval) skip = SeTruth(left) == is_or;
  m = Marker(skip);
}

void ExLogicalEnd(SeBinaryOp op, Se& r, Se& left, Se& m, Se& right) {
  EndMarker(m, right);
  op(r, left, right);
}

void ExCondThen(Se& m1, Se& cond) {
  bool take = true;
  if (!vcSkipEval) take = SeTruth(cond);
  m1 = Marker(!take);
  // Remembers the chosen branch apart from value, which says whether this marker raised the count.
  m1.bitOffset = take ? 1 : 0;
}

void ExCondElse(Se& m2, Se& m1, Se& a) {
  EndMarker(m1, a);
  // With a true condition m1 raised nothing and m2 now skips b; with a false one EndMarker has
  // just ended the skipping of a, and b is evaluated. Inside an outer skip neither marker adds a
  // level.
  m2 = Marker(m1.bitOffset == 1 && !vcSkipEval);
}

void ExCondEnd(Se& r, Se& m1, Se& a, Se& m2, Se& b) {
  EndMarker(m2, b);
  // The branch not taken was fetched while skipping (a value of 0).
  FetchIfNeeded(a);
  FetchIfNeeded(b);
  Se type;
  // The type comes from both branches, so it does not depend on which was taken; the chosen value
  // is converted to it.
  if (!BinaryResultType(type, a, b, PtrUse::kCompare))
    ReportError("Cannot allow that combination of operand(s) and operator");
  Se v = Rvalue(m1.bitOffset == 1 ? a : b);
  Coerce(type, v);
  r = v;
}

void ExAddr(Se& r, Se& x) {
  ResolveName(x);
  // A memory-mapped register's address is where the target keeps it: &$A is
  // sfr:0e0h.
  if (x.sc() == scRegister) {
    uint32_t addr = RegAddr(int(x.value));
    if (addr == 0xFFFFFFFFu) ReportError("Operand for '&' incorrect");
    // Address and class change together, since the check below refuses a record still of the
    // register class.
    x.value = addr;
    x.SetSc(scNil);
    x.SetSt(stGlobal);
  }
  int sc = x.sc();
  // These have no byte address to give: a bit variable's value counts bits, and host data's value
  // is an offset into the debugger's buffer.
  bool addressless = x.st() == stComputed || sc == scRegister || sc == scSpecial ||
                     sc == scHost || sc == scBit;
  if (addressless) ReportError("Operand for '&' incorrect");
  Se p = x;
  PushTq(p, tqPtr);
  int level = TqDepth(p) - 1;
  // The space the address lies in: code and xdat are linear from their
  // bases, everything below is internal data.
  int pq = x.value >= vrgAddrSpace[2].base ? pqCode : x.value >= vrgAddrSpace[3].base ? pqXdat : pqIdat;
  SetPq(p, level, pq);
  ZeroBytes(p.bytes, sizeof p.bytes);
  // The pointer holds the whole debugger address, not the offset in its space: for xdat:0x300 it
  // holds 0x10300. ExDeref relies on this when it uses the bytes directly as an address.
  p.Put(x.value);
  p.name = nullptr;
  p.SetSt(stComputed);
  p.SetSc(scNil);
  p.SetHeld(true);
  p.SetFetched(false);
  r = p;
}

void ExDeref(Se& r, Se& p0) {
  Se p = Rvalue(p0);
  int depth = TqDepth(p);
  if (depth == 0) ReportError("Cannot allow that combination of operand(s) and operator");
  // Dereferencing a function yields the function, as in C.
  if (GetTq(p, depth - 1) == tqProc) {
    r = p;
    return;
  }
  Se o = p;
  PopTq(o);
  o.value = p.Get<uint32_t>();
  ZeroBytes(o.bytes, sizeof o.bytes);
  o.SetSt(stGlobal);
  // Data the debugger holds stays in the debugger.
  o.SetSc(p0.sc() == scHost ? scHost : scNil);
  // Left unread, so &*p or p->m does not load the object.
  o.SetHeld(false);
  o.SetFetched(false);
  r = o;
}

void ExPlus(Se& r, Se& x) { r = Rvalue(x); }

void ExNeg(Se& r, Se& x) {
  Se v = Rvalue(x);
  // The zero takes the operand's own type, so SeSub sees two operands of one type.
  Se zero = v;
  ZeroBytes(zero.bytes, sizeof zero.bytes);
  SeSub(r, zero, v);
}

void ExIncrement(Se& r, Se& x, int step, bool post) {
  ResolveName(x);
  // old keeps the value from before the store: with x at 7, x++ yields 7 and ++x yields 8.
  Se old = x, one = SeFLong(btInt, 1), value;
  if (step > 0)
    SeAdd(value, old, one);
  else
    SeSub(value, old, one);
  if (vcSkipEval) {
    r = Unevaluated(x);
    return;
  }
  AssignValue(x, value);
  if (post)
    MakeRvalue(r, old);
  else
    r = x;
}

// Raised before the sizeof operand is parsed and lowered in ExSizeof, so the operand's names
// resolve but nothing is read.
void ExSkipBegin() { vcSkipEval++; }

void ExSizeof(Se& r, Se& x) {
  ResolveName(x);
  vcSkipEval--;
  int32_t size = TypeSize(x);
  // A size of 40000 is an unsigned int, 70000 an unsigned long.
  r = SeFLong(size >= 0 && size < 0x10000 ? btUInt : btULong, size);
}

void ExCast(Se& r, Se& type, Se& x) {
  // A bare name cast to an enum type is looked up among that enum's members alone, so a variable
  // of the same name is not considered.
  if (x.st() == stUnresolved && TqDepth(type) == 0 && type.bt() == btEnum) {
    Se name = x;
    EnumConstant(type, name);
    Coerce(type, name);
    name.aux = type.aux;
    r = name;
    return;
  }
  Se v = Rvalue(x);
  Coerce(type, v);
  if (type.aux) v.aux = type.aux;
  r = v;
}

void ExSpace(Se& r, Se& space, Se& x) {
  Se v = Rvalue(x);
  Coerce(BasicType(btULong, true), v);
  // Keeps 27 bits, leaving the bits above free for the space number.
  uint32_t n = v.Get<uint32_t>() & 0x7ffffff;
  uint32_t addr = n;
  for (const AddrSpace& s : vrgAddrSpace) {
    if (std::strcmp(s.keyword, NameOf(space)) != 0) continue;
    // For number 6, offset 0x20 becomes 6 << 27 | 0x20 = 0x30000020; the other spaces add their
    // base. A keyword not in the table leaves the number as the address.
    bool keeps_number = s.number == 6 || s.number == 9 || s.number == 11;
    addr = keeps_number ? uint32_t(s.number) << 27 | n : n + s.base;
    break;
  }
  // The byte at that address of the space.
  Se l = seNil;
  l.SetBt(btUChar);
  l.SetSt(stGlobal);
  l.value = addr;
  r = l;
}

void ExIndex(Se& r, Se& a, Se& i) {
  Se sum;
  // a[i] is *(a + i), so a sum that is no pointer gets ExDeref's error.
  SeAdd(sum, a, i);
  ExDeref(r, sum);
}

void ExMember(Se& r, Se& s, Se& name) {
  // Resolved but not fetched: the scope needs the aggregate's address and type, not its bytes.
  ResolveName(s);
  if (TqDepth(s) != 0 || (s.bt() != btStruct && s.bt() != btUnion))
    ReportError("Cannot allow that combination of operand(s) and operator");
  Se m = seNil;
  if (!CurExprScope().FFieldFName(s, NameOf(name), m))
    ReportError("Unknown name '%s'", NameOf(name));
  r = m;
}

void ExArrow(Se& r, Se& p, Se& name) {
  Se s;
  ExDeref(s, p);
  ExMember(r, s, name);
}

void ExCall(Se& r, Se& f) {
  ResolveName(f);
  int depth = TqDepth(f);
  // The outermost level is the last one, so a pointer to a function has tqPtr on top of tqProc.
  // Anything else draws a warning, not an error.
  bool proc = depth > 0 && (GetTq(f, depth - 1) == tqProc ||
                            (GetTq(f, depth - 1) == tqPtr && depth > 1 &&
                             GetTq(f, depth - 2) == tqProc));
  if (!proc) CmdPrintf("Warning: coercing expression into function type.\n");
  if (vcSkipEval) {
    r = Unevaluated(f);
    return;
  }
  ee_call_function();
}

void ExArg(Se&) { ReportError("$arg not supported"); }

void ExCurrentLocation(Se& r) { CurExprScope().CurrentLocation(r); }
void ExGlobalOnly(Se& r, Se& name) { CurExprScope().GlobalOnly(NameOf(name), r); }

void ExLineOfRoutine(Se& r, Se& routine, Se& line) {
  Se n = line;
  Coerce(BasicType(btLong, true), n);
  CurExprScope().LineOfRoutine(NameOf(routine), n.Get<int32_t>(), r);
}

void ExLocalOfFrame(Se& r, Se& frame, Se& name) {
  Se n = frame;
  Coerce(BasicType(btLong, true), n);
  CurExprScope().LocalOfFrame(n.Get<int32_t>(), NameOf(name), r);
}

void ExLocalOfProc(Se& r, Se& proc, Se& name) {
  CurExprScope().LocalOfProc(NameOf(proc), NameOf(name), r);
}

void ExStaticOfModule(Se& r, Se& module, Se& name) {
  CurExprScope().StaticOfModule(NameOf(module), NameOf(name), r);
}

void ExBasicType(Se& r, int bt) {
  r = seNil;
  r.SetBt(bt);
  r.SetHeld(false);
}

void ExUnsigned(Se& r, Se& type) {
  r = type;
  switch (type.bt()) {
    case btChar: r.SetBt(btUChar); break;
    case btShort: r.SetBt(btUShort); break;
    case btLong: r.SetBt(btULong); break;
    // Plain int and any type not listed become unsigned int.
    default: r.SetBt(btUInt); break;
  }
}

void ExTagType(Se& r, int bt, Se& tag) {
  Se t = seNil;
  if (!CurExprScope().FTypeFName(bt, NameOf(tag), t)) {
    const char* format = bt == btStruct  ? "Struct Identifier (%s) not found"
                         : bt == btUnion ? "Union identifier (%s) not found"
                                         : "Enum identifier (%s) not found";
    ReportError(format, NameOf(tag));
  }
  t.name = nullptr;
  // Clears what the tag's record had in value, which ExApplyDeclarator would otherwise take as a
  // pointer space.
  t.value = 0xffffffff;
  t.SetSt(stComputed);
  t.SetHeld(false);
  r = t;
}

int PqFSpaceName(const char* keyword) {
  if (!std::strcmp(keyword, "code") || !std::strcmp(keyword, "hcode")) return pqCode;
  if (!std::strcmp(keyword, "idat") || !std::strcmp(keyword, "data") ||
      !std::strcmp(keyword, "mem"))
    return pqIdat;
  // Any other keyword gives xdat, also the default for pointers without a qualifier.
  return pqXdat;
}

// The space qualifier is kept in the value field of the type record until
// the declarator's pointer levels take it; 0xffffffff means none.
void ExSpaceQualifier(Se& r, Se& type, Se& space) {
  r = type;
  r.value = uint32_t(PqFSpaceName(NameOf(space)));
}

// A declarator counts its levels in bitWidth, so that one deeper than the
// six a type holds is reported with the type it applies to.
void ExLevels(Se& r, int q, const Se* inner) {
  Se d = seNil;
  PushTq(d, q);
  if (q == tqArray) d.dim[0] = -1;
  // The count goes on past the limit while the levels are no longer copied: seven nested levels
  // give bitWidth 7 but a depth of 1.
  d.bitWidth = 1 + (inner ? inner->bitWidth : 0);
  if (inner && d.bitWidth <= kTqLevels) {
    // The new level is level 0, so the inner levels and their dimensions move up by one.
    for (int level = 0; level < TqDepth(*inner); level++) {
      PushTq(d, GetTq(*inner, level));
      d.dim[level + 1] = inner->dim[level];
    }
  }
  r = d;
}

void ExApplyDeclarator(Se& r, Se& type, Se& decl) {
  Se t = type;
  int base = TqDepth(t), n = TqDepth(decl);
  // Tests bitWidth rather than n, which is too small for an overlong declarator, and does so
  // before any level is added.
  if (base + int(decl.bitWidth) > kTqLevels)
    ReportError("%s has more than %d dimensions", BtName(t.bt()), kTqLevels);
  // One space serves all pointer levels of this declarator.
  int pq = type.value == 0xffffffff ? pqXdat : int(type.value);
  for (int level = 0; level < n; level++) {
    int q = GetTq(decl, level);
    PushTq(t, q);
    if (q == tqPtr) SetPq(t, base + level, pq);
    t.dim[base + level] = decl.dim[level];
  }
  // The qualifier is used up, so it cannot reach a later declarator applied to this result.
  t.value = 0xffffffff;
  r = t;
}
