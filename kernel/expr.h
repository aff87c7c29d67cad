// The command language's expression evaluator: EvalExpression parses the
// rest of the command line, from the lexer's current token, as a C
// expression and leaves its value in a value record. It stops at the end
// of the line, at ';', '{', '}', '/' and '@', at a '?' without its ':',
// and at a command word directly after an operand; that token is then the lexer's current one, so
// the dispatcher can go on with it. Parse and evaluation errors are user
// errors that abandon the command line.
#pragma once

#include <cstdint>

#include "kernel/value.h"

// The value of the expression; the blank record (seNil) when the line or
// command has none.
void EvalExpression(Se& result);

// True when the record is the blank record: no expression was given.
bool IsBlankValue(const Se& value);

// An expression argument of a command as a 32-bit long (its value
// converted to long); 0 when none was given.
int32_t EvalInt(Se& value);

// The value converted to a 32-bit long.
int32_t SeToLong(Se& value);
