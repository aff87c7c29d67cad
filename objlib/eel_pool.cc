// @(#)eel_pool.cc	1.1
// Allocation of the description model: one pool and one live count per
// record kind (ten records a block), the string pool of 1024-byte items for
// names, number lists and include records, the constructor and destructor hooks, and
// eel_free_model, which empties everything at once.
#include <cstring>

#include "objlib/eel_records.h"
#include "objlib/i3e_lib.h"
#include "objlib/ut_pool.h"

EEL_MODEL eel_model;
// While set, a pool that cannot grow throws instead of giving null.
bool eel_loading = false;

eel_ctor eel_chip_ctor = nullptr, eel_layout_ctor = nullptr;
eel_lm_ctor_t eel_lm_ctor = nullptr;
eel_dtor eel_chip_dtor = nullptr, eel_layout_dtor = nullptr, eel_lm_dtor = nullptr;

namespace {

// Indexed by eel_kind, so the order here must follow that enumeration; a size in the wrong place
// would make a pool hand out records of the wrong length.
constexpr size_t kRecordSize[EEL_KINDS] = {
    sizeof(EE_AMODE),   sizeof(EE_SPACE),   sizeof(EE_BUS), sizeof(EE_CHIP), sizeof(EE_LAYOUT),
    sizeof(EE_SECTION), sizeof(EE_LOADMOD), sizeof(EE_MAP), sizeof(EE_CELL),
};

UT_POOL pools[EEL_KINDS];
// A count of 0 means the kind's pool is not set up: take sets it up on the first record and
// give_back frees it with the last.
int live[EEL_KINDS];

UT_POOL string_pool;
bool strings_live = false;
// The item now being filled and the bytes used in it; null makes eel_var_pool fetch a new one.
char* string_item = nullptr;
size_t string_used = 0;

// A pool that cannot grow abandons a running load; outside one the caller
// gets null.
void out_of_memory(intptr_t) {
  if (eel_loading) throw eel_abandon{3};
}

void* take(eel_kind kind) {
  if (live[kind]++ == 0) ut_plinit(&pools[kind], kRecordSize[kind], 10, out_of_memory, 0);
  void* p = ut_plalloc(&pools[kind]);
  if (!p) --live[kind];
  return p;
}

// The record must come from this kind's pool. Returning the last one frees the pool's blocks, so
// no pointer of that kind may be used afterwards.
void give_back(eel_kind kind, void* p) {
  ut_plfree(&pools[kind], p);
  if (--live[kind] == 0) ut_plmfree(&pools[kind]);
}

// Follows map_next only, reading it before the entry goes back; entries reached through map_chain
// are not freed here.
void free_map_list(EE_MAP* m) {
  while (m) {
    EE_MAP* next = m->map_next;
    eel_free_map(m);
    m = next;
  }
}

// Sets the code 0x80, which eel_sec_address reports for a section that was given no address.
void set_zero(I3E_NUM* n) { *n = I3E_NUM{0x80, {}}; }

}  // namespace

// Null for either hook turns it off, since each is tested before it is called.
void eel_set_layout_hooks(eel_ctor ctor, eel_dtor dtor) {
  eel_layout_ctor = ctor;
  eel_layout_dtor = dtor;
}
void eel_set_chip_hooks(eel_ctor ctor, eel_dtor dtor) {
  eel_chip_ctor = ctor;
  eel_chip_dtor = dtor;
}
void eel_set_lm_hooks(eel_lm_ctor_t ctor, eel_dtor dtor) {
  eel_lm_ctor = ctor;
  eel_lm_dtor = dtor;
}

int eel_live_count(eel_kind kind) { return live[kind]; }

EE_AMODE* eel_new_amode() {
  auto* p = static_cast<EE_AMODE*>(take(EEL_AMODE));
  if (p) p->am_mau = 8;
  return p;
}
void eel_free_amode(EE_AMODE* p) { give_back(EEL_AMODE, p); }

EE_SPACE* eel_new_space() {
  auto* p = static_cast<EE_SPACE*>(take(EEL_SPACE));
  if (p) p->sp_mau = 8;
  return p;
}
void eel_free_space(EE_SPACE* p) {
  free_map_list(p->sp_maps);
  give_back(EEL_SPACE, p);
}

EE_BUS* eel_new_bus() {
  auto* p = static_cast<EE_BUS*>(take(EEL_BUS));
  if (p) p->bus_mau = 8;
  return p;
}
void eel_free_bus(EE_BUS* p) {
  free_map_list(p->bus_maps);
  free_map_list(p->bus_mems);
  give_back(EEL_BUS, p);
}

EE_CHIP* eel_new_chip() {
  auto* p = static_cast<EE_CHIP*>(take(EEL_CHIP));
  if (!p) return nullptr;
  p->ch_width = 8;
  set_zero(&p->ch_start);
  if (eel_chip_ctor) p->ch_user = eel_chip_ctor();
  return p;
}
void eel_free_chip(EE_CHIP* p) {
  // Runs while the record is still intact, so the hook can read it.
  if (eel_chip_dtor) eel_chip_dtor(p->ch_user, p);
  give_back(EEL_CHIP, p);
}

EE_LAYOUT* eel_new_layout(int kind) {
  auto* p = static_cast<EE_LAYOUT*>(take(EEL_LAYOUT));
  if (!p) return nullptr;
  p->lay_kind = uint8_t(kind);
  set_zero(&p->lay_value);
  if (eel_layout_ctor) p->lay_user = eel_layout_ctor();
  return p;
}
void eel_free_layout(EE_LAYOUT* p) {
  if (eel_layout_dtor) eel_layout_dtor(p->lay_user, p);
  give_back(EEL_LAYOUT, p);
}

EE_SECTION* eel_new_section() {
  auto* p = static_cast<EE_SECTION*>(take(EEL_SECTION));
  if (!p) return nullptr;
  p->sec_prio = 0x7fff;
  // All bits set means no restriction: by_attributes then refuses no request for a forbidden bit,
  // and the kept mask removes nothing.
  p->sec_allowed = 0xffff;
  p->sec_kept = 0xffff;
  set_zero(&p->sec_addr);
  set_zero(&p->sec_len);
  return p;
}
void eel_free_section(EE_SECTION* p) { give_back(EEL_SECTION, p); }

EE_LOADMOD* eel_new_loadmod() {
  auto* p = static_cast<EE_LOADMOD*>(take(EEL_LOADMOD));
  // The hook gets the record before its creator has filled in a name or process ids.
  if (p && eel_lm_ctor) p->lm_user = eel_lm_ctor(p);
  return p;
}
void eel_free_loadmod(EE_LOADMOD* p) {
  if (eel_lm_dtor) eel_lm_dtor(p->lm_user, p);
  // The ids are a heap array outside the pool and would be lost with the record.
  delete[] p->lm_pids;
  give_back(EEL_LOADMOD, p);
}

EE_MAP* eel_new_map() {
  auto* p = static_cast<EE_MAP*>(take(EEL_MAP));
  if (!p) return nullptr;
  set_zero(&p->map_daddr);
  set_zero(&p->map_saddr);
  set_zero(&p->map_len);
  p->map_smau = p->map_dmau = 8;
  return p;
}
void eel_free_map(EE_MAP* p) { give_back(EEL_MAP, p); }

EE_CELL* eel_new_cell() { return static_cast<EE_CELL*>(take(EEL_CELL)); }
void eel_free_cell(EE_CELL* p) {
  // Unlike give_back this leaves the count alone, so the pool stays set up even when the last cell
  // returns; eel_free_cells takes it down.
  ut_plfree(&pools[EEL_CELL], p);
}
void eel_free_cells() {
  if (live[EEL_CELL] != 0) ut_plmfree(&pools[EEL_CELL]);
  live[EEL_CELL] = 0;
}

// Hands out pieces of the current item in turn, with no way to return one. The length must not
// exceed an item, which is also what ends the loop: a fresh item has room for any permitted
// length.
void* eel_var_pool(size_t len) {
  I3E_ASSERT(len <= EEL_VAR_POOL_SIZE, "len <= VAR_POOL_SIZE");
  for (;;) {
    if (!strings_live) {
      ut_plinit(&string_pool, EEL_VAR_POOL_SIZE, 1, out_of_memory, 0);
      strings_live = true;
    }
    if (!string_item) {
      string_item = static_cast<char*>(ut_plalloc(&string_pool));
      if (!string_item) return nullptr;
      string_used = 0;
    }
    // With 1000 of 1024 bytes used, 24 are left: a request for 30 moves on to a new item and
    // starts at offset 0.
    if (EEL_VAR_POOL_SIZE - string_used >= len) break;
    string_item = nullptr;  // the rest of this item is not used again
  }
  void* p = string_item + string_used;
  // Records with pointers live here too: offsets stay pointer-aligned.
  string_used += (len + 7) & ~size_t(7);
  return p;
}

char* eel_strdup(const char* text) {
  size_t n = std::strlen(text) + 1;
  // Text over 1023 characters is cut to fit one item, which is why the terminator is written
  // separately below.
  if (n > EEL_VAR_POOL_SIZE) n = EEL_VAR_POOL_SIZE;
  auto* p = static_cast<char*>(eel_var_pool(n));
  if (!p) return nullptr;
  std::memcpy(p, text, n - 1);
  p[n - 1] = '\0';
  return p;
}

// Every record and string pointer handed out before is invalid afterwards. The hooks stay
// installed, and a second call finds the counts at 0 and frees no pool.
int eel_free_model() {
  // Process ids live on the heap: give them back before the pool goes.
  for (EE_LOADMOD* lm = eel_model.lms; lm; lm = lm->lm_next) delete[] lm->lm_pids;
  for (int k = 0; k < EEL_KINDS; ++k) {
    if (live[k] != 0) ut_plmfree(&pools[k]);
    live[k] = 0;
  }
  if (strings_live) ut_plmfree(&string_pool);
  strings_live = false;
  // Must be cleared along with the pool, or the next eel_var_pool would hand out freed memory.
  string_item = nullptr;
  string_used = 0;
  eel_model = EEL_MODEL{};
  eel_dsc_reset_reader();
  return 0;
}
