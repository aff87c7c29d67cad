// @(#)eel_resolve.cc	1.1
// The resolution passes of a description load: names of map destinations
// and chips become the records, every address mode, space and bus is
// flattened so that each entry leads through its chain to one memory entry,
// overlaps are reported, the layout learns its memory, a description
// without load modules gets the default one, and the layout's sections are
// ordered, resolved and fitted.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "objlib/eel_load.h"
#include "objlib/eel_map.h"
#include "objlib/eel_records.h"
#include "objlib/i3e_lib.h"

namespace {

// Stored in am_state, sp_state and bus_state. BUSY marks a record whose list is being rebuilt, so
// meeting it again on the way down means the definitions form a loop.
enum { FRESH = 0, BUSY = 1, DONE = 2 };
// Chains of definitions deeper than this are refused rather than followed.
constexpr int kMaxDepth = 256;
// Number of enter calls now nested. An eel_abandon thrown while flattening skips the decrement, so
// eel_resolve_model sets it back to 0 at its start.
int depth = 0;

uint64_t val(const I3E_NUM& n) { return i3e_num_value(&n); }
void put(I3E_NUM& n, uint64_t v) { i3e_u64_to_num(v, &n); }
bool power_of_two(unsigned v) { return v != 0 && (v & (v - 1)) == 0; }

// The align and page variants lead to the same kinds of record as the plain ones, so lookups and
// flattened entries use only the plain kind.
uint8_t norm(uint8_t k) {
  if (k == EE_MAP_AMODE_ALIGN) return EE_MAP_AMODE;
  return k == EE_MAP_SPACE_PAGE ? uint8_t(EE_MAP_SPACE) : k;
}

const char* dest_word(uint8_t k) {
  k = norm(k);
  return k == EE_MAP_AMODE ? "amode" : k == EE_MAP_SPACE ? "space" : "bus";
}

const char* owner_kind_word(uint8_t k) {
  switch (k) {
    case 0: return "";
    case 1: return "addressing mode";
    case 2: case 3: case 4: return "logical space";
    case 5: return "physical bus";
    default: return "chips";
  }
}

void* find_dest(uint8_t k, const char* name) {
  switch (norm(k)) {
    case EE_MAP_AMODE: return eel_find_amode_name(name);
    case EE_MAP_SPACE: return eel_find_space(name);
    default: return eel_find_bus(name);
  }
}

void* list_head(uint8_t k) {
  switch (norm(k)) {
    case EE_MAP_AMODE: return eel_model.amodes;
    case EE_MAP_SPACE: return eel_model.spaces;
    default: return eel_model.buses;
  }
}

// Afterwards *p is already the following entry, so a caller that drops must not advance p as well.
void drop(EE_MAP** p) {
  EE_MAP* m = *p;
  *p = m->map_next;
  eel_free_map(m);
}

enum Which { NOT_BUSES, BUSES_ONLY };

// Passes 1 to 3: map destinations by name.
void resolve_list(EE_MAP** list, uint8_t okind, const char* owner_word, const char* owner, Which which) {
  for (EE_MAP** p = list; *p;) {
    EE_MAP* m = *p;
    bool bus = m->map_dknd == EE_MAP_BUS;
    // Skips entries already resolved and those that belong to the other pass. An entry with a kind
    // out of range is not a bus, so the NOT_BUSES pass is the one that rejects it.
    if ((m->map_flags & EE_MAP_RESOLVED) || (which == NOT_BUSES) == bus) {
      p = &m->map_next;
      continue;
    }
    if (m->map_dknd < EE_MAP_AMODE || m->map_dknd > EE_MAP_BUS || !m->map_dst.name) {
      eel_report_error("No destination in map definition for %s %s", owner_word, owner);
      drop(p);
      continue;
    }
    void* d = find_dest(m->map_dknd, m->map_dst.name);
    if (!d) {
      if (bus)
        eel_report_error("Cannot find bus '%s' in definition for space %s", m->map_dst.name, owner);
      else
        eel_report_error("Cannot find %s '%s' in definition for %s %s", dest_word(m->map_dknd), m->map_dst.name,
                         owner_word, owner);
      // After an unknown name the entry is bound to the first record of the wanted kind, so that
      // the load can go on and report further errors. Only when the model has no record of that
      // kind is the entry dropped.
      d = list_head(m->map_dknd);
      if (!d) {
        drop(p);
        continue;
      }
    }
    // This overwrites the name in the same union, so the messages above had to be written first.
    // From here on the flag is what tells a record pointer from a name.
    m->map_dst.any = d;
    m->map_flags |= EE_MAP_RESOLVED;
    m->map_okind = okind;
    p = &m->map_next;
  }
}

// Ends only because link_chip never lets a chain of either sort close on itself.
bool reaches(const EE_CHIP* from, const EE_CHIP* target, bool series) {
  for (const EE_CHIP* c = from; c; c = series ? c->ch_series : c->ch_beside)
    if (c == target) return true;
  return false;
}

// Links c after prev, unless prev already has another partner or the link
// would close a loop.
void link_chip(EE_CHIP* prev, EE_CHIP* c, bool series) {
  EE_CHIP*& slot = series ? prev->ch_series : prev->ch_beside;
  // Starting the search at c also catches c == prev. The first partner a chip gets stays: a chip
  // used in several memory entries keeps its earlier link, and the later one is skipped without a
  // message.
  if (slot || reaches(c, prev, series)) return;
  slot = c;
}

// The size of a chip group in units of the bus.
uint64_t group_length(const EE_CHIP* first, unsigned bus_mau) {
  unsigned w = unsigned(eel_chip_width(first));
  // A width that is not a power of two cannot be scaled by shifting, so the size is passed on as
  // it is. flatten_bus later reports such an entry and drops it.
  if (!power_of_two(w)) return first->ch_size;
  // For example, a chip of 0x1000 units of 16 bits on an 8-bit bus is shifted by one place and
  // covers 0x2000 bus units.
  return eel_shift(first->ch_size, eel_mau_shift(w) - eel_mau_shift(bus_mau));
}

// Pass 3, memory entries: the chip groups, each group after the first in
// a copy of the entry that follows the previous one.
void resolve_chips(EE_BUS* b) {
  for (EE_MAP** p = &b->bus_mems; *p;) {
    EE_MAP* m = *p;
    if (m->map_flags & EE_MAP_RESOLVED) {
      p = &m->map_next;
      continue;
    }
    // Read before the loop because the first group stores its chip pointer in the same union.
    EE_CELL* groups = m->map_dst.list;
    EE_MAP* last = nullptr;
    EE_CHIP* prev_group = nullptr;
    for (EE_CELL* g = groups; g; g = g->next) {
      EE_CHIP* first = nullptr;
      EE_CHIP* prev = nullptr;
      for (EE_CELL* c = g->link2; c; c = c->link2) {
        const char* name = static_cast<const char*>(c->value);
        EE_CHIP* chip = eel_find_chip(name);
        bool missing = !chip;
        if (missing) {
          eel_report_error("Cannot find chip '%s' in definition for bus %s", name, b->bus_name);
          // An unknown chip is replaced by the first chip of the model, and the rest of the group
          // is then skipped. If the model has no chips, the group keeps whatever was found before
          // this name.
          chip = eel_model.chips;
          if (!chip) break;
        }
        if (!first)
          first = chip;
        else
          link_chip(prev, chip, false);
        prev = chip;
        if (missing) break;
      }
      if (!first) continue;
      EE_MAP* e = m;
      if (last) {
        // The copy takes over name, line and attributes of the previous group's entry and starts
        // where that one ends. With a first group at 0x0 of length 0x2000, the second starts at
        // 0x2000. The length copied here is replaced just below by the new group's own.
        e = eel_new_map();
        *e = *last;
        e->map_next = last->map_next;
        last->map_next = e;
        put(e->map_saddr, val(last->map_saddr) + val(last->map_len));
      }
      e->map_dst.chips = first;
      put(e->map_len, group_length(first, b->bus_mau));
      e->map_flags |= EE_MAP_RESOLVED;
      e->map_okind = EE_MAP_BUS;
      if (prev_group) link_chip(prev_group, first, true);
      prev_group = first;
      last = e;
    }
    // Not one group yielded a chip. Only an absent list is reported here, since names that were
    // not found have had their message above.
    if (!last) {
      if (!groups) eel_report_error("No chips in memory definition for bus %s", b->bus_name);
      drop(p);
      continue;
    }
    // Continues behind the copies inserted for the later groups, not merely behind m.
    p = &last->map_next;
  }
}

// Two entries that continue each other in source and destination and lead
// to the same entry below become one.
bool joinable(const EE_MAP* a, const EE_MAP* b) {
  // Names are compared as pointers, which works for pieces cut from one entry because flatten_list
  // hands them the same map_name. Memory entries are never joined.
  if (a->map_dst.any != b->map_dst.any || a->map_chain != b->map_chain || a->map_name != b->map_name ||
      a->map_dknd != b->map_dknd || a->map_dknd == EE_MAP_CHIPS)
    return false;
  // With 16-bit source and 8-bit destination units, an entry at 0x100 of length 0x80 leading to
  // 0x1000 is continued only by one at source 0x180 and destination 0x1100.
  int diff = eel_mau_shift(a->map_smau) - eel_mau_shift(a->map_dmau);
  return val(a->map_saddr) + val(a->map_len) == val(b->map_saddr) &&
         val(a->map_daddr) + eel_shift(val(a->map_len), diff) == val(b->map_daddr);
}

std::string first_chip_name(const EE_MAP* m) {
  const EE_CHIP* c = eel_map_chips(m);
  return c && c->ch_name ? c->ch_name : "Unknown";
}

// Sorted by source address; the later of two overlapping entries goes.
std::vector<EE_MAP*> check_overlaps(std::vector<EE_MAP*> v, uint8_t okind, const char* owner, bool join) {
  // The sort is stable, so of two entries with the same start the one that came first in the list
  // is kept.
  std::stable_sort(v.begin(), v.end(),
                   [](const EE_MAP* a, const EE_MAP* b) { return val(a->map_saddr) < val(b->map_saddr); });
  std::vector<EE_MAP*> kept;
  for (EE_MAP* m : v) {
    if (!kept.empty()) {
      // Comparing with the last kept entry is enough: the kept ones are disjoint and ascending, so
      // none of them ends later.
      EE_MAP* prev = kept.back();
      uint64_t end = val(prev->map_saddr) + val(prev->map_len);
      if (val(m->map_saddr) < end) {
        eel_report_plain("Overlap in %s %s for chip-cluster %s (0x%lx) and chip-cluster %s (0x%lx)",
                         owner_kind_word(okind), owner, first_chip_name(prev).c_str(),
                         static_cast<unsigned long>(i3e_num_to_ulong(&prev->map_saddr)), first_chip_name(m).c_str(),
                         static_cast<unsigned long>(i3e_num_to_ulong(&m->map_saddr)));
        // The whole entry goes, not just the shared part: after 0x0 to 0x100, an entry from 0x80
        // to 0x200 leaves nothing behind. The caller's old list may still link to freed entries
        // and has to be rebuilt from the result.
        eel_free_map(m);
        continue;
      }
      if (join && joinable(prev, m)) {
        put(prev->map_len, val(prev->map_len) + val(m->map_len));
        eel_free_map(m);
        continue;
      }
    }
    kept.push_back(m);
  }
  return kept;
}

EE_MAP* relink(const std::vector<EE_MAP*>& v) {
  EE_MAP* head = nullptr;
  // Working from the back sets every map_next anew, including the last one to null. An empty
  // vector gives an empty list.
  for (size_t i = v.size(); i-- > 0;) {
    v[i]->map_next = head;
    head = v[i];
  }
  return head;
}

void flatten_amode(EE_AMODE* a);
void flatten_space(EE_SPACE* s);
void flatten_bus(EE_BUS* b);

// A bus leads on both to other buses and to chips, hence two lists. The other kinds fill only the
// first.
struct Dest {
  EE_MAP* lists[2] = {nullptr, nullptr};
  uint16_t mau = 8;
};

// The destination of m flattened; false when it is being flattened (a
// loop) or lies too deep.
bool flattened_dest(const EE_MAP* m, Dest* d) {
  switch (norm(m->map_dknd)) {
    case EE_MAP_AMODE: {
      EE_AMODE* a = m->map_dst.amode;
      // Tested before the call because enter returns at once for a BUSY record, whose list may
      // already hold freed entries.
      if (a->am_state == BUSY) return false;
      flatten_amode(a);
      d->lists[0] = a->am_maps;
      d->mau = a->am_mau;
      return a->am_state == DONE;
    }
    case EE_MAP_SPACE: {
      EE_SPACE* s = m->map_dst.space;
      if (s->sp_state == BUSY) return false;
      flatten_space(s);
      d->lists[0] = s->sp_maps;
      d->mau = s->sp_mau;
      return s->sp_state == DONE;
    }
    case EE_MAP_BUS: {
      EE_BUS* b = m->map_dst.bus;
      if (b->bus_state == BUSY) return false;
      flatten_bus(b);
      d->lists[0] = b->bus_maps;
      d->lists[1] = b->bus_mems;
      d->mau = b->bus_mau;
      return b->bus_state == DONE;
    }
  }
  I3E_ASSERT(0, "0");
  return false;
}

// Pass 4: every entry of the list is replaced by one entry for each entry
// of its destination that it overlaps, chained to that entry.
void flatten_list(EE_MAP** list, uint8_t okind, const char* word, const char* owner, uint16_t omau) {
  // The old entries are freed during the walk while *list still points to them. That is allowed
  // because the owner is BUSY, so no recursive call reads its list before the new one is in place.
  std::vector<EE_MAP*> out;
  for (EE_MAP *m = *list, *next; m; m = next) {
    next = m->map_next;
    Dest d;
    // The destination is finished before any piece is made. Its entries have then been sorted,
    // joined and freed as needed, so the map_chain pointers set below refer to entries that
    // flattening will not touch again.
    if (!(m->map_flags & EE_MAP_RESOLVED) || !flattened_dest(m, &d)) {
      if (m->map_flags & EE_MAP_RESOLVED) eel_report_error("Recursive map definition for %s %s", word, owner);
      eel_free_map(m);
      continue;
    }
    // Ranges are compared in destination units; shifting by diff converts owner units to them and
    // by -diff converts back.
    int diff = eel_mau_shift(omau) - eel_mau_shift(d.mau);
    uint64_t lo = val(m->map_daddr);
    uint64_t hi = lo + eel_shift(val(m->map_len), diff);
    // A range that runs past 64 bits is cut at the top instead of wrapping to a small end, which
    // would make it look empty.
    if (hi < lo) hi = UINT64_MAX;
    for (EE_MAP* list2 : d.lists) {
      for (EE_MAP* f = list2; f; f = f->map_next) {
        uint64_t fs = val(f->map_saddr), fe = fs + val(f->map_len);
        if (fe < fs) fe = UINT64_MAX;
        uint64_t lower = std::max(lo, fs), upper = std::min(hi, fe);
        if (upper <= lower) continue;
        // Used without a null test: while a load is running, a pool that cannot grow throws
        // instead of returning null.
        EE_MAP* n = eel_new_map();
        n->map_name = m->map_name;
        n->map_dknd = norm(m->map_dknd);
        n->map_okind = okind;
        n->map_dst = m->map_dst;
        // map_dst still names the record the definition leads to, while map_chain points to the
        // exact entry inside it. Following map_chain downwards ends at a memory entry.
        n->map_chain = f;
        n->map_smau = omau;
        n->map_dmau = d.mau;
        n->map_flags = EE_MAP_RESOLVED;
        n->map_line = m->map_line;
        // For example, 16-bit units at source 0x100, length 0x80, lead to 8-bit units 0x1000 to
        // 0x1100. If the entry below covers 0x1080 to 0x2000, the piece gets source 0x140, length
        // 0x40 and destination 0x1080.
        put(n->map_saddr, val(m->map_saddr) + eel_shift(lower - lo, -diff));
        put(n->map_len, eel_shift(upper - lower, -diff));
        put(n->map_daddr, lower);
        out.push_back(n);
      }
    }
    eel_free_map(m);
  }
  *list = relink(check_overlaps(std::move(out), okind, owner, true));
}

// Flattens once. Past the depth limit the lists are emptied instead: an
// entry left unflattened would end its chains short of the chips.
template <typename F>
void enter(uint16_t& state, const char* word, const char* name, std::initializer_list<EE_MAP**> lists,
           F flatten) {
  // Returns for BUSY as well as DONE, so each record is flattened at most once however many
  // entries lead to it.
  if (state != FRESH) return;
  if (depth >= kMaxDepth) {
    eel_report_error("Map definitions nested too deeply for %s %s", word, name);
    for (EE_MAP** list : lists)
      while (*list) drop(list);
    // Marked DONE, the record counts as flattened with empty lists. Entries leading to it then
    // produce no pieces and vanish without a message about recursion.
    state = DONE;
    return;
  }
  state = BUSY;
  ++depth;
  flatten();
  --depth;
  state = DONE;
}

void flatten_amode(EE_AMODE* a) {
  enter(a->am_state, "amode", a->am_name, {&a->am_maps},
        [&] { flatten_list(&a->am_maps, EE_MAP_AMODE, "amode", a->am_name, a->am_mau); });
}

void flatten_space(EE_SPACE* s) {
  enter(s->sp_state, "space", s->sp_name, {&s->sp_maps},
        [&] { flatten_list(&s->sp_maps, EE_MAP_SPACE, "space", s->sp_name, s->sp_mau); });
}

void flatten_bus(EE_BUS* b) {
  enter(b->bus_state, "bus", b->bus_name, {&b->bus_maps, &b->bus_mems}, [&] {
    // Memory entries end the chains: bus units onto chip units.
    std::vector<EE_MAP*> mems;
    for (EE_MAP** p = &b->bus_mems; *p;) {
      EE_MAP* m = *p;
      unsigned w = unsigned(eel_chip_width(m->map_dst.chips));
      // The upper limit keeps the width within the 16 bits of map_dmau.
      if (!power_of_two(w) || w > 0x8000) {
        eel_report_error("Width %u of chip-cluster %s is not a power of 2", w, m->map_dst.chips->ch_name);
        drop(p);
        continue;
      }
      m->map_smau = b->bus_mau;
      m->map_dmau = uint16_t(w);
      m->map_okind = EE_MAP_BUS;
      mems.push_back(m);
      p = &m->map_next;
    }
    // Overlapping memory entries are reported; the list ends in address order.
    std::vector<EE_MAP*> kept = check_overlaps(mems, EE_MAP_BUS, b->bus_name, false);
    // check_overlaps has freed entries that the old list still runs through, so the list is linked
    // again from those kept.
    EE_MAP** p = &b->bus_mems;
    for (EE_MAP* m : kept) {
      *p = m;
      p = &m->map_next;
    }
    *p = nullptr;
    flatten_list(&b->bus_maps, EE_MAP_BUS, "bus", b->bus_name, b->bus_mau);
  });
}

// Pass 5: the memory of each block and what its entries inherit.
EE_MAP* copy_entry(const EE_MAP* m) {
  EE_MAP* c = eel_new_map();
  *c = *m;
  c->map_next = nullptr;
  return c;
}

const EE_MAP* last_entry(const EE_MAP* list) {
  while (list && list->map_next) list = list->map_next;
  return list;
}

int last_chip_attr(const EE_MAP* list) {
  const EE_MAP* last = last_entry(list);
  const EE_CHIP* c = last ? eel_map_chips(last) : nullptr;
  // The mask keeps the write, read and special bits. Without an entry or a chip the result is 0,
  // which adds nothing to an attribute word.
  return c ? c->ch_attr & 7 : 0;
}

int16_t* amode_numbers(EE_CELL* names, const char* segment, uint16_t* count) {
  int n = 0;
  for (EE_CELL* c = names; c; c = c->next) ++n;
  // Room for one number is requested even for an empty list, so the pool is never asked for zero
  // bytes.
  auto* ids = static_cast<int16_t*>(eel_var_pool(sizeof(int16_t) * size_t(n ? n : 1)));
  int k = 0;
  for (EE_CELL* c = names; c; c = c->next) {
    const char* name = static_cast<const char*>(c->value);
    EE_AMODE* a = eel_find_amode_name(name);
    if (!a) {
      eel_report_error("Cannot find amode '%s' in layout definition for segment '%s'", name, segment ? segment : "");
      continue;
    }
    ids[k++] = a->am_id;
  }
  *count = uint16_t(k);
  return ids;
}

void resolve_layout() {
  if (eel_model.layouts) {
    // Both carry over from entry to entry: one without the space flag belongs to the space named
    // last, and one without the block flag gets the latest block as its parent.
    EE_SPACE* space = nullptr;
    EE_LAYOUT* block = nullptr;
    for (EE_LAYOUT* l = eel_model.layouts; l; l = l->lay_next) {
      if (l->lay_flags & EE_LAY_SPACE) {
        space = eel_find_space(l->lay_space_name);
        if (!space) {
          eel_report_error("Cannot find space '%s' in segment definition", l->lay_space_name);
          space = eel_model.spaces;
        }
      }
      l->lay_space = space;
      if (l->lay_flags & EE_LAY_BLOCK) {
        block = l;
        // Appending at the tail keeps the copies in the address order of the flattened space, on
        // which the choice of the last chip's attributes depends.
        EE_MAP** tail = &l->lay_memory;
        for (EE_MAP* m = space ? space->sp_maps : nullptr; m; m = m->map_next) {
          if (std::strcmp(eel_map_chip_name(m), l->lay_block_name) != 0) continue;
          *tail = copy_entry(m);
          tail = &(*tail)->map_next;
        }
        if (!l->lay_memory) {
          eel_report_error("Cannot find mapping '%s' in segment definition for space %s", l->lay_block_name,
                           space ? space->sp_name : "");
          // Only the first entry of the space is taken here, so that a block with an unknown
          // mapping name still covers some memory.
          if (space && space->sp_maps) l->lay_memory = copy_entry(space->sp_maps);
        }
      } else {
        l->lay_parent = block;
      }
      // The link stops before an entry that opens a block or a space, so it joins just the entries
      // of one block.
      if (l->lay_next && !(l->lay_next->lay_flags & (EE_LAY_BLOCK | EE_LAY_SPACE))) l->lay_link = l->lay_next;
      // Attributes are inherited only if none of the bits in 0x17 is set yet. The block's memory
      // and the parent link are filled in above, before the memory is asked for.
      if (!(l->lay_attr & 0x17)) l->lay_attr |= uint16_t(last_chip_attr(eel_layout_memory(l)));
      l->lay_amodes = amode_numbers(l->lay_amode_names, l->lay_name, &l->lay_namodes);
      l->lay_amode_names = nullptr;
    }
    return;
  }
  // No layout: one selectable cluster per mapping name of each space.
  EE_LAYOUT* tail = nullptr;
  for (EE_SPACE* s = eel_model.spaces; s; s = s->sp_next) {
    EE_LAYOUT* first = nullptr;
    for (EE_MAP* m = s->sp_maps; m; m = m->map_next) {
      const char* name = eel_map_chip_name(m);
      // The search starts at the first cluster made for this space, so the same mapping name in
      // two spaces gives two clusters.
      EE_LAYOUT* l = first;
      for (; l; l = l->lay_next)
        if (std::strcmp(l->lay_name, name) == 0) break;
      if (!l) {
        l = eel_new_layout(0);
        l->lay_name = eel_strdup(name);
        l->lay_flags = EE_LAY_BLOCK;
        l->lay_space = s;
        l->lay_space_name = s->sp_name;
        l->lay_block_name = l->lay_name;
        if (tail)
          tail->lay_next = l;
        else
          eel_model.layouts = l;
        tail = l;
        if (!first) first = l;
      }
      EE_MAP** p = &l->lay_memory;
      while (*p) p = &(*p)->map_next;
      *p = copy_entry(m);
      // Worked out again after each appended entry, so the chip of the highest mapped range
      // decides in the end.
      l->lay_attr = uint16_t(last_chip_attr(l->lay_memory));
    }
  }
}

// Pass 6.
void default_load_module() {
  if (eel_model.lms) return;
  EE_LOADMOD* lm = eel_new_loadmod();
  lm->lm_npids = 1;
  // This array comes from new[] and not from the string pool, so it has to be released with
  // delete[].
  lm->lm_pids = new uint32_t[1]{1};
  lm->lm_start = eel_strdup("__start");
  eel_model.lms = lm;
}

// Pass 7: the sections grouped by cluster, address-mode lists ordered by
// the size of their first mode, then resolved and fitted.
uint64_t amode_key(const EE_SECTION* s) {
  if (!s->sec_amode_names) return 0;
  EE_AMODE* a = eel_find_amode_name(static_cast<const char*>(s->sec_amode_names->value));
  if (!a || !a->am_maps) return 0;
  // The size in bits, so that modes with different units compare: 0x10000 units of 8 bits give
  // 0x80000. Only the first entry counts, which after flattening is the one at the lowest address.
  // A missing or unknown mode gives 0 and sorts first.
  return uint64_t(a->am_mau) * val(a->am_maps->map_len);
}

void resolve_sections() {
  std::vector<EE_SECTION*> all;
  for (EE_SECTION* s = eel_model.sections; s; s = s->sec_next) all.push_back(s);
  std::vector<EE_LAYOUT*> clusters;  // in order of appearance
  for (EE_SECTION* s : all)
    if (std::find(clusters.begin(), clusters.end(), s->sec_segm) == clusters.end()) clusters.push_back(s->sec_segm);
  // Within a cluster, if A and C share a list whose mode is large and B has one whose mode is
  // small, the order A, B, C becomes B, A, C.
  std::vector<EE_SECTION*> ordered;
  for (EE_LAYOUT* c : clusters) {
    std::vector<EE_SECTION*> group;
    for (EE_SECTION* s : all)
      if (s->sec_segm == c) group.push_back(s);
    // Address-mode lists in order of appearance, then by their key.
    std::vector<EE_CELL*> lists;
    // Lists are told apart by their cell pointer, not by the names in them. Two lists with equal
    // names stay separate groups.
    for (EE_SECTION* s : group)
      if (std::find(lists.begin(), lists.end(), s->sec_amode_names) == lists.end()) lists.push_back(s->sec_amode_names);
    std::vector<std::pair<uint64_t, EE_CELL*>> keyed;
    for (EE_CELL* l : lists) {
      const EE_SECTION* any = *std::find_if(group.begin(), group.end(), [&](EE_SECTION* s) { return s->sec_amode_names == l; });
      keyed.emplace_back(amode_key(any), l);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [key, l] : keyed)
      for (EE_SECTION* s : group)
        if (s->sec_amode_names == l) ordered.push_back(s);
  }
  // Every section has one cluster and one list and so stands in ordered exactly once; linking the
  // chain anew loses none.
  EE_SECTION** tail = &eel_model.sections;
  for (EE_SECTION* s : ordered) {
    s->sec_flags |= EE_SEC_FLAG2;
    *tail = s;
    tail = &s->sec_next;
  }
  *tail = nullptr;

  uint16_t priority = 0;
  for (EE_SECTION* s : ordered) {
    I3E_ASSERT(s->sec_segm != nullptr, "sec_p->sec_segm != NULL");
    const char* segment = s->sec_segm->lay_name ? s->sec_segm->lay_name : "";
    s->sec_space = eel_find_space(s->sec_space_name ? s->sec_space_name : "");
    if (!s->sec_space) {
      eel_report_error("Cannot find space '%s' in layout definition for segment '%s'",
                       s->sec_space_name ? s->sec_space_name : "", segment);
      // Such a section gets no address modes, no priority and no fit. It also uses up no number,
      // so the priorities of the others stay consecutive from 1.
      s->sec_amode_names = nullptr;
      continue;
    }
    if (s->sec_amode_names) {
      int16_t* ids = amode_numbers(s->sec_amode_names, segment, &s->sec_namodes);
      s->sec_amodes = reinterpret_cast<uint16_t*>(ids);
      s->sec_amode_names = nullptr;
    }
    s->sec_prio = ++priority;
    // Comes last because the fit tries the section's address modes, which have only just been
    // turned into numbers, in the space found above.
    if (s->sec_flags & EE_SEC_PLACED) eel_refit_section(s);
  }
}

}  // namespace

// Every name must be resolved before the first flattening, since that recurses from one record
// into others and reads their unions as records and chips. The layout copies entries of the
// flattened spaces, and the sections are sorted by the flattened address modes, so these steps
// cannot move up.
void eel_resolve_model() {
  depth = 0;
  for (EE_AMODE* a = eel_model.amodes; a; a = a->am_next)
    resolve_list(&a->am_maps, EE_MAP_AMODE, "amode", a->am_name, NOT_BUSES);
  for (EE_SPACE* s = eel_model.spaces; s; s = s->sp_next) {
    resolve_list(&s->sp_maps, EE_MAP_SPACE, "space", s->sp_name, BUSES_ONLY);
    resolve_list(&s->sp_maps, EE_MAP_SPACE, "space", s->sp_name, NOT_BUSES);
  }
  for (EE_AMODE* a = eel_model.amodes; a; a = a->am_next)
    resolve_list(&a->am_maps, EE_MAP_AMODE, "amode", a->am_name, BUSES_ONLY);
  for (EE_BUS* b = eel_model.buses; b; b = b->bus_next) {
    resolve_list(&b->bus_maps, EE_MAP_BUS, "bus", b->bus_name, BUSES_ONLY);
    resolve_list(&b->bus_maps, EE_MAP_BUS, "bus", b->bus_name, NOT_BUSES);
    resolve_chips(b);
  }
  for (EE_AMODE* a = eel_model.amodes; a; a = a->am_next) flatten_amode(a);
  for (EE_SPACE* s = eel_model.spaces; s; s = s->sp_next) flatten_space(s);
  for (EE_BUS* b = eel_model.buses; b; b = b->bus_next) flatten_bus(b);
  resolve_layout();
  default_load_module();
  resolve_sections();
}
