// @(#)i3e_alloc.cc	1.1
#include "objlib/i3e_alloc.h"

#include <cstring>
#include <vector>

#include "objlib/i3e_expr.h"
#include "objlib/i3e_lib.h"
#include "objlib/i3e_var.h"

constexpr size_t CELLS_PER_BLOCK = 512;
constexpr size_t MUFOMS_PER_BLOCK = 512;
constexpr size_t ALIGN = alignof(std::max_align_t);

static ut_pool_hook oom_hook = nullptr;
static intptr_t oom_user = 0;

// Every block obtained, so that a reset can give them back; the allocators
// themselves never return a block.
static std::vector<void*> blocks;

static EXPR* cell_free_list = nullptr;
static EXPR* cell_block = nullptr;
static size_t cells_used = 0;
static size_t cell_total = 0;

static size_t mf_mufom_size = sizeof(MUFOM);
static MUFOM* mufom_free_list = nullptr;
static char* mufom_block = nullptr;
static size_t mufom_offset = 0;
static size_t mufom_total = 0;

// Records are laid end to end in a block: keep each one aligned.
static size_t stride() { return (mf_mufom_size + ALIGN - 1) / ALIGN * ALIGN; }

static void* new_block(size_t bytes) {
  void* b = ut_block_alloc(bytes);
  if (!b) {
    i3e_out_of_memory();
    return nullptr;
  }
  blocks.push_back(b);
  return b;
}

void i3e_out_of_memory() {
  if (oom_hook) oom_hook(oom_user);
}

EXPR* i3e_cell_alloc() {
  if (cell_free_list) {
    EXPR* c = cell_free_list;
    cell_free_list = c->a;
    std::memset(c, 0, sizeof *c);
    return c;
  }
  if (!cell_block || cells_used == CELLS_PER_BLOCK) {
    auto* b = static_cast<EXPR*>(new_block(CELLS_PER_BLOCK * sizeof(EXPR)));
    if (!b) return nullptr;
    cell_block = b;
    cells_used = 0;
    cell_total += CELLS_PER_BLOCK * sizeof(EXPR);
  }
  return &cell_block[cells_used++];
}

void i3e_cell_free(EXPR* cell) {
  if (!cell) return;
  cell->a = cell_free_list;
  cell_free_list = cell;
}

MUFOM* i3e_mufom_alloc() {
  if (mufom_free_list) {
    MUFOM* m = mufom_free_list;
    mufom_free_list = m->next;
    std::memset(static_cast<void*>(m), 0, mf_mufom_size);
    return m;
  }
  if (!mufom_block || mufom_offset >= MUFOMS_PER_BLOCK * stride()) {
    I3E_ASSERT(mf_mufom_size >= sizeof(MUFOM), "mf_mufom_size >= sizeof( MUFOM )");
    auto* b = static_cast<char*>(new_block(MUFOMS_PER_BLOCK * stride()));
    if (!b) return nullptr;
    mufom_block = b;
    mufom_offset = 0;
    mufom_total += MUFOMS_PER_BLOCK * stride();
  }
  auto* m = reinterpret_cast<MUFOM*>(mufom_block + mufom_offset);
  mufom_offset += stride();
  return m;
}

void i3e_mufom_free(MUFOM* record) {
  if (!record) return;
  record->next = mufom_free_list;
  mufom_free_list = record;
}

void i3e_set_mufom_size(size_t s, ut_pool_hook hook, intptr_t user) {
  I3E_ASSERT(s >= sizeof(MUFOM), "s >= sizeof( MUFOM )");
  if (s != mf_mufom_size) {
    // Records of the old size cannot be handed out again as the new size.
    mufom_free_list = nullptr;
    mufom_block = nullptr;
  }
  mf_mufom_size = s;
  oom_hook = hook;
  oom_user = user;
}

size_t i3e_mufom_size() { return mf_mufom_size; }
size_t i3e_cell_bytes() { return cell_total; }
size_t i3e_mufom_bytes() { return mufom_total; }

char* i3e_strdup(const char* text) {
  if (!text) return nullptr;
  size_t n = std::strlen(text) + 1;
  auto* s = static_cast<char*>(ut_block_alloc(n));
  if (!s) {
    i3e_out_of_memory();
    return nullptr;
  }
  std::memcpy(s, text, n);
  return s;
}

void i3e_str_free(char* text) { ut_block_free(text); }

void i3e_alloc_reset() {
  for (void* b : blocks) ut_block_free(b);
  blocks.clear();
  cell_free_list = nullptr;
  cell_block = nullptr;
  cells_used = cell_total = 0;
  mf_mufom_size = sizeof(MUFOM);
  mufom_free_list = nullptr;
  mufom_block = nullptr;
  mufom_offset = mufom_total = 0;
  oom_hook = nullptr;
  oom_user = 0;
}
