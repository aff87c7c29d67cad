// IEEE-695 expressions: trees of cells built on a stack of 10 trees while a
// record is read or written, copied, freed, and evaluated in place. A cell is
// a nine-byte number (a leaf), an operator with two links, or a variable
// (letter and index). Stack misuse that file data can cause (an eleventh
// tree, too few operands, a code that is no operator) is refused with the
// library error of its condition, never an abort.
#pragma once

#include <cstdint>

#include "objlib/i3e_num.h"

struct MUFOM;
struct I3E_VARTAB;

// Codes of the cell: numbers 0x80..0x88 and 0x8F, operators 0x90..0xBF,
// variables 0xC1..0xDA (0xC0 | letter, A = 1).
struct EXPR : I3E_NUM {
  uint32_t index;   // variable: its index
  uint16_t width;   // variable: fixed width in bytes, 0 when none
  uint16_t depth;   // operator: height of the tree it roots (bounded)
  EXPR* a;          // operator: first link
  EXPR* b;          // operator: second link (the partner in 0x93/0x95 cells)
};

constexpr uint8_t EXPR_NOP = 0xA0;  // holder of two further operands
constexpr int STACK_SIZE = 10;
// Trees deeper than this are refused ("expression nested too deeply"), so
// that walking a tree from a file never exhausts the machine's stack.
constexpr int EXPR_MAX_DEPTH = 1000;

inline bool i3e_is_op(uint8_t code) { return code >= 0x90 && code <= 0xBF; }
inline bool i3e_is_var(uint8_t code) { return code >= 0xC1 && code <= 0xDA; }

// Number cells store the width in their code, variables in their width
// field: 0, 2 (value cut to its low w bytes), 1 (no number), -1 (w bad).
int i3e_num_set_width(EXPR* cell, int w);

// Each push gives 0, or -1 when refused ("sp < STACK_SIZE", or out of
// memory after the hook).
int i3e_exp_push_long(int32_t v);
int i3e_exp_push_ulong(uint32_t v);
int i3e_exp_push_short(int16_t v);
int i3e_exp_push_num(uint16_t v);
int i3e_exp_push_empty();                     // a number of code 0x80
int i3e_exp_push_copy(const EXPR* tree);
int i3e_exp_push_mufom(const MUFOM* record);  // null pushes the number 0
int i3e_exp_push_var(int letter, uint32_t index);
// Takes the operator's operands from the stack (see the .cc for which go
// where) and pushes the operator; -1 with "sp >= n" when too few trees,
// with "IS_EXPR_OPERAND( ex ) || ex->t.ype == EXPR_NOP" for a bad code.
int i3e_exp_push_op(int code);
int i3e_exp_dup();
int i3e_exp_swap();
// The top tree, now the caller's; null with "sp >= 1" when empty.
EXPR* i3e_exp_pop();
int i3e_exp_set_width(int w);
// Trees held on the stack.
int i3e_exp_depth();
// Frees every tree on the stack.
void i3e_exp_clear();

EXPR* i3e_expr_copy(const EXPR* tree);  // null when out of memory
void i3e_expr_free(EXPR* tree);

// The value of a variable's record, or null when it has none.
using i3e_value_hook = EXPR* (*)(MUFOM* record);
// Evaluates the tree in place: variables whose records have a value (and
// are not weak externals) are replaced by a copy of it, operators over
// numbers fold. 0 when the tree has become one number, non-zero otherwise.
// table null means the library's own variable table.
int i3e_eval(EXPR* tree, i3e_value_hook hook, const I3E_VARTAB* table);
using i3e_range_hook = void (*)(const char* text);
i3e_range_hook i3e_set_range_hook(i3e_range_hook hook);
// The tree the outermost evaluation started from; the first X or I
// variable's record it met (null when none).
EXPR* i3e_eval_root();
MUFOM* i3e_eval_symbol();

// Empties the stack and the evaluation state (part of i3e_reset).
void i3e_expr_reset();
