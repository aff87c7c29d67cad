// Building the simulator's memory from the description's spaces, maps and
// chips; see ee_map.h.
#include "sim/ee_map.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "objlib/eel_load.h"
#include "objlib/eel_model.h"

namespace {

// Turns the loaded description into host memory and bus mappings. build_memory_map walks each
// space down to its maps, converts the unit counts to bytes, asks vq_chip_host where the chip
// group lies in host space and then registers the range with the simulator. The two functions
// share the state's chips, the list of groups already placed, and host_break, the first host byte
// not yet given out. build_memory_map has to come first, since it creates the list that
// vq_chip_host dereferences.
struct ChipInfo {
  const EE_CHIP* chip;
  uint32_t base;
};
using ChipList = std::vector<ChipInfo>;

constexpr uint32_t kHostSpace = SIM_ADDR_MASK + 1;  // the host pages cover 16 MB too
constexpr uint32_t kPageMask = SIM_PAGE_SIZE - 1;

ChipList* Chips(sim_state* s) { return static_cast<ChipList*>(s->chips); }

void FreeChips(sim_state* s) {
  delete Chips(s);
  s->chips = nullptr;
}

// Units of `mau` bits to bytes and back, wide enough for any 32-bit count.
uint64_t ToBytes(uint64_t units, int mau) {
  // Below 8 bits several units share a byte and the division rounds down: 3 units of 4 bits become
  // 1 byte, which FromBytes turns back into 2 units. build_memory_map finds inexact conversions by
  // this difference.
  return mau < 8 ? units / uint64_t(8 / mau) : units * uint64_t(mau / 8);
}
uint64_t FromBytes(uint64_t bytes, int mau) {
  return mau < 8 ? bytes * uint64_t(8 / mau) : bytes / uint64_t(mau / 8);
}

}  // namespace

int vq_chip_host(sim_state* s, uint32_t* host_base, const EE_CHIP* chip, uint32_t size,
                 uint32_t page_offset) {
  ChipList* chips = Chips(s);
  for (const ChipInfo& c : *chips) {
    if (c.chip == chip) {
      *host_base = c.base;
      return 0;
    }
  }
  // Moves up to the next address with the wanted page offset. With 0x800-byte pages and host_break
  // at 0x1900, offset 0x234 gives 0x1A34, while offset 0x80 is already passed in that page and
  // gives 0x2080.
  uint64_t next = s->host_break;
  uint32_t o = uint32_t(next & kPageMask);
  if (page_offset < o) next += SIM_PAGE_SIZE;
  next = next - o + page_offset;
  if (next + size > kHostSpace) return -1;
  try {
    // The group is listed before host_break moves, so a failed allocation uses up no host space.
    chips->insert(chips->begin(), ChipInfo{chip, uint32_t(next)});
  } catch (const std::bad_alloc&) {
    return -1;
  }
  *host_base = uint32_t(next);
  s->host_break = uint32_t(next + size);
  return 0;
}

int build_memory_map(sim_state* s, ee_map_printf print) {
  // A set cleanup marks the map as built. It is set as soon as the list exists, so the list has
  // its release function even if the walk below stops halfway.
  if (s->cleanup) return 0;
  s->chips = new (std::nothrow) ChipList;
  if (!s->chips) return -1;
  s->cleanup = FreeChips;
  const char* dsc = eel_dsc_file_name();
  for (EE_SPACE* space = eel_first_space(); space; space = eel_next_space(space)) {
    char name[80];
    std::snprintf(name, sizeof name, "%s", eel_space_name(space));
    uint32_t base;
    if (std::strcmp(name, "I251") == 0) {
      base = 0;
    } else if (std::strcmp(name, "SFR") == 0) {
      base = 0x400000;
    } else {
      print("%s: space %s ignored (warning)\n", dsc, name);
      continue;
    }
    for (EE_MAP* map = eel_space_maps(space); map; map = eel_map_next(map)) {
      uint32_t src = i3e_num_to_ulong(eel_map_src_addr(map));
      int mau = eel_map_mau(map);
      uint32_t a = 0, n = 0, z = 0;
      const EE_CHIP* chip = eel_map_to_chips(map, &a, &n, &z);
      if (!chip) continue;
      char chip_name[80];
      std::snprintf(chip_name, sizeof chip_name, "%s", eel_chip_name(chip));
      int width = eel_chip_width(chip);
      // A missing width counts as a byte; a zero would make ToBytes divide by zero.
      if (mau <= 0) mau = 8;
      if (width <= 0) width = 8;
      if (eel_chip_attr(chip) & 4) continue;  // no memory behind it

      uint64_t S = ToBytes(src, mau), A = ToBytes(a, width), N = ToBytes(n, width),
               Z = ToBytes(z, width);
      // The linear space ends at 16 MB: what lies beyond would wrap onto
      // the memory at its start.
      uint64_t first = S + base, last = first + N - 1, mapped = N;
      // With N zero, last would be one below first, hence the test. A range from 0xFFFF00 of 0x200
      // bytes keeps its first 0x100 bytes.
      if (N > 0 && last > SIM_ADDR_MASK) {
        print("%s: space %s: 0x%llx..0x%llx lies beyond 16 MB, ignored (warning)\n", dsc, name,
              (unsigned long long)std::max<uint64_t>(first, SIM_ADDR_MASK + 1), (unsigned long long)last);
        mapped = first > SIM_ADDR_MASK ? 0 : SIM_ADDR_MASK + 1 - first;
      }
      // The first map into a group settles its offset: later ones get the base already stored,
      // whatever they pass here.
      uint32_t page_offset = Z == N ? uint32_t(first) & kPageMask : 0;
      if (mapped == 0) continue;
      uint32_t host = 0;
      // The order matters: Z is checked before it is cut to 32 bits, and the end of the range
      // before the casts of host + A + mapped.
      if (Z > kHostSpace || vq_chip_host(s, &host, chip, uint32_t(Z), page_offset) != 0 ||
          uint64_t(host) + A + mapped > kHostSpace ||
          sim_add_host_memory(s, uint32_t(host + A), uint32_t(host + A + mapped - 1),
                              (eel_chip_attr(chip) & 2) != 0) != 0 ||
          sim_map_bus(s, uint32_t(first), uint32_t(first + mapped - 1), uint32_t(host + A)) != 0) {
        print("%s:\nspace/bus/chip definition requires more memory than available.\n", dsc);
        return -1;
      }
      // This only warns; the rounded range is already mapped.
      if (FromBytes(S, mau) != src || FromBytes(A, width) != a || FromBytes(N, width) != n) {
        auto mau_length = [mau, width](uint64_t len) {
          // Chip units to bus units: 0x100 units of a 16-bit chip are 0x200 units of 8 bits.
          return mau < width ? len * uint64_t(width / mau) : len / uint64_t(mau / width);
        };
        print("\n%s: alignment problem in map:\n", dsc);
        print("\t%s:0x%06lx (0x%06lx MAU long) <-> %s:0x%06lx\n\t\thas changed into\n", name,
              (unsigned long)src, (unsigned long)mau_length(n), chip_name, (unsigned long)a);
        print("\t%s:0x%06lx (0x%06lx MAU long) <-> %s:0x%06lx\n", name,
              (unsigned long)FromBytes(S, mau), (unsigned long)mau_length(FromBytes(N, width)),
              chip_name, (unsigned long)FromBytes(A, width));
      }
    }
  }
  return 0;
}
