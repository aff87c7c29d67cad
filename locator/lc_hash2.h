// The locator's symbol hash: the public and external symbols of all input
// files by name, in 128 chains (the library's name hash function), newest
// first in each chain. Symbol records are MUFOM records of the library with
// the locator's fields after the library's header.
#pragma once

#include <cstdint>

#include "objlib/i3e_var.h"

struct EXPR;
struct LcInputFile;

struct LcSymbol : MUFOM {
  EXPR* value_expr;     // the symbol's value, or null
  LcInputFile* file;    // the input file whose symbol list holds it
  LcSymbol* file_next;  // next symbol of that list
  bool hashed;          // in the symbol hash: outlives every object's table
  uint32_t type;        // type index of its attribute record (the object's)
};

// The symbol of that name, or null.
LcSymbol* lc_find_symbol(const char* name);

// The symbol of that name, made (a cleared record with a copy of the name,
// at the head of its chain) when there is none. Out of memory is F411.
LcSymbol* lc_enter_symbol(const char* name);

// Empties the chains and frees the names; the records themselves go with
// the library's reset, which must come after this.
void lc_reset_symbols();
