// The variable table of the object file being read.
#include "locator/lc_mufom.h"

#include <cstring>

#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_hash2.h"
#include "locator/lc_job.h"
#include "locator/lc_scan.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_expr.h"
#include "objlib/ut_pool.h"

I3E_VARTAB lc_vartab;

namespace {

int row_of(int letter) { return letter & 0x1F; }

MUFOM** slot(int letter, uint32_t index, bool make) {
  int row = row_of(letter);
  if (row >= MUFOM_ROWS) report(lcm::F412, static_cast<unsigned long>(lc.object_stream ? object_offset() : 0));
  if (index > MUFOM_MAX_INDEX)
    report(lcm::F412, static_cast<unsigned long>(lc.object_stream ? object_offset() : 0));
  MUFOM**& page = lc_vartab.page[row][index / MUFOM_PAGE];
  if (!page) {
    if (!make) return nullptr;
    page = static_cast<MUFOM**>(ut_block_alloc(sizeof(MUFOM*) * MUFOM_PAGE));
    if (!page) report(lcm::F411);
  }
  return &page[index % MUFOM_PAGE];
}

}  // namespace

int lc_var_define(int letter, uint32_t index, MUFOM* record) {
  MUFOM** s = slot(letter, index, true);
  if (*s) return 1;
  if (!record) {
    record = i3e_mufom_alloc();
    if (!record) report(lcm::F411);
  }
  record->letter = static_cast<uint8_t>(0xC0 | row_of(letter));
  record->index = index;
  *s = record;
  return 0;
}

MUFOM* lc_var_get(int letter, uint32_t index, MUFOM* record) {
  lc_var_define(letter, index, record);
  return *slot(letter, index, true);
}

MUFOM* lc_var_find(int letter, uint32_t index) {
  if (row_of(letter) >= MUFOM_ROWS || index > MUFOM_MAX_INDEX) return nullptr;
  MUFOM** s = slot(letter, index, false);
  return s ? *s : nullptr;
}

void lc_var_clear() {
  for (auto& row : lc_vartab.page)
    for (MUFOM** page : row) {
      if (!page) continue;
      for (int i = 0; i < MUFOM_PAGE; ++i) {
        MUFOM* m = page[i];
        if (!m) continue;
        page[i] = nullptr;
        LcSymbol* s = static_cast<LcSymbol*>(m);
        if (s->file || s->hashed) {
          m->letter = 0;
          m->index = 0;
          continue;
        }
        i3e_str_free(m->name);
        m->name = nullptr;
        i3e_expr_free(s->value_expr);
        s->value_expr = nullptr;
        i3e_mufom_free(m);
      }
    }
}

LcExternal* lc_add_external(LcInputFile* file, LcSymbol* symbol) {
  LcExternal* e = static_cast<LcExternal*>(lc_zalloc(sizeof(LcExternal)));
  e->symbol = symbol;
  LcExternal** tail = reinterpret_cast<LcExternal**>(&file->externals);
  while (*tail) tail = &(*tail)->next;
  *tail = e;
  return e;
}

void lc_bind_externals() {
  for (LcInputFile* f = lc.first_input; f; f = f->next) {
    if (f->kind == 0 || f->kind == 8) continue;
    for (LcExternal* e = static_cast<LcExternal*>(f->externals); e; e = e->next) {
      const char* name = e->symbol ? e->symbol->name : nullptr;
      if (!name || std::strncmp(name, "__lc_", 5) == 0) continue;
      if (!e->symbol->value_expr) report(lcm::E243, name);
    }
  }
}

void lc_var_release() {
  lc_var_clear();
  for (auto& row : lc_vartab.page)
    for (MUFOM**& page : row) {
      ut_block_free(page);
      page = nullptr;
    }
}
