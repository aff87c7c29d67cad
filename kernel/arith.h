// Typed arithmetic of the expression evaluator: one operation per C
// operator on value records. A binary operation first applies the type
// rules (CheckBinaryOperands), then reads both operands in the result's
// arithmetic kind (SeKind) and writes the result's value bytes in that
// kind; only the value bytes of the result change after that. The kinds
// have fixed widths: int 16 bits, long and address 32, whatever the
// target's sizes. Errors ("Divide by zero", "Float not allowed in '%c'",
// ...) are user errors.
#pragma once

#include "kernel/value.h"

// The arithmetic kind: bt without qualifier levels, 1 (address) with one.
int SeKind(const Se& se);

void SeMul(Se& result, Se& left, Se& right);
void SeDiv(Se& result, Se& left, Se& right);
void SeMod(Se& result, Se& left, Se& right);
void SeAdd(Se& result, Se& left, Se& right);
void SeSub(Se& result, Se& left, Se& right);
void SeShl(Se& result, Se& left, Se& right);
void SeShr(Se& result, Se& left, Se& right);
void SeLt(Se& result, Se& left, Se& right);
void SeGt(Se& result, Se& left, Se& right);
void SeLe(Se& result, Se& left, Se& right);
void SeGe(Se& result, Se& left, Se& right);
void SeEq(Se& result, Se& left, Se& right);
void SeNe(Se& result, Se& left, Se& right);
void SeAnd(Se& result, Se& left, Se& right);
void SeXor(Se& result, Se& left, Se& right);
void SeOr(Se& result, Se& left, Se& right);
void SeLogAnd(Se& result, Se& left, Se& right);
void SeLogOr(Se& result, Se& left, Se& right);

void SeNot(Se& result, Se& operand);
void SeCompl(Se& result, Se& operand);

// Whether the value is non-zero in its kind (0.0 counts as zero).
bool SeTruth(Se& se);
