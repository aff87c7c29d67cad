// @(#)i3e_var.cc	1.1
#include "objlib/i3e_var.h"

#include <cstring>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_lib.h"

I3E_VARTAB i3e_vartab;

static MUFOM* name_hash[128];
static uint32_t next_n = 0, next_x = 0, next_i = 0;
static i3e_assign_fn mf_assign = nullptr;

static uint8_t letter_code(int letter) { return uint8_t(0xC0 | (letter & 0x1F)); }
static int row_of(int letter) { return letter & 0x1F; }

// ---- the paged table ----

MUFOM* i3e_vartab_find(const I3E_VARTAB* t, int letter, uint32_t index) {
  int row = row_of(letter);
  if (row >= MUFOM_ROWS || index > MUFOM_MAX_INDEX) return nullptr;
  MUFOM** page = t->page[row][index / MUFOM_PAGE];
  return page ? page[index % MUFOM_PAGE] : nullptr;
}

uint32_t i3e_vartab_limit(const I3E_VARTAB* t, int letter) {
  int row = row_of(letter);
  if (row >= MUFOM_ROWS) return 0;
  for (int p = MUFOM_PAGES; p > 0; --p)
    if (t->page[row][p - 1]) return uint32_t(p) * MUFOM_PAGE;
  return 0;
}

// The slot of letter and index, its page made when needed; null when the
// slot lies outside the table or no page can be had.
static MUFOM** slot(int letter, uint32_t index, bool make) {
  int row = row_of(letter);
  if (row >= MUFOM_ROWS || index > MUFOM_MAX_INDEX) {
    i3e_error("MUFOM variable index out of range");
    return nullptr;
  }
  MUFOM**& page = i3e_vartab.page[row][index / MUFOM_PAGE];
  if (!page) {
    if (!make) return nullptr;
    page = static_cast<MUFOM**>(ut_block_alloc(MUFOM_PAGE * sizeof(MUFOM*)));
    if (!page) {
      i3e_out_of_memory();
      return nullptr;
    }
  }
  return &page[index % MUFOM_PAGE];
}

int i3e_mufom_assign(int letter, uint32_t index, MUFOM* record) {
  MUFOM** s = slot(letter, index, true);
  if (!s) return -1;
  if (*s) return 1;
  *s = record;
  record->letter = letter_code(letter);
  record->index = index;
  return 0;
}

void i3e_mufom_unassign(int letter, uint32_t index, MUFOM* record) {
  int row = row_of(letter);
  MUFOM** page = row < MUFOM_ROWS && index <= MUFOM_MAX_INDEX
                     ? i3e_vartab.page[row][index / MUFOM_PAGE]
                     : nullptr;
  I3E_ASSERT(page && page[index % MUFOM_PAGE], "MUFOM_PP( letter, index, mufom ) != NULL");
  MUFOM** tmp_pp = &page[index % MUFOM_PAGE];
  I3E_ASSERT(*tmp_pp == record, "*tmp_pp == mp");
  *tmp_pp = nullptr;
  record->letter = 0;
  record->index = 0;
}

static void unassign(MUFOM* m) {
  if (m->letter) i3e_mufom_unassign(m->letter, m->index, m);
}

// ---- records by letter ----

MUFOM* i3e_var_get(int letter, uint32_t index, i3e_init_hook init, int* is_new) {
  if (is_new) *is_new = 0;
  MUFOM* m = i3e_mufom_alloc();
  if (!m) return nullptr;
  int r = i3e_mufom_assign(letter, index, m);
  if (r != 0) {
    i3e_mufom_free(m);
    return r == 1 ? i3e_vartab_find(&i3e_vartab, letter, index) : nullptr;
  }
  if (is_new) *is_new = 1;
  if (init) init(m);
  return m;
}

int i3e_var_set(int letter, uint32_t index, MUFOM* record) {
  if (record->letter == letter_code(letter)) return 0;
  unassign(record);
  return i3e_mufom_assign(letter, index, record) == 0 ? 1 : 0;
}

// Takes the record out of its name chain, whichever name it is under.
static void unhash(MUFOM* m) {
  if (!m->name) return;
  for (MUFOM** p = &name_hash[i3e_symb_hash(m->name)]; *p; p = &(*p)->next)
    if (*p == m) {
      *p = m->next;
      m->next = nullptr;
      return;
    }
}

int i3e_var_delete(MUFOM* record) {
  int was = record->letter != 0;
  // A named record is hashed whether or not it is assigned: unhash it in
  // every case so that no chain keeps a freed record.
  unhash(record);
  i3e_str_free(record->name);
  record->name = nullptr;
  unassign(record);
  i3e_mufom_free(record);
  return was;
}

void i3e_var_free_letter(int letter, i3e_init_hook hook) {
  int row = row_of(letter);
  if (row >= MUFOM_ROWS) return;
  for (MUFOM**& page : i3e_vartab.page[row]) {
    if (!page) continue;
    for (int i = 0; i < MUFOM_PAGE; ++i)
      if (MUFOM* m = page[i]) {
        if (hook) hook(m);
        i3e_var_delete(m);
      }
    ut_block_free(page);
    page = nullptr;
  }
}

void i3e_var_reset(MUFOM* record) {
  MUFOM* old_mp = record;
  i3e_var_delete(record);
  MUFOM* new_mp = i3e_mufom_alloc();
  I3E_ASSERT(new_mp == old_mp, "new_mp == old_mp");
}

void i3e_set_assign_hook(i3e_assign_fn hook) { mf_assign = hook; }

int i3e_assign(MUFOM* record, EXPR* value) {
  I3E_ASSERT(mf_assign != nullptr, "mf_assign != NULL");
  return mf_assign(record, value);
}

// ---- records by name ----

int i3e_symb_hash(const char* name) {
  uint8_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
    h = uint8_t(*p + 4 * h);
  return h & 0x7F;
}

MUFOM* i3e_symb_find(const char* name) {
  for (MUFOM* m = name_hash[i3e_symb_hash(name)]; m; m = m->next)
    if (m->name && std::strcmp(m->name, name) == 0) return m;
  return nullptr;
}

MUFOM* i3e_symb_get(const char* name) {
  if (MUFOM* m = i3e_symb_find(name)) return m;
  MUFOM* m = i3e_mufom_alloc();
  if (!m) return nullptr;
  m->name = i3e_strdup(name);
  if (!m->name) {
    i3e_mufom_free(m);
    return nullptr;
  }
  MUFOM*& head = name_hash[i3e_symb_hash(name)];
  m->next = head;
  head = m;
  return m;
}

MUFOM* i3e_symb_remove(const char* name) {
  MUFOM* m = i3e_symb_find(name);
  if (m) unhash(m);
  return m;
}

// ---- numbered kinds ----

// Gives the record the letter with the next index of its counter.
static long take_next(MUFOM* m, int letter, uint32_t& counter) {
  unassign(m);
  uint32_t index = counter++;
  if (i3e_mufom_assign(letter, index, m) != 0) return -1;
  return long(index);
}

// A named record, fresh ones given to init first; null when out of memory.
static MUFOM* named(const char* name, i3e_init_hook init, bool& fresh) {
  fresh = i3e_symb_find(name) == nullptr;
  MUFOM* m = i3e_symb_get(name);
  if (m && fresh && init) init(m);
  return m;
}

MUFOM* i3e_nvar_get(const char* name, i3e_init_hook init) {
  bool fresh;
  MUFOM* m = named(name, init, fresh);
  if (!m) return nullptr;
  if (m->letter == letter_code('N') || m->letter == letter_code('I')) return m;
  return take_next(m, 'N', next_n) < 0 ? nullptr : m;
}

long i3e_nvar_assign(MUFOM* record) {
  if (record->letter == letter_code('N')) return -1;
  return take_next(record, 'N', next_n);
}

uint32_t i3e_nvar_next() { return next_n++; }

MUFOM* i3e_xvar_get(const char* name, i3e_init_hook init) {
  bool fresh;
  MUFOM* m = named(name, init, fresh);
  if (!m || !fresh) return m;
  return take_next(m, 'X', next_x) < 0 ? nullptr : m;
}

long i3e_xvar_assign(MUFOM* record) {
  if (record->letter == letter_code('X')) return -1;
  return take_next(record, 'X', next_x);
}

MUFOM* i3e_ivar_get(const char* name, i3e_init_hook init) {
  bool fresh;
  MUFOM* m = named(name, init, fresh);
  if (!m) return nullptr;
  if (m->letter == letter_code('I')) return m;
  return take_next(m, 'I', next_i) < 0 ? nullptr : m;
}

long i3e_ivar_assign(MUFOM* record) {
  if (record->letter == letter_code('I')) return -1;
  return take_next(record, 'I', next_i);
}

void i3e_var_reset_all() {
  // The records themselves go back with the allocator's blocks.
  // The names are the table's to free; a record may be in the table, in a
  // name chain or in both, so each name is cleared where it is freed.
  for (auto& row : i3e_vartab.page)
    for (MUFOM**& page : row) {
      if (page)
        for (int i = 0; i < MUFOM_PAGE; ++i)
          if (MUFOM* m = page[i]) {
            i3e_str_free(m->name);
            m->name = nullptr;
          }
      ut_block_free(page);
      page = nullptr;
    }
  for (MUFOM*& head : name_hash) {
    for (MUFOM* m = head; m; m = m->next) {
      i3e_str_free(m->name);
      m->name = nullptr;
    }
    head = nullptr;
  }
  next_n = next_x = next_i = 0;
  mf_assign = nullptr;
}
