// @(#)eel_model.cc	1.1
// The queries of the description model: list walks, finds by name and the
// values of each record kind, names through per-kind static buffers and
// numbers through one static cell.
#include "objlib/eel_model.h"

#include <cstring>
#include <new>

#include "objlib/eel_map.h"
#include "objlib/eel_records.h"
#include "objlib/i3e_lib.h"

namespace {

constexpr size_t kName = 80;
// A name query overwrites the previous answer of its kind, so two chip names cannot be compared
// without copying the first. The module's name and its start label share lm_buf.
char amode_buf[kName], space_buf[kName], bus_buf[kName], chip_buf[kName], map_buf[kName], layout_buf[kName],
    sec_buf[kName], lm_buf[kName];
// Every number query answers through this cell: fetching an entry's length after its start changes
// the start already fetched. Callers must copy a value before asking for the next.
I3E_NUM cell;

char* name_into(char* buf, const char* name) {
  if (!name) return nullptr;
  std::strncpy(buf, name, kName - 1);
  // strncpy adds no terminator when it fills its whole count, so the last byte is set here. Names
  // are thus cut to 79 characters.
  buf[kName - 1] = '\0';
  return buf;
}

I3E_NUM* num(const I3E_NUM& n) {
  cell = n;
  return &cell;
}

I3E_NUM* num(uint64_t v) { return i3e_u64_to_num(v, &cell); }

// Each use of map_dst in the queries below is guarded by this test, so an entry whose destination
// has not been resolved yields null or an empty name.
bool resolved(const EE_MAP* m) { return m && (m->map_flags & EE_MAP_RESOLVED); }

// Follows the chain downwards and gives null when it ends without reaching chips.
const EE_MAP* chips_entry(const EE_MAP* m) {
  while (m && m->map_dknd != EE_MAP_CHIPS) m = m->map_chain;
  return m;
}

// The default load module is the one without a name.
EE_LOADMOD* default_lm() {
  for (EE_LOADMOD* lm = eel_model.lms; lm; lm = lm->lm_next)
    if (!lm->lm_name) return lm;
  return nullptr;
}

// Lets the public walk skip the unnamed default module wherever it stands in the list.
EE_LOADMOD* named_from(EE_LOADMOD* lm) {
  while (lm && !lm->lm_name) lm = lm->lm_next;
  return lm;
}

}  // namespace

// Address modes.
EE_AMODE* eel_first_amode() { return eel_model.amodes; }
EE_AMODE* eel_next_amode(const EE_AMODE* a) { return a ? a->am_next : nullptr; }
EE_AMODE* eel_find_amode(int id) {
  for (EE_AMODE* a = eel_model.amodes; a; a = a->am_next)
    if (a->am_id == int16_t(id)) return a;
  return nullptr;
}
// The name test in the loop condition makes a null name find nothing instead of reaching strcmp.
// The other finds by name do the same.
EE_AMODE* eel_find_amode_name(const char* name) {
  for (EE_AMODE* a = eel_model.amodes; a && name; a = a->am_next)
    if (std::strcmp(a->am_name, name) == 0) return a;
  return nullptr;
}
char* eel_amode_name(const EE_AMODE* a) { return a ? name_into(amode_buf, a->am_name) : nullptr; }
int eel_amode_id(const EE_AMODE* a) { return a ? a->am_id : 0; }
int eel_amode_mau(const EE_AMODE* a) { return a ? a->am_mau : 0; }
EE_MAP* eel_amode_maps(const EE_AMODE* a) { return a ? a->am_maps : nullptr; }
// The address of the first entry, which is the lowest one only as long as the list is in source
// order.
I3E_NUM* eel_amode_start(const EE_AMODE* a) {
  return a && a->am_maps ? num(a->am_maps->map_saddr) : nullptr;
}
// The source MAU of the first entry that leads to a space, or 0 when none does.
int eel_amode_map3(const EE_AMODE* a) {
  for (const EE_MAP* m = a ? a->am_maps : nullptr; m; m = m->map_next)
    if (m->map_dknd == EE_MAP_SPACE) return m->map_smau;
  return 0;
}

// Logical spaces.
EE_SPACE* eel_first_space() { return eel_model.spaces; }
EE_SPACE* eel_next_space(const EE_SPACE* s) { return s ? s->sp_next : nullptr; }
EE_SPACE* eel_find_space(const char* name) {
  for (EE_SPACE* s = eel_model.spaces; s && name; s = s->sp_next)
    if (std::strcmp(s->sp_name, name) == 0) return s;
  return nullptr;
}
char* eel_space_name(const EE_SPACE* s) { return s ? name_into(space_buf, s->sp_name) : nullptr; }
int eel_space_mau(const EE_SPACE* s) { return s ? s->sp_mau : 0; }
EE_MAP* eel_space_maps(const EE_SPACE* s) { return s ? s->sp_maps : nullptr; }
I3E_NUM* eel_space_start(const EE_SPACE* s) {
  return s && s->sp_maps ? num(s->sp_maps->map_saddr) : nullptr;
}

// Physical buses.
EE_BUS* eel_first_bus() { return eel_model.buses; }
EE_BUS* eel_next_bus(const EE_BUS* b) { return b ? b->bus_next : nullptr; }
EE_BUS* eel_find_bus(const char* name) {
  for (EE_BUS* b = eel_model.buses; b && name; b = b->bus_next)
    if (std::strcmp(b->bus_name, name) == 0) return b;
  return nullptr;
}
char* eel_bus_name(const EE_BUS* b) { return b ? name_into(bus_buf, b->bus_name) : nullptr; }
int eel_bus_mau(const EE_BUS* b) { return b ? b->bus_mau : 0; }
// This gives the memory entries of the bus; its map entries come from eel_bus_map_list.
EE_MAP* eel_bus_maps(const EE_BUS* b) { return b ? b->bus_mems : nullptr; }
EE_MAP* eel_bus_map_list(const EE_BUS* b) { return b ? b->bus_maps : nullptr; }
I3E_NUM* eel_bus_start(const EE_BUS* b) { return b && b->bus_mems ? num(b->bus_mems->map_saddr) : nullptr; }

// Chips.
EE_CHIP* eel_first_chip() { return eel_model.chips; }
EE_CHIP* eel_next_chip(const EE_CHIP* c) { return c ? c->ch_next : nullptr; }
// A chip may have no name, so that is tested before the comparison.
EE_CHIP* eel_find_chip(const char* name) {
  for (EE_CHIP* c = eel_model.chips; c && name; c = c->ch_next)
    if (c->ch_name && std::strcmp(c->ch_name, name) == 0) return c;
  return nullptr;
}
// One common bit is enough: with several bits asked for, the first chip having any of them is
// returned.
EE_CHIP* eel_find_chip_attr(int bits) {
  for (EE_CHIP* c = eel_model.chips; c; c = c->ch_next)
    if (c->ch_attr & bits) return c;
  return nullptr;
}
char* eel_chip_name(const EE_CHIP* c) { return c ? name_into(chip_buf, c->ch_name) : nullptr; }
int eel_chip_attr(const EE_CHIP* c) { return c ? c->ch_attr : 0; }
// Adds the widths of the chips side by side: two chips of width 8 give 16. eel_chip_width1 gives
// the width of the single chip.
int eel_chip_width(const EE_CHIP* c) {
  int w = 0;
  for (; c; c = c->ch_beside) w += c->ch_width;
  return w;
}
int eel_chip_width1(const EE_CHIP* c) { return c ? c->ch_width : 0; }
uint32_t eel_chip_length(const EE_CHIP* c) { return c ? c->ch_size : 0; }
// Adds the sizes of the chips in series, where eel_chip_length gives that of the single chip.
uint32_t eel_chip_size(const EE_CHIP* c) {
  uint32_t n = 0;
  for (; c; c = c->ch_series) n += c->ch_size;
  return n;
}
// Goes to the next chip in series, not along the list of all chips, which is the job of
// eel_next_chip.
EE_CHIP* eel_chip_next(const EE_CHIP* c) { return c ? c->ch_series : nullptr; }
EE_CHIP* eel_chip_beside(const EE_CHIP* c) { return c ? c->ch_beside : nullptr; }
I3E_NUM* eel_chip_start(const EE_CHIP* c) { return c ? num(c->ch_start) : nullptr; }
void* eel_chip_user(const EE_CHIP* c) { return c ? c->ch_user : nullptr; }

// Map entries.
EE_MAP* eel_map_next(const EE_MAP* m) { return m ? m->map_next : nullptr; }
EE_MAP* eel_map_next2(const EE_MAP* m) { return eel_map_next(m); }
// The last entry down the chain, not the last one of the list that eel_map_next walks.
EE_MAP* eel_map_last(const EE_MAP* m) {
  while (m && m->map_chain) m = m->map_chain;
  return const_cast<EE_MAP*>(m);
}
int eel_map_kind(const EE_MAP* m) { return m ? m->map_dknd : 0; }
// This and the next two queries give null for an entry of another kind, so a caller may try them
// in turn without looking at the kind first.
EE_AMODE* eel_map_dst_amode(const EE_MAP* m) {
  return resolved(m) && (m->map_dknd == EE_MAP_AMODE || m->map_dknd == EE_MAP_AMODE_ALIGN) ? m->map_dst.amode
                                                                                          : nullptr;
}
EE_SPACE* eel_map_dst_space(const EE_MAP* m) {
  return resolved(m) && (m->map_dknd == EE_MAP_SPACE || m->map_dknd == EE_MAP_SPACE_PAGE) ? m->map_dst.space
                                                                                          : nullptr;
}
EE_BUS* eel_map_dst_bus(const EE_MAP* m) {
  return resolved(m) && m->map_dknd == EE_MAP_BUS ? m->map_dst.bus : nullptr;
}
EE_CHIP* eel_map_chips(const EE_MAP* m) {
  const EE_MAP* c = chips_entry(m);
  return resolved(c) ? c->map_dst.chips : nullptr;
}
int eel_map_mau(const EE_MAP* m) { return m ? m->map_smau : 0; }
I3E_NUM* eel_map_src_addr(const EE_MAP* m) { return m ? num(m->map_saddr) : nullptr; }
I3E_NUM* eel_map_start(const EE_MAP* m) { return eel_map_src_addr(m); }
I3E_NUM* eel_map_length(const EE_MAP* m) { return m ? num(m->map_len) : nullptr; }
I3E_NUM* eel_map_dst_addr(const EE_MAP* m) { return m ? num(m->map_daddr) : nullptr; }

// The nearest name on the way down wins, starting with the entry's own. Only when the whole chain
// is unnamed does the chip's name serve.
char* eel_map_chip_name(const EE_MAP* m) {
  if (!m) return nullptr;
  while (!m->map_name && m->map_chain) m = m->map_chain;
  if (m->map_name) return name_into(map_buf, m->map_name);
  // An unnamed chain has to end at chips, because only there is another name to be had.
  I3E_ASSERT(m->map_dknd == EE_MAP_CHIPS, "map_p->map_dknd == EE_MAP_CHIPS");
  return name_into(map_buf, resolved(m) && m->map_dst.chips ? m->map_dst.chips->ch_name : "");
}

// Finds where the entry's start falls in its chip group. Null means the chips are unresolved or a
// step of the chain does not overlap, and the three outputs are then not written. A chain without
// a chips entry fails the assertion instead.
EE_CHIP* eel_map_to_chips(const EE_MAP* m, uint32_t* chip_addr, uint32_t* length, uint32_t* chip_sizes) {
  const EE_MAP* low = chips_entry(m);
  I3E_ASSERT(low && low->map_dknd == EE_MAP_CHIPS, "map_p && map_p->map_dknd == EE_MAP_CHIPS");
  EE_XLATE x;
  if (!resolved(low) || !eel_xlate_chain(&x, m, EE_MAP_CHIPS)) return nullptr;
  // A copy, because the translation works in place and the entry must keep its address.
  I3E_NUM addr = m->map_saddr;
  eel_xlate_forward(&x, 0, &addr);
  I3E_NUM len = x.xl_len;
  // The length covers only the part that gets through the chain, converted here to units of the
  // destination.
  eel_xlate_scale(&x, 0, &len);
  EE_CHIP* group = low->map_dst.chips;
  // Made relative to the start of the chips entry: a translated address of 0x1040 in memory
  // starting at 0x1000 gives 0x40.
  if (chip_addr) *chip_addr = uint32_t(i3e_num_value(&addr) - i3e_num_value(&low->map_saddr));
  if (length) *length = i3e_num_to_ulong(&len);
  // The size of the first chip of the group alone, not the sum along the series.
  if (chip_sizes) *chip_sizes = group ? group->ch_size : 0;
  return group;
}

// Layout entries.
EE_LAYOUT* eel_first_layout() { return eel_model.layouts; }
EE_LAYOUT* eel_next_layout(const EE_LAYOUT* l) { return l ? l->lay_next : nullptr; }
// Null starts at the head of the list, so the same call both begins and continues a walk. Kind 0
// marks a cluster.
EE_LAYOUT* eel_next_cluster(const EE_LAYOUT* l) {
  for (EE_LAYOUT* n = l ? l->lay_next : eel_model.layouts; n; n = n->lay_next)
    if (n->lay_kind == 0) return n;
  return nullptr;
}
// Two searches in sequence: first for an entry flagged EE_LAY_BLOCK, then from that entry on for a
// cluster. The flagged entry is returned itself if it is a cluster; otherwise the cluster returned
// need not carry the flag.
EE_LAYOUT* eel_next_sel_cluster(const EE_LAYOUT* l) {
  EE_LAYOUT* n = l ? l->lay_next : eel_model.layouts;
  while (n && !(n->lay_flags & EE_LAY_BLOCK)) n = n->lay_next;
  while (n && n->lay_kind != 0) n = n->lay_next;
  return n;
}
EE_LAYOUT* eel_find_layout_attr(int bits) {
  for (EE_LAYOUT* l = eel_model.layouts; l; l = l->lay_next)
    if (l->lay_attr & bits) return l;
  return nullptr;
}
// An entry of another kind with the same name is passed over.
EE_LAYOUT* eel_find_cluster(const char* name) {
  for (EE_LAYOUT* l = eel_model.layouts; l && name; l = l->lay_next)
    if (l->lay_kind == 0 && l->lay_name && std::strcmp(l->lay_name, name) == 0) return l;
  return nullptr;
}
char* eel_layout_name(const EE_LAYOUT* l) { return l ? name_into(layout_buf, l->lay_name) : nullptr; }
int eel_layout_attr(const EE_LAYOUT* l) { return l ? l->lay_attr : 0; }
int eel_layout_kind(const EE_LAYOUT* l) { return l ? l->lay_kind : 0; }
// An entry with a parent answers with the parent's memory, even if it has a list of its own.
EE_MAP* eel_layout_memory(const EE_LAYOUT* l) {
  if (!l) return nullptr;
  return l->lay_parent ? l->lay_parent->lay_memory : l->lay_memory;
}
int eel_layout_mau(const EE_LAYOUT* l) {
  const EE_MAP* m = eel_layout_memory(l);
  return m ? m->map_smau : 0;
}
I3E_NUM* eel_layout_value(const EE_LAYOUT* l) { return l ? num(l->lay_value) : nullptr; }
// The ids are handed out in place, not copied, so they belong to the layout entry; the result is
// their count.
int eel_layout_amodes(const EE_LAYOUT* l, const int16_t** ids) {
  if (ids) *ids = l ? l->lay_amodes : nullptr;
  return l ? l->lay_namodes : 0;
}
void* eel_layout_user(const EE_LAYOUT* l) { return l ? l->lay_user : nullptr; }

// Sections.
EE_SECTION* eel_first_section() { return eel_model.sections; }
EE_SECTION* eel_next_section(const EE_SECTION* s) { return s ? s->sec_next : nullptr; }
char* eel_sec_name(const EE_SECTION* s) { return s ? name_into(sec_buf, s->sec_name) : nullptr; }
EE_SECTION* eel_sec_companion(const EE_SECTION* s) { return s ? s->sec_companion : nullptr; }
// Answers only when one of the attribute bits 0x7000 is set and the address has one of the
// accepted number codes. Otherwise the result is 0 and out is not written.
int eel_sec_fixed_addr(const EE_SECTION* s, uint32_t* out) {
  if (!s || !(s->sec_attr & 0x7000)) return 0;
  uint8_t code = s->sec_addr.code;
  if (!((code >= 0x81 && code <= 0x88) || code == I3E_NUM_SHORT)) return 0;
  if (out) *out = i3e_num_to_ulong(&s->sec_addr);
  return (s->sec_flags & EE_SEC_FIXED8) ? 2 : 1;
}
// The order of the tests decides when several flags are set: an unplaced section is 1 whatever
// else it carries, and fixed goes before gap, gap before reserved. Null and a placed section with
// none of these flags both give 0.
int eel_sec_kind(const EE_SECTION* s) {
  if (!s) return 0;
  if (!(s->sec_flags & EE_SEC_PLACED)) return 1;
  if (s->sec_flags & EE_SEC_FIXED) return 3;
  if (s->sec_flags & EE_SEC_GAP) return 2;
  if (s->sec_flags & EE_SEC_RESERVED) return 4;
  return 0;
}
I3E_NUM* eel_sec_length(const EE_SECTION* s) { return s ? num(s->sec_len) : nullptr; }
I3E_NUM* eel_sec_address(const EE_SECTION* s) { return s ? num(s->sec_addr) : nullptr; }
EE_AMODE* eel_sec_amode(const EE_SECTION* s) { return s ? s->sec_amode : nullptr; }
int eel_sec_class(const EE_SECTION* s) { return s ? s->sec_class & 0xff : 0; }
EE_MAP* eel_sec_block(const EE_SECTION* s) { return s ? s->sec_block : nullptr; }
EE_LAYOUT* eel_sec_cluster(const EE_SECTION* s) { return s ? s->sec_segm : nullptr; }
int eel_sec_amode_mau(const EE_SECTION* s) { return s && s->sec_amode ? s->sec_amode->am_mau : 0; }
// The number of source units in one destination unit: bytes onto 16-bit units have shift -1 and
// give 2. It is 0 when the destination unit is the smaller one, and for shifts that would not fit
// an int.
static int ratio(const EE_XLATE& x) {
  int d = -x.xl_shift;
  return d >= 0 && d < 31 ? 1 << d : 0;
}
int eel_sec_mau_ratio(const EE_SECTION* s) { return s ? ratio(s->sec_x1) : 0; }
int eel_sec_src_ratio(const EE_SECTION* s) { return s ? ratio(s->sec_x0) : 0; }
I3E_NUM* eel_sec_dst_addr(const EE_SECTION* s) { return s ? num(s->sec_x1.xl_dst) : nullptr; }
I3E_NUM* eel_sec_dst_start(const EE_SECTION* s) { return s ? num(s->sec_x0.xl_dst) : nullptr; }
// The start of the source range is translated, not returned as it is. It lies at offset 0, so the
// result equals the xl_dst of the same record.
I3E_NUM* eel_sec_src_addr(const EE_SECTION* s) {
  if (!s) return nullptr;
  I3E_NUM a = s->sec_x0.xl_src;
  eel_xlate_forward(&s->sec_x0, 0, &a);
  return num(a);
}
// The total length of all maps of the section's address mode; the section's own length plays no
// part.
I3E_NUM* eel_sec_amode_size(const EE_SECTION* s) {
  if (!s || !s->sec_amode) return nullptr;
  uint64_t n = 0;
  for (const EE_MAP* m = s->sec_amode->am_maps; m; m = m->map_next) n += i3e_num_value(&m->map_len);
  return num(n);
}
int eel_sec_priority(const EE_SECTION* s) { return s ? s->sec_prio : 0; }
int eel_sec_attr(const EE_SECTION* s) { return s ? s->sec_attr : 0; }
int eel_sec_flag2(const EE_SECTION* s) { return s && (s->sec_flags & EE_SEC_FLAG2) ? 1 : 0; }
// Translates a full address through sec_x0, while the next two convert offsets through sec_x1.
// With no section the number is left alone and the bits are handed back unchanged.
int eel_sec_xlate(const EE_SECTION* s, int bits, I3E_NUM* addr) {
  return s ? eel_xlate_forward(&s->sec_x0, bits, addr) : bits;
}
int eel_sec_xlate_dst(const EE_SECTION* s, int bits, I3E_NUM* offset) {
  return s ? eel_xlate_scale(&s->sec_x1, bits, offset) : bits;
}
// The reversed record is static, but it is used up within this statement, so callers need not
// care.
int eel_sec_xlate_back(const EE_SECTION* s, int bits, I3E_NUM* offset) {
  return s ? eel_xlate_scale(eel_xlate_reverse(&s->sec_x1), bits, offset) : bits;
}

// Load modules.
EE_LOADMOD* eel_first_lm() { return named_from(eel_model.lms); }
EE_LOADMOD* eel_next_lm(const EE_LOADMOD* lm) { return lm ? named_from(lm->lm_next) : nullptr; }
// An exact match anywhere in the list goes before a shortened one: "m.out" finds a module of that
// name first, and only then one named "m".
EE_LOADMOD* eel_find_lm(const char* name) {
  if (!name) return nullptr;
  for (EE_LOADMOD* lm = eel_model.lms; lm; lm = lm->lm_next)
    if (lm->lm_name && std::strcmp(lm->lm_name, name) == 0) return lm;
  const char* dot = std::strchr(name, '.');
  // The name is cut at its first dot. A dot in first place does not count, since nothing would be
  // left to compare.
  size_t n = dot && dot != name ? size_t(dot - name) : std::strlen(name);
  for (EE_LOADMOD* lm = eel_model.lms; lm; lm = lm->lm_next)
    if (lm->lm_name && std::strlen(lm->lm_name) == n && std::strncmp(lm->lm_name, name, n) == 0) return lm;
  return nullptr;
}
char* eel_lm_name(const EE_LOADMOD* lm) { return lm ? name_into(lm_buf, lm->lm_name) : nullptr; }
// Null asks for the default module here, whereas the other module queries answer null or 0 for it.
char* eel_lm_start(const EE_LOADMOD* lm) {
  if (!lm) lm = default_lm();
  return lm ? name_into(lm_buf, lm->lm_start) : nullptr;
}
uint32_t eel_lm_npids(const EE_LOADMOD* lm) { return lm ? lm->lm_npids : 0; }
// A null out only asks for the count, so a caller can size its array first; the array must hold
// that many entries.
uint32_t eel_lm_pids(const EE_LOADMOD* lm, uint32_t* out) {
  if (!lm) return 0;
  for (uint32_t i = 0; i < lm->lm_npids && out; ++i) out[i] = lm->lm_pids[i];
  return lm->lm_npids;
}
uint32_t eel_lm_pid(const EE_LOADMOD* lm, uint32_t i) { return lm && i < lm->lm_npids ? lm->lm_pids[i] : 0; }
// Walks the named modules, so the ids of the default module are not included.
uint32_t eel_lm_total_pids() {
  uint32_t n = 0;
  for (EE_LOADMOD* lm = eel_first_lm(); lm; lm = eel_next_lm(lm)) n += lm->lm_npids;
  return n;
}
int eel_lm_flags(const EE_LOADMOD* lm) { return lm ? lm->lm_flags : 0; }
void* eel_lm_user(const EE_LOADMOD* lm) { return lm ? lm->lm_user : nullptr; }

EE_LOADMOD* eel_make_lm(const char* name, uint32_t n) {
  if (!name) return nullptr;
  char* copy = eel_strdup(name);
  // At least one element is allocated, so that n of 0 still gives a pointer of its own. The ids
  // start at zero for the caller to fill in.
  auto* pids = new (std::nothrow) uint32_t[n ? n : 1]();
  EE_LOADMOD* lm = copy && pids ? eel_new_loadmod() : nullptr;
  // Covers a failure of any of the three allocations; deleting a null array is harmless.
  if (!lm) {
    delete[] pids;
    return nullptr;
  }
  lm->lm_name = copy;
  lm->lm_npids = n;
  lm->lm_pids = pids;
  // If the default has a start label, the new module shares that string instead of copying it, so
  // neither module may free it alone.
  EE_LOADMOD* def = default_lm();
  // A description that names all its load modules has no default: the
  // start label is then the one a default would have had.
  lm->lm_start = def && def->lm_start ? def->lm_start : eel_strdup("__start");
  lm->lm_flags = 1;
  // Appended at the end, which keeps the existing order for walks and for finds that take the
  // first match.
  EE_LOADMOD** p = &eel_model.lms;
  while (*p) p = &(*p)->lm_next;
  *p = lm;
  return lm;
}
