// The locator's table of IEEE-695 variables of the object file being read:
// 26 rows by letter, 128 pages of 1024 record pointers each, pages made on
// first use and kept. The grammar enters every variable it reads here and
// evaluations look variables up in it (it has the library's table shape).
#pragma once

#include <cstdint>

#include "objlib/i3e_var.h"

struct EXPR;

extern I3E_VARTAB lc_vartab;

// Enters `record` (a new one when null) at letter and index: 1 when the
// slot is taken (nothing changes), else 0. The record gets the letter byte
// and the index. An index above 131071 is F412; a page that cannot be had
// is F411.
int lc_var_define(int letter, uint32_t index, MUFOM* record);

// lc_var_define, then the record in that slot (the old one when taken).
MUFOM* lc_var_get(int letter, uint32_t index, MUFOM* record);

// The record in a slot, or null.
MUFOM* lc_var_find(int letter, uint32_t index);

// The value of the variable at letter and index (null when it has none),
// and a new value for it (the record made when needed; the old value is
// freed, the new one is the table's).
EXPR* lc_var_value(int letter, uint32_t index);
void lc_var_set(int letter, uint32_t index, EXPR* value);

// After each object file: symbols (of a file's list, or of the symbol hash)
// stay with letter and index cleared, every other record goes back to the
// library with its name and value; the slots empty, the pages stay.
void lc_var_clear();

// The file's external references, in the order read.
struct LcInputFile;
struct LcSymbol;
struct LcSection;
struct LcExternal {
  LcExternal* next;
  LcSymbol* symbol;
  // Bound after pass 1 when the name is qualified by an input file
  // ("file:name"): that file's section of the value, the process count of
  // its load module and the section's addresses.
  LcSection* section;
  uint32_t processes;
  const uint64_t* addresses;
};
LcExternal* lc_add_external(LcInputFile* file, LcSymbol* symbol);

// After pass 1: every external must name a symbol that has a value (E243);
// the locator's own labels ("__lc_...") are the section table's. A name
// qualified by an input file is bound to that file's section.
void lc_bind_externals();

// The input file that a qualified name ("file:name") names, or null.
LcInputFile* lc_qualified_file(const char* name);

// After the locate step: every public whose value lies in a section of its
// file (or of the file its name is qualified by) gets its located address
// as a plain number, in units of the symbol (its attribute value / 16
// bits), shifted from the chips' width where they differ.
void lc_apply_fixups();

// After the fix-ups: every public, in file order, becomes an I variable of
// the library's table (the output's external part).
void lc_publish_publics();

// Frees the pages too (the end of a run).
void lc_var_release();
