// The debug-block builder: collects the nest of IEEE-695 debug blocks in
// memory while its user reads or makes them, so that the whole tree can be
// written out in order after the last close. Up to 30 blocks stay open at
// once; each entry goes to a sub-block of its kind under the innermost open
// block. Nesting that file data drives too deep, or a close with no open
// block, is refused with a library error.
#pragma once

#include <cstdint>

#include "objlib/i3e_expr.h"
#include "objlib/ut_pool.h"

constexpr int DBG_MAX_NESTING = 30;

// Kinds (low five bits of the kind word) and the mode bits of opened blocks.
enum : uint16_t {
  DB_TYPES = 1,
  DB_BLOCK = 2,  // opened by the user, or a root
  DB_LINES = 3,
  DB_SYMS = 4,
  DB_SYMS2 = 5,
  DB_ITEMS = 6,
  DB_LINS = 0x20,  // assembler-level information
  DB_ASMD = 0x40,
  DB_GLOB = 0x80,
};

struct I3E_LINK {
  I3E_LINK* next;
  void* item;  // the caller's pointer, or an operand cell
};

struct I3E_DSYM {
  I3E_DSYM* next;
  EXPR cell;  // copied
  uint32_t value;
};

struct I3E_DITEM {
  I3E_DITEM* next;
  char* name;  // heap copy, or null
  int16_t v1, v2;
  int32_t v3, v4;
};

struct I3E_DBLOCK {
  I3E_DBLOCK* next;   // next sibling
  void* list;         // children (I3E_DBLOCK) or, in a sub-block, its entries
  uint16_t kind;      // kind | mode bits
  int16_t db_levl;    // level it was opened at; -1 for a root
  char* name;         // heap copy, or null
  I3E_LINK* end;      // link items added by the close
  I3E_LINK* operands; // an opened block's operands, in push order
  void* last;         // last child or entry, for appending
  I3E_DBLOCK* last_asm;  // last child at assembler level
};

inline int i3e_dbg_kind(const I3E_DBLOCK* b) { return b->kind & 0x1F; }

// levels (0..2) roots nested in one another, the innermost named; the
// level becomes levels.
void i3e_dbg_init(int levels, ut_pool_hook hook, intptr_t user, const char* module);
// Opens a block under the current one (mode 0, DB_LINS, DB_ASMD or
// DB_GLOB); the operand tree's holders are unwound into the returned list.
// Null (and the operands freed) with "dbg_lvl < DBG_MAX_NESTING" when 30
// blocks are open already.
I3E_LINK* i3e_dbg_open(const char* name, int mode, EXPR* operands);
int i3e_dbg_add_type(void* item);
int i3e_dbg_add_line(void* item);
int i3e_dbg_add_sym(const EXPR* cell, uint32_t value);
int i3e_dbg_add_sym2(const EXPR* cell, uint32_t value);
int i3e_dbg_add_item(const char* name, int16_t v1, int16_t v2, int32_t v3, int32_t v4);
// Closes the innermost opened block with item on its end list; null with
// "dbg_lvl>0 && cur_bb[dbg_lvl]!=NULL && cur_bb[dbg_lvl]->db_levl!=-1"
// when no opened block is left.
I3E_LINK* i3e_dbg_close(void* item);
I3E_DBLOCK* i3e_dbg_root();
int i3e_dbg_level();
void i3e_dbg_asm_enter();
int i3e_dbg_asm_leave();  // -1 with "dbg_ass >= 0" when not inside

// Frees the tree and the pools (part of i3e_reset).
void i3e_dbg_reset();
