// MUFOM variables: one record per IEEE-695 variable (a letter and an index:
// I5 the fifth public, X3 an external, N7 a local name, L2/S2 section 2's
// base and size), reached by letter and index through a paged table and by
// name through a hash of 128 chains. Indices that file data gives out of the
// table's range, and the letter Z, are refused with a library error.
#pragma once

#include <cstdint>

struct EXPR;

// The library's header of every variable record; the user's part follows
// it (the record size is set with i3e_set_mufom_size).
struct MUFOM {
  char* name;        // heap copy, or null
  MUFOM* next;       // next record in the name-hash chain
  uint32_t index;
  uint8_t letter;    // 0xC0 | (letter & 0x1F); 0 when not assigned
  uint16_t attr;     // attribute type of the record's attribute record
  uint16_t flags;    // top bit: weak external (its value is not substituted)
  uint32_t value;    // the attribute's second number; for N: name written
};

constexpr int MUFOM_ROWS = 26;      // letters & 0x1F = 0..25 (Z has no row)
constexpr int MUFOM_PAGES = 128;
constexpr int MUFOM_PAGE = 1024;
constexpr uint32_t MUFOM_MAX_INDEX = MUFOM_PAGES * MUFOM_PAGE - 1;
constexpr uint16_t MUFOM_WEAK = 0x8000;

// 26 rows of 128 page pointers; a page, made zero-filled on first use, holds
// 1024 record pointers. The library keeps one; users may keep their own.
struct I3E_VARTAB {
  MUFOM** page[MUFOM_ROWS][MUFOM_PAGES];
};
extern I3E_VARTAB i3e_vartab;

// The record in a table's slot, or null (also for a letter or index out of
// range).
MUFOM* i3e_vartab_find(const I3E_VARTAB* table, int letter, uint32_t index);
// Index one past the highest slot that may be used in a row (for walking).
uint32_t i3e_vartab_limit(const I3E_VARTAB* table, int letter);

// The library's table. assign: 0 stored (the record takes letter and
// index), 1 when the slot holds a record already, -1 when refused (letter or
// index out of range, or no page could be obtained).
int i3e_mufom_assign(int letter, uint32_t index, MUFOM* record);
void i3e_mufom_unassign(int letter, uint32_t index, MUFOM* record);

using i3e_init_hook = void (*)(MUFOM* record);
// The record in the slot, or a new one given to init (is_new set); null when
// refused.
MUFOM* i3e_var_get(int letter, uint32_t index, i3e_init_hook init, int* is_new);
// Moves the record to another slot: 1 done, 0 when it has this letter
// already or the new slot is taken (it is then unassigned).
int i3e_var_set(int letter, uint32_t index, MUFOM* record);
// Unhashes, unassigns and frees the record: 1 when it was assigned.
int i3e_var_delete(MUFOM* record);
// Calls hook with, then deletes, every record of the letter's row, and
// returns the row's pages.
void i3e_var_free_letter(int letter, i3e_init_hook hook);
// Clears the record in place: deleted and allocated again at its address.
void i3e_var_reset(MUFOM* record);

using i3e_assign_fn = int (*)(MUFOM* record, EXPR* value);
void i3e_set_assign_hook(i3e_assign_fn hook);
int i3e_assign(MUFOM* record, EXPR* value);

// Records by name.
int i3e_symb_hash(const char* name);  // the chain, 0..127
MUFOM* i3e_symb_find(const char* name);
MUFOM* i3e_symb_get(const char* name);  // null when out of memory
MUFOM* i3e_symb_remove(const char* name);

// Numbered kinds. The gets return the named record, made an N (X, I)
// variable with the next index of its letter as the text in the .cc says;
// the assigns give a record the kind and return its index, or -1 when it
// has the kind already (or is refused).
MUFOM* i3e_nvar_get(const char* name, i3e_init_hook init);
long i3e_nvar_assign(MUFOM* record);
uint32_t i3e_nvar_next();
MUFOM* i3e_xvar_get(const char* name, i3e_init_hook init);
long i3e_xvar_assign(MUFOM* record);
MUFOM* i3e_ivar_get(const char* name, i3e_init_hook init);
long i3e_ivar_assign(MUFOM* record);

// Empties the table, the name hash and the counters (part of i3e_reset).
void i3e_var_reset_all();
