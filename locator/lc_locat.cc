// The locate engine.
//
// Addresses: the free memory of a piece is kept in chip units; a run maps
// a stretch of one piece onto the logical space, and placement works in
// space units (MAUs of the space), so that alignment is that of the
// address the program sees. Two clusters that share a memory take from the
// same free list and never overlap.
#include "locator/lc_locat.h"

#include <algorithm>
#include <vector>

#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_job.h"
#include "locator/lc_map.h"
#include "objlib/eel_model.h"
#include "objlib/i3e_num.h"

namespace {

// Places sections by first fit over lists of free chip memory. locate fills `pieces` from the
// buses, has build_runs cut each cluster's memory into runs that refer to pieces by index, places
// the reserved areas of all clusters and then orders and places the sections of each cluster in
// turn. lc_place_section turns a node into a Request, search finds the address and takes the chip
// units out of the shared free list, and record_copy stores the result in the node. What one node
// takes is gone for those after it, so the order of calls decides the layout.
struct Stretch {
  uint64_t begin, end;  // free chip addresses [begin, end)
};

struct Piece {
  EE_MAP* memory;  // the bus's memory entry
  // Second key for piece_of: a map entry that ends in no known bus entry can still be matched by
  // its chips.
  EE_CHIP* chips;
  // Stays in ascending order: it starts as one stretch from 0 to the chip size, and take only cuts
  // pieces out. search relies on this to meet lower addresses first.
  std::vector<Stretch> free;
};

std::vector<Piece> pieces;

// Stands for "no priority". It is compared as an ordinary number in goes_first, where it sorts
// behind the lower ones.
constexpr uint16_t kNoPriority = 0x7fff;

// A null number and one with code 0x80 both read as 0, so a caller can't tell a missing value from
// a real zero.
uint64_t value_of(const I3E_NUM* n) { return n && n->code != 0x80 ? i3e_num_value(n) : 0; }

LcClusterData* data_of(const EE_LAYOUT* l) {
  return l ? static_cast<LcClusterData*>(eel_layout_user(l)) : nullptr;
}

void build_memory_table() {
  pieces.clear();
  for (EE_BUS* b = eel_first_bus(); b; b = eel_next_bus(b))
    for (EE_MAP* m = eel_bus_maps(b); m; m = eel_map_next(m)) {
      EE_CHIP* chips = eel_map_chips(m);
      Piece p{m, chips, {}};
      // An entry without chips, or with chips of size 0, still gets its piece but no free stretch,
      // so nothing is ever placed there.
      if (uint64_t size = chips ? eel_chip_size(chips) : 0) p.free.push_back({0, size});
      pieces.push_back(std::move(p));
    }
}

// Looks first for the bus entry at the end of m's chain, by identity, and only then for a piece
// with the same chips; the first match wins. The result is an index into `pieces`, or -1 when
// neither key matches.
int piece_of(const EE_MAP* m) {
  const EE_MAP* last = eel_map_last(m);
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].memory == last) return static_cast<int>(i);
  const EE_CHIP* chips = eel_map_chips(last);
  for (size_t i = 0; i < pieces.size(); ++i)
    if (chips && pieces[i].chips == chips) return static_cast<int>(i);
  return -1;
}

void build_runs() {
  for (EE_LAYOUT* l = eel_next_cluster(nullptr); l; l = eel_next_cluster(l)) {
    LcClusterData* cd = data_of(l);
    if (!cd) continue;
    // Appending starts at the head of the list, so the first new run replaces what cd->runs held
    // before.
    LcRun** tail = &cd->runs;
    LcRun* last = nullptr;
    for (EE_MAP* m = eel_layout_memory(l); m; m = eel_map_next(m)) {
      int index = piece_of(m);
      uint32_t addr = 0, len = 0, sizes = 0;
      EE_CHIP* chips = index >= 0 ? eel_map_to_chips(m, &addr, &len, &sizes) : nullptr;
      // An entry that maps to no known piece or chip, or has length 0, gives the cluster no run.
      if (!chips || len == 0) continue;
      uint64_t space = value_of(eel_map_start(m));
      // How many chip units make one space unit, as a power of two. A 16-bit MAU on 8-bit chips
      // gives 4 - 3 = 1, so one space unit covers two chip units; a negative shift means a chip
      // unit holds several space units.
      int shift = lc_log2(static_cast<unsigned>(eel_map_mau(m))) -
                  lc_log2(static_cast<unsigned>(eel_chip_width(chips)));
      // Entries that follow each other both on the chips and in the space become one run, because
      // search never lets a section cross from one run to the next. With shift 0, a run of chips 0
      // to 0x100 at space 0x1000 grows when the next entry has chip address 0x100 and space
      // address 0x1100.
      if (last && last->memory_index == static_cast<uint32_t>(index) && last->end == addr &&
          last->space_shift == shift &&
          last->space_begin + lc_shift(last->end - last->begin, -shift) == space) {
        last->end += len;
        continue;
      }
      LcRun* r = lc_new_run();
      r->memory_index = static_cast<uint32_t>(index);
      r->owner = l;
      r->map_entry = m;
      r->begin = addr;
      // Widened before the addition, so that a stretch ending at 2^32 does not wrap to 0.
      r->end = uint64_t{addr} + len;
      r->space_begin = space;
      r->space_shift = shift;
      *tail = r;
      tail = &r->next;
      last = r;
    }
    // The base is the start of the first run in the order of the memory list, which need not be
    // the lowest address.
    if (cd->runs) cd->base = cd->position = cd->runs->space_begin;
  }
}

// Takes [begin, end) (chip units) out of a piece's free list.
void take(Piece& p, uint64_t begin, uint64_t end) {
  std::vector<Stretch> rest;
  for (const Stretch& s : p.free) {
    // No overlap, so the stretch is kept whole; ends are exclusive, so stretches that only touch
    // do not overlap.
    if (s.end <= begin || s.begin >= end) {
      rest.push_back(s);
      continue;
    }
    // What is left on either side survives: taking 0x10 to 0x20 out of 0 to 0x100 leaves 0 to 0x10
    // and 0x20 to 0x100.
    if (s.begin < begin) rest.push_back({s.begin, begin});
    if (s.end > end) rest.push_back({end, s.end});
  }
  p.free = std::move(rest);
}

struct Request {
  uint64_t from = 0;     // lowest address (space units)
  uint64_t length = 0;   // space units
  uint64_t mask = 0;     // alignment mask
  uint64_t limit = UINT64_MAX;  // the addressing mode's reach ends here
  bool exact = false;    // only `from` will do
};

// search sets address and run only when it returns 0, and excess only when it fails; excess has a
// meaning only with result 4.
struct Found {
  uint64_t address = 0;
  LcRun* run = nullptr;
  uint64_t excess = 0;   // result 4: how far the end passes the reach
};

// The lowest free stretch at or above the start, aligned, inside one run:
// 0 placed, 3 no room, 4 room only past the addressing mode's reach.
int search(LcClusterData* cd, const Request& q, Found& out) {
  bool beyond = false;
  uint64_t least_excess = UINT64_MAX;
  // Runs are tried in list order and the first fit ends the search, so an earlier run wins even
  // where a later one has a lower address.
  for (LcRun* r = cd->runs; r; r = r->next) {
    Piece& p = pieces[r->memory_index];
    uint64_t rb = r->space_begin;
    for (const Stretch& s : p.free) {
      // The free list covers the whole piece, so each stretch is first cut down to the part inside
      // this run.
      uint64_t cb = std::max(s.begin, r->begin), ce = std::min(s.end, r->end);
      if (cb >= ce) continue;
      uint64_t sb = rb + lc_shift(cb - r->begin, -r->space_shift);
      uint64_t se = rb + lc_shift(ce - r->begin, -r->space_shift);
      uint64_t c = std::max(sb, q.from);
      if (q.exact) {
        // An exact request must start inside this stretch; whether its whole length fits is tested
        // below with the others.
        if (q.from < sb || q.from >= se) continue;
        c = q.from;
      } else if (!lc_align_up(c, q.mask, &c)) {
        continue;
      }
      // The first half keeps the sum in the second from wrapping past 2^64.
      if (c > UINT64_MAX - q.length || c + q.length > se) continue;
      uint64_t end = c + q.length;
      if (end > q.limit || (q.length == 0 && c > q.limit)) {
        beyond = true;
        // Remembers the closest miss for the message. With a limit of 0x100, an address of 0xF8
        // and a length of 0x10, the end is 0x108 and the excess 8.
        least_excess = std::min(least_excess, end - q.limit);
        continue;
      }
      out.address = c;
      out.run = r;
      // Back from space units to chip units, since the free list is kept in those.
      uint64_t chip_begin = r->begin + lc_shift(c - rb, r->space_shift);
      uint64_t chip_end = r->begin + lc_shift(end - rb, r->space_shift);
      // With shift -1, three space units from the start of a run end at chip offset 3 >> 1 = 1,
      // which covers only two of them. The unit that is half used must be taken too, or the next
      // section could get the same one.
      if (lc_shift(chip_end - r->begin, -r->space_shift) < end - rb) ++chip_end;  // part of a chip unit
      // An empty section gets an address but takes no memory.
      if (q.length) take(p, chip_begin, chip_end);
      return 0;
    }
  }
  out.excess = least_excess;
  return beyond ? 4 : 3;
}

// The section-size key of the ordering: bytes of the size in MAUs of its
// addressing mode.
uint64_t size_key(const LcSection* n) {
  const EE_SECTION* sec = static_cast<const EE_SECTION*>(n->description);
  unsigned width = static_cast<unsigned>(eel_sec_amode_mau(sec));
  uint64_t size = n->size;
  // An unknown width counts as 8 bits. A size of 0x100 in a 16-bit mode gives the key 0x200.
  if (width == 0 || width == 8) return size;
  return width < 8 ? size / 8 * width : size * (width / 8);
}

// A reserved node does have a description, but its priority is ignored: its address is fixed, so
// it must not move the cluster's position.
uint16_t priority_of(const LcSection* n) {
  if (n->flags & LC_SF_RESERVED) return kNoPriority;
  const EE_SECTION* sec = static_cast<const EE_SECTION*>(n->description);
  return sec ? static_cast<uint16_t>(eel_sec_priority(sec)) : kNoPriority;
}

// Whether b must come before a.
bool goes_first(const LcSection* b, const LcSection* a) {
  uint16_t pa = priority_of(a), pb = priority_of(b);
  bool both = pa != kNoPriority && pb != kNoPriority;
  // Between two numbered sections the lower number goes first. Otherwise the smaller size does, at
  // equal size the numbered one, and last the wider MAU. This can run in a circle: priority 1 with
  // size 10 precedes priority 2 with size 1, which precedes an unnumbered size 5, which precedes
  // the first. It is therefore no valid comparison for std::sort.
  if (both && pa != pb) return pb < pa;
  uint64_t sa = size_key(a), sb = size_key(b);
  if (sa != sb) return sb < sa;
  if (pa != pb) return pb < pa;
  return b->mau_bits > a->mau_bits;
}

void order_cluster(LcClusterData* cd) {
  std::vector<LcSection*> nodes;
  for (LcSection* n = cd->sections; n; n = n->next_in_cluster) nodes.push_back(n);
  for (size_t i = 0; i < nodes.size(); ++i) {
    size_t first = i;
    for (size_t j = i + 1; j < nodes.size(); ++j)
      if (goes_first(nodes[j], nodes[first])) first = j;
    // The chosen node moves to place i and those before it shift by one, so nodes that tie keep
    // the order they came in. A swap would break that.
    std::rotate(nodes.begin() + static_cast<long>(i), nodes.begin() + static_cast<long>(first),
                nodes.begin() + static_cast<long>(first) + 1);
  }
  LcSection** tail = &cd->sections;
  for (LcSection* n : nodes) {
    *tail = n;
    tail = &n->next_in_cluster;
  }
  *tail = nullptr;
}

const char* node_name(const LcSection* n) { return n->name ? n->name : ""; }

// The gap and fixed-address entries of the software part that stand
// between the last prioritised section placed and this one.
uint16_t last_priority_handled = 0;
// The cluster that last_priority_handled belongs to; when another cluster comes up, the count
// starts again from 0.
const EE_LAYOUT* last_cluster_handled = nullptr;

// A fixed-address entry stands in the cluster's list before the section
// it moves, as an empty reserved node, so that the proposal shows it.
void note_fixed_entry(EE_SECTION* entry, LcClusterData* cd, LcSection* before) {
  LcSection* node = lc_new_section_node(1);
  node->name = lc_keep_name("<fixed>");
  node->description = entry;
  node->flags = LC_SF_RESERVED | LC_SF_QUIET;
  // Marked done from the start, so that lc_place_section returns at once and the entry takes no
  // memory.
  node->state = LC_SS_DONE;
  node->cluster = before->cluster;
  LcSection** p = &cd->sections;
  while (*p && *p != before) p = &(*p)->next_in_cluster;
  node->next_in_cluster = *p;
  *p = node;
}

void apply_gap_entries(LcSection* section, LcClusterData* cd, uint16_t priority) {
  const EE_LAYOUT* cluster = static_cast<const EE_LAYOUT*>(section->cluster);
  if (cluster != last_cluster_handled) {
    last_cluster_handled = cluster;
    last_priority_handled = 0;
  }
  for (EE_SECTION* s = eel_first_section(); s; s = eel_next_section(s)) {
    if (eel_sec_cluster(s) != cluster) continue;
    int kind = eel_sec_kind(s);
    int p = eel_sec_priority(s);
    // Only entries strictly between the last priority handled and this one count: after priority
    // 2, a section with priority 5 brings in entries 3 and 4. They apply in the order of the
    // section list.
    if ((kind != 2 && kind != 3) || p <= last_priority_handled || p >= priority) continue;
    if (kind == 3) {
      // A fixed entry sets the position outright and can move it back as well as forward; a gap
      // entry adds its length to it.
      cd->position = value_of(eel_sec_address(s));
      note_fixed_entry(s, cd, section);
    } else if (cd->position <= UINT64_MAX - value_of(eel_sec_length(s))) {
      cd->position += value_of(eel_sec_length(s));
    }
  }
  // Closes the window, so further copies of this section and others of the same priority do not
  // apply the entries a second time.
  last_priority_handled = priority;
}

void record_copy(LcSection* node, uint32_t copy, const Found& f, LcClusterData* cd) {
  node->addresses[copy] = f.address;
  node->runs[copy] = f.run;
  // The address is also kept as the raw bytes of an I3E_NUM, the form in which lc_place_section
  // reads the wanted address of a fixed node.
  I3E_NUM cell;
  i3e_u64_to_num(f.address, &cell);
  static_assert(sizeof cell == 9);
  std::copy_n(reinterpret_cast<const uint8_t*>(&cell), 9, node->cells[copy]);
  node->copy_values[copy] = 0;
  uint64_t end = f.address + node->length;
  // The size reaches from the base to the highest end so far: base 0x1000, address 0x1200 and
  // length 0x80 give 0x280. node->length must be set before this call.
  if (end - cd->base > cd->size) cd->size = end - cd->base;
}

}  // namespace

int lc_log2(unsigned width) {
  int n = -1;
  // Rounds down for widths that are no power of two: 24 gives 4. A width of 0 gives 0, the same as
  // 1.
  for (; width; width >>= 1) ++n;
  return n < 0 ? 0 : n;
}

uint64_t lc_shift(uint64_t value, int bits) {
  // Shifting a 64-bit value by 64 or more is undefined in C++, so these counts are answered here.
  if (bits >= 64 || bits <= -64) return 0;
  return bits >= 0 ? value << bits : value >> -bits;
}

bool lc_align_up(uint64_t value, uint64_t mask, uint64_t* result) {
  // Leaves *result untouched on failure. The mask must be a power of two less one: 0x1001 with
  // mask 0xF gives 0x1010.
  if (value > UINT64_MAX - mask) return false;
  *result = (value + mask) & ~mask;
  return true;
}

int lc_cluster_space_mau(const EE_LAYOUT* cluster) {
  const EE_MAP* m = eel_layout_memory(cluster);
  int mau = m ? eel_map_mau(m) : 0;
  return mau > 0 ? mau : 8;
}

bool lc_cluster_starts_at(const EE_LAYOUT* cluster, const EE_MAP* block) {
  const EE_MAP* memory = eel_layout_memory(cluster);
  // The start alone is not enough, since blocks of different memories can begin at the same
  // address; the chains must also end in the same entry.
  return memory && value_of(eel_map_start(memory)) == value_of(eel_map_start(block)) &&
         eel_map_last(memory) == eel_map_last(block);
}

EE_MAP* lc_memory_entry(uint32_t index) {
  // An index past the table gives null, as does every index once lc_locat_reset has emptied it.
  return index < pieces.size() ? pieces[index].memory : nullptr;
}

void lc_place_section(LcSection* node) {
  if (node->state & LC_SS_DONE) return;
  // Set before the attempt: done means tried, LC_SS_PLACED means it worked. The map shows a node
  // that is done but not placed as an error.
  node->state |= LC_SS_DONE;
  const EE_LAYOUT* cluster = static_cast<const EE_LAYOUT*>(node->cluster);
  LcClusterData* cd = data_of(cluster);
  const EE_SECTION* sec = static_cast<const EE_SECTION*>(node->description);
  bool reserved = node->flags & LC_SF_RESERVED;
  bool fixed = reserved || (node->state & LC_SS_ABSOLUTE);
  int space_bits = lc_log2(static_cast<unsigned>(lc_cluster_space_mau(cluster)));

  // MAU of the node against that of its addressing mode.
  int difference = 0;
  if (!reserved) {
    unsigned mode_mau = static_cast<unsigned>(eel_sec_amode_mau(sec));
    if (mode_mau == 0) mode_mau = node->mau_bits;
    // How much wider the node's units are than those of its mode, as a power of two. A 16-bit node
    // in an 8-bit mode gives 1, and a size of 0x80 becomes a length of 0x100.
    difference = lc_log2(node->mau_bits) - lc_log2(mode_mau);
    // A node narrower than its mode may take over the mode's MAU when flagged for it, its size
    // number unchanged; without the flag this is E202.
    if (difference < 0 && (node->flags & LC_SF_MODE_MAU)) {
      node->mau_bits = static_cast<uint16_t>(mode_mau);
      difference = 0;
    }
    if (difference < 0) {
      report(lcm::E202, node_name(node), node->mau_bits, static_cast<int>(mode_mau));
      return;
    }
  }

  // Length in space units and the alignment mask.
  bool room = true;
  uint64_t length = node->size;
  if (!reserved) {
    // Tested before the shift, which would drop the high bits without notice.
    if (difference > 0 && length > (UINT64_MAX >> difference)) room = false;
    length = lc_shift(length, difference);
    I3E_NUM n;
    i3e_u64_to_num(length, &n);
    // A nonzero return adds one unit to the translated length, so that it is rounded up.
    if (eel_sec_xlate_dst(sec, 0, &n) != 0) i3e_u64_to_num(i3e_num_value(&n) + 1, &n);
    length = i3e_num_value(&n);
  }
  node->length = length;
  // The alignment is a power of two in node units, turned here into space units. Alignment 2 with
  // a 16-bit node in an 8-bit space gives 2 + 4 - 3 = 3, so the mask is 7.
  int exponent = node->alignment + lc_log2(node->mau_bits) - space_bits;
  if (exponent < 0) exponent = 0;
  if (exponent >= 64) room = false;
  uint64_t mask = exponent >= 64 ? 0 : (uint64_t{1} << exponent) - 1;

  // The addressing mode's reach in the space.
  Request q;
  q.length = length;
  q.mask = mask;
  const EE_MAP* block = reserved ? nullptr : eel_sec_block(sec);
  if (block) {
    uint64_t lo = value_of(eel_map_dst_addr(block));
    I3E_NUM reach = *eel_map_length(block);
    eel_sec_xlate_dst(sec, 0, &reach);
    uint64_t span = i3e_num_value(&reach);
    // The limit is exclusive and stops at the top of the range instead of wrapping.
    q.limit = lo > UINT64_MAX - span ? UINT64_MAX : lo + span;
    q.from = lo;
  }
  if (!cd || !cd->runs) room = false;

  uint16_t priority = priority_of(node);
  Found f;
  int result = 3;
  bool shared = fixed || !(node->state & LC_SS_PER_PROCESS);  // one copy serves every process
  uint32_t copies = shared ? 1 : std::max<uint32_t>(node->copies, 1);
  for (uint32_t copy = 0; copy < copies && room; ++copy) {
    if (fixed) {
      // A fixed node takes the address in its first cell or none, and the reach of its addressing
      // mode does not bind it.
      q.exact = true;
      q.from = i3e_num_value(reinterpret_cast<const I3E_NUM*>(node->cells[0]));
      q.limit = UINT64_MAX;
    } else {
      // Sections without priority search from the base and so fill holes left lower down; those
      // with one start no lower than the position behind the previous one.
      uint64_t start = cd->base;
      if (priority != kNoPriority) {
        apply_gap_entries(node, cd, priority);
        start = std::max(start, cd->position);
      }
      q.from = std::max(q.from, start);
    }
    result = search(cd, q, f);
    if (result != 0) break;
    record_copy(node, copy, f, cd);
    if (!fixed && priority != kNoPriority) cd->position = f.address + length;
  }
  // The other copies repeat the first one's address, run and cell, so a lookup by copy number
  // works for shared nodes as well.
  if (shared && result == 0 && room)
    for (uint32_t copy = 1; copy < node->copies; ++copy) {
      node->addresses[copy] = node->addresses[0];
      node->runs[copy] = node->runs[0];
      std::copy_n(node->cells[0], 9, node->cells[copy]);
    }

  // When there was no room from the start the loop never ran and the result is still 3, which
  // leads to the plain "no room" messages.
  if (result != 0 || !room) {
    if (node->flags & LC_SF_QUIET) return;
    if (result == 4)
      report(lcm::E215, eel_amode_name(eel_sec_amode(sec)), static_cast<long>(f.excess),
             node_name(node));
    else if (reserved)
      report(lcm::E200, static_cast<unsigned long>(q.from));
    else
      report(lcm::E217, node_name(node), eel_layout_name(cluster));
    return;
  }
  node->state |= LC_SS_PLACED;
}

void locate() {
  // The table must come first, because the runs store indexes into it.
  build_memory_table();
  build_runs();

  // The description's reserved areas, placed before anything else.
  for (EE_SECTION* s = eel_first_section(); s; s = eel_next_section(s)) {
    if (eel_sec_kind(s) != 4) continue;
    EE_LAYOUT* cluster = eel_sec_cluster(s);
    LcClusterData* cd = data_of(cluster);
    if (!cd) continue;
    LcSection* node = lc_new_section_node(1);
    node->name = lc_keep_name("<reserved>");
    node->description = s;
    node->flags = LC_SF_RESERVED;
    node->cluster = cluster;
    node->size = static_cast<uint32_t>(value_of(eel_sec_length(s)));
    // With the MAU of the space itself, the size needs no scaling.
    node->mau_bits = static_cast<uint16_t>(lc_cluster_space_mau(cluster));
    I3E_NUM start;
    i3e_u64_to_num(value_of(eel_sec_address(s)), &start);
    // The first cell carries the wanted address to lc_place_section.
    std::copy_n(reinterpret_cast<const uint8_t*>(&start), 9, node->cells[0]);
    node->next_in_cluster = cd->sections;
    cd->sections = node;
  }
  // Reserved areas of all clusters go before any section, since clusters can share memory and a
  // section of one could otherwise take an area reserved in another.
  for (EE_LAYOUT* l = eel_next_cluster(nullptr); l; l = eel_next_cluster(l))
    if (LcClusterData* cd = data_of(l); cd && cd->runs)
      for (LcSection* n = cd->sections; n; n = n->next_in_cluster)
        if (n->flags & LC_SF_RESERVED) lc_place_section(n);

  for (EE_LAYOUT* l = eel_next_cluster(nullptr); l; l = eel_next_cluster(l)) {
    LcClusterData* cd = data_of(l);
    if (!cd) continue;
    order_cluster(cd);
    // Placing n may link a fixed entry into the list, but in front of n, so the walk is not
    // disturbed.
    for (LcSection* n = cd->sections; n; n = n->next_in_cluster)
      if (!(n->flags & LC_SF_RESERVED)) lc_place_section(n);
  }
  if (lc.map_file) lc_map_begin();
}

void lc_locat_reset() {
  pieces.clear();
  last_priority_handled = 0;
  // Clusters are compared by pointer, and a new model could put one at the address of an old one.
  last_cluster_handled = nullptr;
}
