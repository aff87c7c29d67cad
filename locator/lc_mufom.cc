// The variable table of the object file being read.
#include "locator/lc_mufom.h"

#include <cstring>
#include <string>
#include <vector>

#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_hash2.h"
#include "locator/lc_job.h"
#include "locator/lc_expr.h"
#include "locator/lc_locat.h"
#include "locator/lc_scan.h"
#include "locator/lc_sect.h"
#include "objlib/eel_model.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_expr.h"
#include "objlib/ut_pool.h"

// Holds the variables of one object file by letter and index, then turns the values of public
// symbols into located numbers. While an object is read, its records are entered, looked up and
// given expression trees as values; lc_var_clear then empties the slots for the next object but
// spares symbols that belong to a file or the symbol hash. Externals are bound while values still
// refer to a section, the fix-ups then replace those values by plain numbers, and publishing hands
// the symbols to the library.
I3E_VARTAB lc_vartab;

namespace {

// The low five bits give the same row for a character and for its letter byte: 'I' (0x49) and 0xC9
// both give 9.
int row_of(int letter) { return letter & 0x1F; }

// Index 1024 is place 0 of page 1. With make false a missing page gives null, but a letter or
// index out of range is fatal either way.
MUFOM** slot(int letter, uint32_t index, bool make) {
  int row = row_of(letter);
  if (row >= MUFOM_ROWS || index > MUFOM_MAX_INDEX) object_malformed();
  MUFOM**& page = lc_vartab.page[row][index / MUFOM_PAGE];
  if (!page) {
    if (!make) return nullptr;
    page = static_cast<MUFOM**>(ut_block_alloc(sizeof(MUFOM*) * MUFOM_PAGE));
    if (!page) report(lcm::F411);
  }
  return &page[index % MUFOM_PAGE];
}

}  // namespace

// When the slot is taken, a record passed in is left untouched and stays with the caller.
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

// The range is tested here first, so a lookup outside the table gives null where slot would end
// the run.
MUFOM* lc_var_find(int letter, uint32_t index) {
  if (row_of(letter) >= MUFOM_ROWS || index > MUFOM_MAX_INDEX) return nullptr;
  MUFOM** s = slot(letter, index, false);
  return s ? *s : nullptr;
}

EXPR* lc_var_value(int letter, uint32_t index) {
  MUFOM* m = lc_var_find(letter, index);
  return m ? static_cast<LcSymbol*>(m)->value_expr : nullptr;
}

// The old tree is freed before the new one is stored, so the value passed in must not be the tree
// the record already holds.
void lc_var_set(int letter, uint32_t index, EXPR* value) {
  LcSymbol* s = static_cast<LcSymbol*>(lc_var_get(letter, index, nullptr));
  i3e_expr_free(s->value_expr);
  s->value_expr = value;
}

void lc_var_clear() {
  for (auto& row : lc_vartab.page)
    for (MUFOM** page : row) {
      if (!page) continue;
      for (int i = 0; i < MUFOM_PAGE; ++i) {
        MUFOM* m = page[i];
        if (!m) continue;
        page[i] = nullptr;
        // Every record is read as an LcSymbol, so the library must have been set to that record
        // size before it allocated any.
        LcSymbol* s = static_cast<LcSymbol*>(m);
        // Such a symbol is still reached through its file or by name, and the fix-ups need its
        // name and value later, so it is only detached.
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
  // Appending at the tail keeps the order read; the zeroed block already ends the list and leaves
  // the reference unbound.
  LcExternal** tail = reinterpret_cast<LcExternal**>(&file->externals);
  while (*tail) tail = &(*tail)->next;
  *tail = e;
  return e;
}

namespace {

// The node of a section index of a file's load module (not a companion).
LcSection* section_of_file(const LcInputFile* file, uint32_t index) {
  // Files of one load module share this list and may use the same index, so the file is compared
  // as well.
  for (LcSection* n = lc_module_data(file)->sections; n; n = n->next)
    if (n->file == file && n->index == index && !(n->state & LC_SS_COMPANION)) return n;
  return nullptr;
}

// The value with the section's L taken as 0: the offset within it.
bool offset_in_section(const EXPR* value, uint32_t index, uint64_t* offset) {
  EXPR* copy = i3e_expr_copy(value);
  if (!copy) report(lcm::F411);
  // Replace every L<index> by 0 before the evaluation.
  std::vector<EXPR*> stack{copy};
  while (!stack.empty()) {
    EXPR* e = stack.back();
    stack.pop_back();
    if (!e) continue;
    if (e->code == (0xC0 | ('L' & 0x1F)) && e->index == index) {
      I3E_NUM zero;
      i3e_u64_to_num(0, &zero);
      // Only the number part of the cell is overwritten, which turns the variable L (code 0xCC)
      // into a constant 0.
      static_cast<I3E_NUM&>(*e) = zero;
      e->index = 0;
      continue;
    }
    if (i3e_is_op(e->code) || e->code == EXPR_NOP) {
      stack.push_back(e->a);
      // These two codes take a single operand, so b is not followed.
      if (e->code != 0x93 && e->code != 0x95) stack.push_back(e->b);
    }
  }
  // Evaluation changes the tree, hence the copy: the symbol keeps its own value if this does not
  // fold.
  bool folded = lc_eval_in_place(copy, offset);
  i3e_expr_free(copy);
  return folded;
}

// Leaves the symbol's value alone unless its section was placed and the rest of the expression
// folds to an offset.
void fix_up(LcSymbol* s, const LcInputFile* defining) {
  uint32_t index = expr_section_of(s->value_expr);
  if (!index) return;  // an absolute value stays as it is
  const LcInputFile* file = lc_qualified_file(s->name);
  LcSection* node = file ? section_of_file(file, index) : nullptr;
  if (!node) node = section_of_file(defining, index);
  if (!node || !(node->state & LC_SS_PLACED)) return;
  uint64_t offset = 0;
  if (!offset_in_section(s->value_expr, index, &offset)) return;
  const EE_LAYOUT* cluster = static_cast<const EE_LAYOUT*>(node->cluster);
  const EE_MAP* memory = eel_layout_memory(cluster);
  const EE_CHIP* chips = memory ? eel_map_chips(memory) : nullptr;
  int k = lc_log2(static_cast<unsigned>(chips ? eel_chip_width(chips) : 8));
  unsigned unit = s->value / 16;
  // An attribute value of 128 gives 8 bits, so l is 3; below 16 the unit is 0 and the section's
  // own unit is used.
  int l = unit ? lc_log2(unit) : lc_log2(node->mau_bits);
  int space_bits = lc_log2(static_cast<unsigned>(lc_cluster_space_mau(cluster)));
  uint64_t in_chips = lc_shift(lc_node_address(node, 0), space_bits - k);
  // The offset is already in the symbol's units, so only the address is shifted. With 8-bit chips
  // (k = 3) and a 16-bit symbol (l = 4), chip address 0x2000 becomes 0x1000, and offset 0x10 makes
  // it 0x1010.
  EXPR* located = lc_number_cell(offset + lc_shift(in_chips, k - l));
  if (!located) report(lcm::F411);
  i3e_expr_free(s->value_expr);
  s->value_expr = located;
}

}  // namespace

// The name is cut at its first colon, and the first input file with exactly that name wins.
LcInputFile* lc_qualified_file(const char* name) {
  const char* colon = name ? std::strchr(name, ':') : nullptr;
  if (!colon) return nullptr;
  std::string file(name, static_cast<size_t>(colon - name));
  for (LcInputFile* f = lc.first_input; f; f = f->next)
    if (f->name && file == f->name) return f;
  return nullptr;
}

// Has to run before lc_apply_fixups, which replaces the section reference in a value by a number
// and so leaves nothing to bind by.
void lc_bind_externals() {
  for (LcInputFile* f = lc.first_input; f; f = f->next) {
    if (f->kind == 0 || f->kind == 8) continue;
    for (LcExternal* e = static_cast<LcExternal*>(f->externals); e; e = e->next) {
      const char* name = e->symbol ? e->symbol->name : nullptr;
      if (!name || std::strncmp(name, "__lc_", 5) == 0) continue;
      if (!e->symbol->value_expr) {
        report(lcm::E243, name);
        continue;
      }
      const LcInputFile* owner = lc_qualified_file(name);
      if (!owner) continue;  // not qualified, or by a file not given: unbound
      uint32_t index = expr_section_of(e->symbol->value_expr);
      if (LcSection* node = index ? section_of_file(owner, index) : nullptr) {
        e->section = node;
        e->processes = lc_process_count(owner);
        e->addresses = node->addresses;
      }
    }
  }
}

void lc_apply_fixups() {
  for (LcInputFile* f = lc.first_input; f; f = f->next) {
    if (f->kind == 0 || f->kind == 8) continue;
    for (LcSymbol* s = f->symbols; s; s = s->file_next)
      if (s->value_expr) fix_up(s, f);
  }
}

void lc_publish_publics() {
  for (LcInputFile* f = lc.first_input; f; f = f->next) {
    if (f->kind == 0 || f->kind == 8) continue;
    std::vector<LcSymbol*> in_order;
    // define_public puts each new symbol at the head of the list, so A, B, C is stored as C, B, A;
    // inserting at the front restores the order read.
    for (LcSymbol* s = f->symbols; s; s = s->file_next) in_order.insert(in_order.begin(), s);
    for (LcSymbol* s : in_order)
      if (i3e_ivar_assign(s) < 0) report(lcm::F411);
  }
}

void lc_var_release() {
  // The records are reached through the pages, so they must go first.
  lc_var_clear();
  for (auto& row : lc_vartab.page)
    for (MUFOM**& page : row) {
      ut_block_free(page);
      page = nullptr;
    }
}
