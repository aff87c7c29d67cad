// Helpers of the locator over IEEE-695 numbers and expressions: record
// bodies read and written as numbers, values written as address bytes, the
// trees of the object grammar turned into the library's cells, and
// evaluation through the locator's variable table.
#pragma once

#include <cstdint>

struct EXPR;
struct LcExpr;
struct MUFOM;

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

// The value expression of a variable record (every record is a symbol
// record of the locator's size): the hook of every evaluation.
EXPR* variable_value(MUFOM* record);

// A number as a cell; null when cells run out (the out-of-memory hook ran).
EXPR* lc_number_cell(uint64_t value);

// Evaluates the tree in place through the locator's variable table; true
// with the number when it folds to one (an omitted field is none).
bool lc_eval_in_place(EXPR* tree, uint64_t* result);

// The same on a copy of the expression, which stays as it is.
bool lc_eval_number(const EXPR* value, uint64_t* result);

// The same through the library's table of the merged program (the output
// sections); null is no value.
bool lc_fold_value(const EXPR* value, uint64_t* result);

// A number is returned as it is; an operator or variable is evaluated in
// place through the variable table; a chain of no-operation holders (0xA0)
// is unwound to its first real operand, the empty holders freed.
EXPR* expr_simplify(EXPR* e);

// The first real operand of a list of no-operation holders, unlinked from
// it (the cursor then holds the rest).
EXPR* expr_take_first(EXPR** cursor);

// Every L or R variable becomes S + L of the same index (when `rewrite`);
// 0 when the expression holds an S variable itself, else 1.
int expr_relocatable(EXPR* e, int rewrite);

// The index of the first section variable (L, P, R or S) met, 0 when none.
uint32_t expr_section_of(const EXPR* e);
