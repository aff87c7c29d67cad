// The expression evaluator's operations: what each production of the
// grammar does with its value records (assignment, address and
// dereference, members, casts, sizeof, the conditional and logical
// operators that skip what C does not evaluate, the explicit scope forms,
// and the building of type names). Errors are user errors.
#pragma once

#include <cstdint>

#include "kernel/value.h"

// The state of one parse: its token feed and its result.
struct ExprParse {
  Se result = seNil;
  bool first = true;  // the dispatcher's current token is the first one
  int last = 0;       // the last token handed to the parser
  // Open parentheses, and a bit for each (up to 32 deep) that holds a
  // type name: after its ')' a cast's operand follows, not an operator.
  int parens = 0;
  uint32_t type_parens = 0;
};

// The grammar's entry (expr_grammar.y): 0 when the line was accepted.
int RunExprParser(ExprParse& parse);

using SeBinaryOp = void (*)(Se& result, Se& left, Se& right);

void ExResult(ExprParse& parse, const Se& value);
void ExComma(Se& r, Se& left, Se& right);
void ExBinary(SeBinaryOp op, Se& r, Se& left, Se& right);
void ExAssign(Se& r, Se& x, Se& y);
void ExCompound(SeBinaryOp op, Se& r, Se& x, Se& y);

// && and ||: Begin decides from the left operand whether the right one is
// evaluated (marker in m); End combines.
void ExLogicalBegin(Se& m, Se& left, bool is_or);
void ExLogicalEnd(SeBinaryOp op, Se& r, Se& left, Se& m, Se& right);
// c ? a : b, with a marker after the condition and one after the first
// branch.
void ExCondThen(Se& m1, Se& cond);
void ExCondElse(Se& m2, Se& m1, Se& a);
void ExCondEnd(Se& r, Se& m1, Se& a, Se& m2, Se& b);

void ExAddr(Se& r, Se& x);
void ExDeref(Se& r, Se& p);
void ExPlus(Se& r, Se& x);
void ExNeg(Se& r, Se& x);
// ++ and -- (step 1 or -1), before or after the operand.
void ExIncrement(Se& r, Se& x, int step, bool post);
// sizeof: its operand (an expression or a type) was parsed after
// ExSkipBegin, so nothing of it was evaluated.
void ExSkipBegin();
void ExSizeof(Se& r, Se& x);
void ExCast(Se& r, Se& type, Se& x);
void ExSpace(Se& r, Se& space, Se& x);
void ExIndex(Se& r, Se& a, Se& i);
void ExMember(Se& r, Se& s, Se& name);
void ExArrow(Se& r, Se& p, Se& name);
void ExCall(Se& r, Se& f);
void ExArg(Se& r);

void ExCurrentLocation(Se& r);
void ExGlobalOnly(Se& r, Se& name);
void ExLineOfRoutine(Se& r, Se& routine, Se& line);
void ExLocalOfFrame(Se& r, Se& frame, Se& name);
void ExLocalOfProc(Se& r, Se& proc, Se& name);
void ExStaticOfModule(Se& r, Se& module, Se& name);

// Type names. A declarator is a record whose levels (innermost first) are
// those to push on the base type.
void ExBasicType(Se& r, int bt);
void ExUnsigned(Se& r, Se& type);
void ExTagType(Se& r, int bt, Se& tag);
void ExSpaceQualifier(Se& r, Se& type, Se& space);
void ExLevels(Se& r, int q, const Se* inner);
void ExApplyDeclarator(Se& r, Se& type, Se& decl);

// The pointer space (pq) that an address-space keyword names.
int PqFSpaceName(const char* keyword);
