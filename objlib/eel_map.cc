// @(#)eel_map.cc	1.1
// Map list copy and merge, and address translation through map entries.
#include "objlib/eel_map.h"

#include "objlib/eel_records.h"
#include "objlib/i3e_lib.h"

namespace {

uint64_t val(const I3E_NUM& n) { return i3e_num_value(&n); }
void put(I3E_NUM& n, uint64_t v) { i3e_u64_to_num(v, &n); }


// Entries are copied member by member, so a copy shares the name and the chain below with its
// original. If no new entry can be had, the list copied so far is returned.
EE_MAP* copy_list(const EE_MAP* list) {
  EE_MAP* head = nullptr;
  EE_MAP** tail = &head;
  for (const EE_MAP* m = list; m; m = m->map_next) {
    EE_MAP* c = eel_new_map();
    if (!c) break;
    *c = *m;
    // The copied link still points into the old list and must be cut, or the last copy would run
    // on into it.
    c->map_next = nullptr;
    *tail = c;
    tail = &c->map_next;
  }
  return head;
}

// Relinks the entries instead of copying them, so neither argument can be used as a list
// afterwards. Both must already be in source order for the result to be.
EE_MAP* merge_lists(EE_MAP* a, EE_MAP* b) {
  EE_MAP* head = nullptr;
  EE_MAP** tail = &head;
  while (a && b) {
    EE_MAP** take = i3e_num_gt(nullptr, &a->map_saddr, &b->map_saddr) ? &b : &a;
    *tail = *take;
    // Taken before the next line advances the list, while *take still names the entry just linked.
    tail = &(*take)->map_next;
    *take = (*take)->map_next;
  }
  *tail = a ? a : b;
  return head;
}

}  // namespace

// Shifting a 64-bit value by 64 or more is undefined in C++, so those counts give 0 explicitly.
uint64_t eel_shift(uint64_t v, int n) {
  if (n >= 64 || n <= -64) return 0;
  return n >= 0 ? v << n : v >> -n;
}

// Counts halvings: 8 gives 3 and 16 gives 4, while 0 and 1 both give 0.
int eel_mau_shift(unsigned mau) {
  int n = 0;
  while (mau > 1) {
    mau >>= 1;
    ++n;
  }
  return n;
}

EE_MAP* eel_copy_maps(const EE_MAP* list) { return copy_list(list); }
EE_MAP* eel_copy_mems(const EE_MAP* list) { return copy_list(list); }
EE_MAP* eel_merge_maps(EE_MAP* a, EE_MAP* b) { return merge_lists(a, b); }
EE_MAP* eel_merge_mems(EE_MAP* a, EE_MAP* b) { return merge_lists(a, b); }

void eel_xlate_from_map(EE_XLATE* out, const EE_MAP* m) {
  unsigned smau = m->map_smau, dmau = m->map_dmau;
  I3E_ASSERT(smau && !((smau - 1) & smau), "smau && !(smau - 1 & smau)");
  I3E_ASSERT(dmau && !((dmau - 1) & dmau), "dmau && !(dmau - 1 & dmau)");
  out->xl_src = m->map_saddr;
  out->xl_len = m->map_len;
  // For a chips entry map_daddr is not used; bus and chip addresses start alike.
  out->xl_dst = m->map_dknd == EE_MAP_CHIPS ? m->map_saddr : m->map_daddr;
  out->xl_sshift = int16_t(eel_mau_shift(smau));
  // The log2 of source MAU over destination MAU: 16-bit units onto bytes give 4 - 3 = 1, so
  // offsets double.
  out->xl_shift = int16_t(out->xl_sshift - eel_mau_shift(dmau));
}

// The overlap is found in units of B, then carried back to A and on to C. Say first maps 0x10
// 16-bit units at 0x100 onto bytes at 0x2000, and second maps 0x100 bytes at 0x2010 onto 0x40. The
// overlap is 0x2010 to 0x2020, giving source 0x108, length 8 and destination 0x40.
int eel_xlate_join(EE_XLATE* out, const EE_XLATE* first, const EE_XLATE* second) {
  uint64_t a_dst = val(first->xl_dst), b_src = val(second->xl_src);
  uint64_t a_end = a_dst + eel_shift(val(first->xl_len), first->xl_shift);
  uint64_t b_end = b_src + val(second->xl_len);
  uint64_t upper = a_end < b_end ? a_end : b_end;
  uint64_t lower = a_dst > b_src ? a_dst : b_src;
  if (upper <= lower) return 0;
  // Built apart from out, because eel_xlate_chain passes the same record as out and first.
  EE_XLATE r;
  put(r.xl_src, val(first->xl_src) + eel_shift(lower - a_dst, -first->xl_shift));
  put(r.xl_len, eel_shift(upper - lower, -first->xl_shift));
  put(r.xl_dst, val(second->xl_dst) + eel_shift(lower - b_src, second->xl_shift));
  r.xl_sshift = first->xl_sshift;
  r.xl_shift = int16_t(first->xl_shift + second->xl_shift);
  *out = r;
  return 1;
}

// Only entries below m are compared with stop_kind, never m itself. The result is written once
// every step has overlapped, so a 0 leaves out untouched.
int eel_xlate_chain(EE_XLATE* out, const EE_MAP* m, int stop_kind) {
  EE_XLATE x;
  eel_xlate_from_map(&x, m);
  for (const EE_MAP* e = m->map_chain; e; e = e->map_chain) {
    if (e->map_okind == stop_kind) break;
    EE_XLATE y;
    eel_xlate_from_map(&y, e);
    if (!eel_xlate_join(&x, &x, &y)) return 0;
  }
  *out = x;
  return 1;
}

int eel_xlate_scale(const EE_XLATE* x, int bits, I3E_NUM* offset) {
  uint64_t off = i3e_num_value(offset);
  int unit_shift = x->xl_sshift - x->xl_shift;  // log2 of the destination MAU
  uint64_t c = eel_shift(1, unit_shift);
  uint64_t b = uint64_t(bits);
  // Going to larger units, the right shift drops low offset bits, so they are kept as bits. Byte
  // offset 0xB onto 16-bit units is unit 5 with 1 << 3 = 8 bits left over.
  if (x->xl_shift < 0) b += eel_shift(off & (eel_shift(1, -x->xl_shift) - 1), x->xl_sshift);
  uint64_t whole = c ? b / c : 0;
  uint64_t rest = c ? b % c : b;
  i3e_u64_to_num(eel_shift(off, x->xl_shift) + whole, offset);
  return int(rest);
}

// Works in place on addr, which is not compared with the range of the record.
int eel_xlate_forward(const EE_XLATE* x, int bits, I3E_NUM* addr) {
  I3E_NUM off;
  i3e_u64_to_num(i3e_num_value(addr) - val(x->xl_src), &off);
  int rest = eel_xlate_scale(x, bits, &off);
  i3e_u64_to_num(i3e_num_value(&off) + val(x->xl_dst), addr);
  return rest;
}

EE_XLATE* eel_xlate_reverse(const EE_XLATE* x) {
  static EE_XLATE r;
  I3E_NUM len = x->xl_len;
  // A length that ends inside a destination unit is rounded up: 3 bytes reverse to 2 units of 16
  // bits.
  if (eel_xlate_scale(x, 0, &len)) i3e_u64_to_num(i3e_num_value(&len) + 1, &len);
  // Filled separately from r, so that x may be the static record returned by an earlier call.
  EE_XLATE out;
  out.xl_src = x->xl_dst;
  out.xl_len = len;
  out.xl_dst = x->xl_src;
  out.xl_shift = int16_t(-x->xl_shift);
  out.xl_sshift = int16_t(x->xl_sshift - x->xl_shift);
  r = out;
  return &r;
}
