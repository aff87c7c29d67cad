// @(#)i3e_dbg.cc	1.1
#include "objlib/i3e_dbg.h"

#include <cstring>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_lib.h"

static UT_POOL block_pool, link_pool, sym_pool, item_pool;
static bool pools_live = false;
static ut_pool_hook dbg_hook = nullptr;
static intptr_t dbg_user = 0;

static int dbg_lvl = -1;
static I3E_DBLOCK* cur_bb[DBG_MAX_NESTING];
static int dbg_ass = 0;
static I3E_DBLOCK* root = nullptr;

static void setup_pools() {
  if (pools_live) return;
  ut_plinit(&block_pool, sizeof(I3E_DBLOCK), 30, dbg_hook, dbg_user);
  ut_plinit(&link_pool, sizeof(I3E_LINK), 30, dbg_hook, dbg_user);
  ut_plinit(&sym_pool, sizeof(I3E_DSYM), 30, dbg_hook, dbg_user);
  ut_plinit(&item_pool, sizeof(I3E_DITEM), 10, dbg_hook, dbg_user);
  pools_live = true;
}

// A name copy; the hook runs when none can be had.
static bool copy_name(const char* name, char** out) {
  *out = nullptr;
  if (!name) return true;
  auto* s = static_cast<char*>(ut_block_alloc(std::strlen(name) + 1));
  if (!s) {
    if (dbg_hook) dbg_hook(dbg_user);
    return false;
  }
  std::strcpy(s, name);
  *out = s;
  return true;
}

static I3E_DBLOCK* new_block(uint16_t kind, int16_t level, const char* name) {
  setup_pools();
  auto* b = static_cast<I3E_DBLOCK*>(ut_plalloc(&block_pool));
  if (!b) return nullptr;
  b->next = nullptr;
  b->list = b->last = nullptr;
  b->last_asm = nullptr;
  b->end = b->operands = nullptr;
  b->kind = kind;
  b->db_levl = level;
  if (!copy_name(name, &b->name)) {
    ut_plfree(&block_pool, b);
    return nullptr;
  }
  return b;
}

static void append_child(I3E_DBLOCK* parent, I3E_DBLOCK* child) {
  if (parent->last)
    static_cast<I3E_DBLOCK*>(parent->last)->next = child;
  else
    parent->list = child;
  parent->last = child;
  if (child->kind & DB_LINS) parent->last_asm = child;
}

void i3e_dbg_init(int level, ut_pool_hook hook, intptr_t user, const char* module) {
  I3E_ASSERT(dbg_lvl == -1, "dbg_lvl == -1");
  I3E_ASSERT(level >= 0 && level < 3, "level >= 0 && level < 3");
  dbg_hook = hook;
  dbg_user = user;
  setup_pools();
  I3E_DBLOCK* outer = nullptr;
  for (int i = 0; i <= level; ++i) {
    I3E_DBLOCK* b = new_block(DB_BLOCK, -1, i == level ? module : nullptr);
    if (!b) return;
    if (outer)
      append_child(outer, b);
    else
      root = b;
    cur_bb[i] = outer = b;
  }
  dbg_lvl = level;
  dbg_ass = 0;
}

I3E_DBLOCK* i3e_dbg_root() {
  if (!root) root = new_block(DB_BLOCK, -1, nullptr);
  return root;
}

int i3e_dbg_level() { return dbg_lvl; }

// The operands held by the tree's holders, in push order; empty holders
// and the holders themselves go back to the cell allocator.
static I3E_LINK* unwind(EXPR* e, I3E_LINK** tail, bool* failed) {
  if (!e) return nullptr;
  if (e->code == EXPR_NOP) {
    EXPR* a = e->a;
    EXPR* b = e->b;
    i3e_cell_free(e);
    I3E_LINK* first = unwind(a, tail, failed);
    I3E_LINK* rest = unwind(b, tail, failed);
    return first ? first : rest;
  }
  auto* l = static_cast<I3E_LINK*>(ut_plalloc(&link_pool));
  if (!l) {
    i3e_expr_free(e);
    *failed = true;
    return nullptr;
  }
  l->item = e;
  l->next = nullptr;
  if (*tail) (*tail)->next = l;
  *tail = l;
  return l;
}

I3E_LINK* i3e_dbg_open(const char* name, int mode, EXPR* operands) {
  I3E_ASSERT(mode == DB_GLOB || mode == DB_LINS || mode == DB_ASMD || mode == 0,
             "mode == DB_GLOB || mode == DB_LINS || mode == DB_ASMD || mode == 0");
  I3E_ASSERT(dbg_lvl >= 0, "dbg_lvl >= 0");
  if (!(dbg_lvl + 1 < DBG_MAX_NESTING)) {
    i3e_error("dbg_lvl < DBG_MAX_NESTING");
    i3e_expr_free(operands);
    return nullptr;
  }
  if (dbg_ass) mode |= DB_LINS;
  I3E_DBLOCK* b = new_block(uint16_t(mode | DB_BLOCK), int16_t(dbg_lvl + 1), name);
  if (!b) {
    i3e_expr_free(operands);
    return nullptr;
  }
  append_child(cur_bb[dbg_lvl], b);
  cur_bb[++dbg_lvl] = b;
  I3E_LINK* tail = nullptr;
  bool failed = false;
  b->operands = unwind(operands, &tail, &failed);
  return b->operands;
}

// The sub-block of kind k that an entry goes to, made when the current
// block's last child is not one.
static I3E_DBLOCK* sub_block(uint16_t k) {
  I3E_ASSERT(dbg_lvl >= 0 && cur_bb[dbg_lvl], "dbg_lvl >= 0");
  I3E_DBLOCK* cur = cur_bb[dbg_lvl];
  auto* last = static_cast<I3E_DBLOCK*>(cur->last);
  if (k == DB_LINES && dbg_ass && last && !(last->kind & DB_LINS)) last = cur->last_asm;
  if (last && last->kind < 256 && (last->kind & 0x1F) == k) return last;
  uint16_t kind = k;
  if (dbg_ass && (k == DB_LINES || k == DB_ITEMS)) kind |= DB_LINS;
  I3E_DBLOCK* b = new_block(kind, int16_t(dbg_lvl), nullptr);
  if (b) append_child(cur, b);
  return b;
}

static void append_entry(I3E_DBLOCK* sub, void* entry) {
  // Every entry kind starts with its next link.
  *static_cast<void**>(entry) = nullptr;
  if (sub->last)
    *static_cast<void**>(sub->last) = entry;
  else
    sub->list = entry;
  sub->last = entry;
}

static int add_link(uint16_t kind, void* item) {
  I3E_DBLOCK* sub = sub_block(kind);
  if (!sub) return -1;
  auto* l = static_cast<I3E_LINK*>(ut_plalloc(&link_pool));
  if (!l) return -1;
  l->item = item;
  append_entry(sub, l);
  return 0;
}

int i3e_dbg_add_type(void* item) { return add_link(DB_TYPES, item); }
int i3e_dbg_add_line(void* item) { return add_link(DB_LINES, item); }

static int add_sym(uint16_t kind, const EXPR* cell, uint32_t value) {
  I3E_DBLOCK* sub = sub_block(kind);
  if (!sub) return -1;
  auto* s = static_cast<I3E_DSYM*>(ut_plalloc(&sym_pool));
  if (!s) return -1;
  if (cell) s->cell = *cell;
  s->value = value;
  append_entry(sub, s);
  return 0;
}

int i3e_dbg_add_sym(const EXPR* cell, uint32_t value) { return add_sym(DB_SYMS, cell, value); }
int i3e_dbg_add_sym2(const EXPR* cell, uint32_t value) { return add_sym(DB_SYMS2, cell, value); }

int i3e_dbg_add_item(const char* name, int16_t v1, int16_t v2, int32_t v3, int32_t v4) {
  I3E_DBLOCK* sub = sub_block(DB_ITEMS);
  if (!sub) return -1;
  auto* it = static_cast<I3E_DITEM*>(ut_plalloc(&item_pool));
  if (!it) return -1;
  if (!copy_name(name, &it->name)) {
    ut_plfree(&item_pool, it);
    return -1;
  }
  it->v1 = v1;
  it->v2 = v2;
  it->v3 = v3;
  it->v4 = v4;
  append_entry(sub, it);
  return 0;
}

I3E_LINK* i3e_dbg_close(void* item) {
  if (!(dbg_lvl > 0 && cur_bb[dbg_lvl] != nullptr && cur_bb[dbg_lvl]->db_levl != -1)) {
    i3e_error("dbg_lvl>0 && cur_bb[dbg_lvl]!=NULL && cur_bb[dbg_lvl]->db_levl!=-1");
    return nullptr;
  }
  I3E_DBLOCK* b = cur_bb[dbg_lvl];
  auto* l = static_cast<I3E_LINK*>(ut_plalloc(&link_pool));
  if (l) {
    l->item = item;
    l->next = nullptr;
    I3E_LINK** p = &b->end;
    while (*p) p = &(*p)->next;
    *p = l;
  }
  cur_bb[dbg_lvl--] = nullptr;
  return l;
}

void i3e_dbg_asm_enter() { ++dbg_ass; }

int i3e_dbg_asm_leave() {
  if (!(dbg_ass > 0)) {
    i3e_error("dbg_ass >= 0");
    return -1;
  }
  --dbg_ass;
  return 0;
}

// Names are the only heap memory outside the pools.
static void free_names(I3E_DBLOCK* b) {
  for (; b; b = b->next) {
    ut_block_free(b->name);
    int k = i3e_dbg_kind(b);
    if (k == DB_ITEMS)
      for (auto* it = static_cast<I3E_DITEM*>(b->list); it; it = it->next) ut_block_free(it->name);
    else if (k == DB_BLOCK)
      free_names(static_cast<I3E_DBLOCK*>(b->list));
  }
}

void i3e_dbg_reset() {
  free_names(root);
  root = nullptr;
  if (pools_live) {
    ut_plmfree(&block_pool);
    ut_plmfree(&link_pool);
    ut_plmfree(&sym_pool);
    ut_plmfree(&item_pool);
  }
  pools_live = false;
  dbg_lvl = -1;
  std::memset(cur_bb, 0, sizeof cur_bb);
  dbg_ass = 0;
  dbg_hook = nullptr;
  dbg_user = 0;
}
