// Helpers of the locator over IEEE-695 numbers and expressions: record
// bodies read and written as numbers, values written as address bytes, and
// the trees of the object grammar turned into the library's cells.
#pragma once

#include <cstdint>

struct EXPR;
struct LcExpr;

// Reads one number from a body (one byte below 0x80, else 0x80+n and n
// bytes, most significant first) and advances the cursor; `end` bounds it
// (a number cut by the end reads what is there).
uint64_t read_number(const uint8_t*& cursor, const uint8_t* end);

// Writes a 16-bit value as a number: 0xFFFF as 0x88 and eight 0xFF bytes,
// values above 127 as 0x80+n and the significant bytes, others as one byte.
// Returns the position after the last byte written (at most 9 bytes).
uint8_t* write_number(uint8_t* cursor, uint16_t value);

// The low `width` bytes of the value, most significant first, zero-filled
// in front when the value is shorter.
void number_to_address_bytes(uint64_t value, uint8_t* buffer, int width);

// The grammar's tree as library cells (the layout the library builds: a
// holder for the third and fourth operands). Null when cells run out (the
// library's out-of-memory hook has run).
EXPR* lc_expr_to_tree(const LcExpr& e);
