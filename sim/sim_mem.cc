// The simulator's paged memory: page tables, private attribute pages, host
// pages, bus mappings, I/O handler buckets and breakpoint marks.
#include "sim/sim_mem.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kOffsetMask = SIM_PAGE_SIZE - 1;
constexpr uint8_t kSharedSentinel = 0xFF;   // marks the shared unmapped page
constexpr uint8_t kPrivateSentinel = 0xD0;  // no memory, re-translate
constexpr uint8_t kNoMemory = SIM_NOBUS | SIM_NOHOST;

// Every unmapped page points here: attributes "no memory", and a data page
// that is never written (no byte of it has attribute 0).
struct SharedPages {
  uint8_t attr[SIM_PAGE_SIZE + 1];
  uint8_t data[SIM_PAGE_SIZE];
  SharedPages() {
    std::memset(attr, kNoMemory, SIM_PAGE_SIZE);
    attr[SIM_PAGE_SIZE] = kSharedSentinel;
    std::memset(data, 0xFF, sizeof data);
  }
};
SharedPages g_shared;

bool is_shared(const uint8_t* attr) { return attr[SIM_PAGE_SIZE] == kSharedSentinel; }
bool has_data(const sim_page& p) { return p.data != g_shared.data; }

sim_page& page_of(sim_page* table, uint32_t addr) { return table[(addr >> 11) & (SIM_PAGES - 1)]; }

template <typename T>
bool append(std::vector<T>& v, T item) {
  try {
    v.push_back(std::move(item));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

uint8_t* new_page(std::vector<std::unique_ptr<uint8_t[]>>& owner, size_t size, uint8_t fill) {
  std::unique_ptr<uint8_t[]> page(new (std::nothrow) uint8_t[size]);
  if (!page) return nullptr;
  std::memset(page.get(), fill, size);
  uint8_t* raw = page.get();
  return append(owner, std::move(page)) ? raw : nullptr;
}

uint8_t* new_attr_page(sim_state* s, uint8_t fill) {
  uint8_t* page = new_page(s->attr_pages, SIM_PAGE_SIZE + 1, fill);
  if (page) page[SIM_PAGE_SIZE] = kPrivateSentinel;
  return page;
}

// Gives a bus page its own attribute page before any byte of it changes.
// A copy keeps only the no-host bits of its source. False when out of memory.
bool own_page(sim_state* s, sim_page& p) {
  if (!is_shared(p.attr)) return true;
  uint8_t* copy = new_attr_page(s, 0);
  if (!copy) return false;
  for (int i = 0; i < SIM_PAGE_SIZE; ++i) copy[i] = p.attr[i] & SIM_NOHOST;
  p.attr = copy;
  return true;
}

const sim_io_entry* find_io(sim_state* s, uint32_t addr) {
  for (const sim_io_entry& e : s->io[addr & 0xFF])
    if (e.addr == addr) return &e;
  return nullptr;
}

// No-host bit of a host byte: set where no host page was added.
uint8_t host_bit(sim_state* s, uint32_t h) {
  const sim_page& hp = page_of(s->host, h);
  return has_data(hp) ? hp.attr[h & kOffsetMask] & SIM_NOHOST : SIM_NOHOST;
}

// Prints the runs of positions 0..count-1 for which `in_run` holds. Pages
// for which `page_empty` holds have no such position and are skipped whole:
// a byte-by-byte walk of the 16 MB space is far too slow for `I`.
template <typename Empty, typename Pred>
void print_runs(const std::function<void(const char*)>& print, uint32_t count, Empty page_empty,
                Pred in_run) {
  char line[64];
  uint32_t start = 0;
  bool open = false;
  auto close = [&](uint32_t end) {
    if (!open) return;
    if (end - 1 == start)
      std::snprintf(line, sizeof line, "        %06lx\n", (unsigned long)start);
    else
      std::snprintf(line, sizeof line, "        %06lx..%06lx\n", (unsigned long)start,
                    (unsigned long)(end - 1));
    print(line);
    open = false;
  };
  for (uint32_t a = 0; a < count; ++a) {
    if ((a & kOffsetMask) == 0 && page_empty(a >> 11)) {
      close(a);
      a += kOffsetMask;
    } else if (in_run(a)) {
      if (!open) start = a;
      open = true;
    } else {
      close(a);
    }
  }
  close(count);
}

// The core keeps its register file as host words over bytes; that needs
// bytes 4, 3, 2, 1 of 0x01020304 at increasing addresses.
bool register_layout_ok() {
  uint32_t dword = 0x01020304;
  uint8_t bytes[4];
  std::memcpy(bytes, &dword, 4);
  uint16_t word;
  std::memcpy(&word, bytes + 2, 2);
  return bytes[0] == 4 && bytes[1] == 3 && bytes[2] == 2 && bytes[3] == 1 && word == 0x0102;
}

// Walks the bytes of one access: the attribute and data pointers advance
// together and the address is looked up again where a byte asks for it.
struct Cursor {
  sim_state* s;
  uint32_t addr;
  sim_translation t;
  Cursor(sim_state* state, uint32_t a) : s(state), addr(a & SIM_ADDR_MASK) {
    t = sim_translate(s, addr);
  }
  void next() {
    addr = (addr + 1) & SIM_ADDR_MASK;
    ++t.attr;
    if (t.data) ++t.data;
    if (*t.attr & SIM_RETRANS) t = sim_translate(s, addr);
  }
};

}  // namespace

sim_state* sim_create(sim_read_hook read, sim_write_hook write, sim_read_hook fetch) {
  if (!register_layout_ok()) return nullptr;
  sim_state* s = new (std::nothrow) sim_state;
  if (!s) return nullptr;
  s->tables.reset(new (std::nothrow) sim_page[2 * SIM_PAGES]);
  if (!s->tables) {
    delete s;
    return nullptr;
  }
  s->bus = s->tables.get();
  s->host = s->bus + SIM_PAGES;
  for (int i = 0; i < 2 * SIM_PAGES; ++i) s->tables[i] = sim_page{g_shared.attr, g_shared.data};
  s->read_hit = read;
  s->write_hit = write;
  s->fetch_hit = fetch;
  return s;
}

void sim_destroy(sim_state* s) {
  if (!s) return;
  for (auto& bucket : s->io) bucket.clear();
  if (s->cleanup) s->cleanup(s);
  delete s;  // pages, mappings and tables are owned by the record
}

sim_translation sim_translate(sim_state* s, uint32_t addr) {
  addr &= SIM_ADDR_MASK;
  const sim_page& p = page_of(s->bus, addr);
  sim_translation t{p.attr + (addr & kOffsetMask), nullptr};
  if (*t.attr & SIM_IO) return t;
  for (auto m = s->mappings.rbegin(); m != s->mappings.rend(); ++m) {
    if (m->first <= addr && addr <= m->last) {
      uint32_t h = addr - m->first + m->host;
      const sim_page& hp = page_of(s->host, h);
      if (has_data(hp)) t.data = hp.data + (h & kOffsetMask);
      break;
    }
  }
  return t;
}

void sim_read_bytes(sim_state* s, uint32_t addr, uint8_t* buffer, uint32_t n) {
  if (n == 0) return;
  Cursor c(s, addr);
  for (uint32_t i = 0;; c.next()) {
    uint8_t a = *c.t.attr;
    if (a & SIM_IO) {
      const sim_io_entry* e = find_io(s, c.addr);
      buffer[i] = e && e->read ? e->read(s, c.addr) : 0xFF;
    } else if ((a & kNoMemory) || !c.t.data) {
      buffer[i] = 0xFF;
    } else {
      buffer[i] = *c.t.data;
    }
    if (++i == n) break;
  }
}

void sim_write_bytes(sim_state* s, uint32_t addr, const uint8_t* buffer, uint32_t n) {
  if (n == 0) return;
  Cursor c(s, addr);
  for (uint32_t i = 0;; c.next()) {
    uint8_t a = *c.t.attr;
    if (a & SIM_IO) {
      const sim_io_entry* e = find_io(s, c.addr);
      if (e && e->write) e->write(s, c.addr, buffer[i]);
    } else if (!(a & kNoMemory) && c.t.data) {
      *c.t.data = buffer[i];
    }
    if (++i == n) break;
  }
}

unsigned sim_test_marks(sim_state* s, uint32_t addr) {
  uint8_t a = page_of(s->bus, addr).attr[addr & kOffsetMask];
  return (a & kNoMemory) ? 0 : a & SIM_MARKS;
}

void sim_set_marks(sim_state* s, uint32_t first, uint32_t last, uint8_t and_mask,
                   uint8_t or_value) {
  and_mask |= 0xF0;
  or_value &= SIM_MARKS;
  uint32_t addr = first & SIM_ADDR_MASK;
  uint32_t count = ((last - first) & SIM_ADDR_MASK) + 1;
  for (uint32_t i = 0; i < count; ++i, addr = (addr + 1) & SIM_ADDR_MASK) {
    sim_page& p = page_of(s->bus, addr);
    uint8_t a = p.attr[addr & kOffsetMask];
    if ((a & kNoMemory) && !(a & SIM_IO)) continue;
    uint8_t b = (a & and_mask) | or_value;
    if (b == a) continue;
    if (!own_page(s, p)) return;  // only shared pages need a copy; they are all skipped above
    p.attr[addr & kOffsetMask] = b;
  }
}

int sim_add_io_handler(sim_state* s, uint32_t addr, sim_io_read read, sim_io_write write) {
  addr &= SIM_ADDR_MASK;
  sim_page& p = page_of(s->bus, addr);
  if (!own_page(s, p)) return -1;
  auto& bucket = s->io[addr & 0xFF];
  bool replaced = false;
  for (sim_io_entry& e : bucket) {
    if (e.addr == addr) {
      e.read = read;
      e.write = write;
      replaced = true;
    }
  }
  if (!replaced && !append(bucket, sim_io_entry{addr, read, write})) return -1;
  static uint32_t registrations = 0;  // a number no other registration of any state has
  s->io_changes = ++registrations;
  uint32_t off = addr & kOffsetMask;
  p.attr[off] |= SIM_IO;
  if (off + 1 < uint32_t(SIM_PAGE_SIZE)) p.attr[off + 1] |= SIM_RETRANS;
  return 0;
}

int sim_add_host_memory(sim_state* s, uint32_t first, uint32_t last, int read_only) {
  if (last < first) return 0;
  uint64_t remaining = uint64_t(last) - first + 1;
  uint32_t h = first;
  for (int pages = 0; pages <= SIM_PAGES && remaining; ++pages) {
    sim_page& hp = page_of(s->host, h);
    if (!has_data(hp)) {
      uint8_t* attr = new_attr_page(s, SIM_NOHOST);
      uint8_t* data = attr ? new_page(s->data_pages, SIM_PAGE_SIZE, 0xFF) : nullptr;
      if (!data) return -1;
      hp = sim_page{attr, data};
    }
    uint32_t off = h & kOffsetMask;
    uint32_t n = uint32_t(SIM_PAGE_SIZE) - off;
    if (n > remaining) n = uint32_t(remaining);
    for (uint32_t i = off; i < off + n; ++i) hp.attr[i] &= uint8_t(~SIM_NOHOST);
    remaining -= n;
    h += n;
  }
  return 0;
}

int sim_map_bus(sim_state* s, uint32_t first, uint32_t last, uint32_t host) {
  first &= SIM_ADDR_MASK;
  last &= SIM_ADDR_MASK;
  if (last < first) return 0;
  if (!append(s->mappings, sim_bus_mapping{first, last, host})) return -1;
  for (uint32_t a = first;;) {
    uint32_t lo = a & kOffsetMask;
    uint32_t page_last = a | kOffsetMask;
    uint32_t hi = (last < page_last ? last : page_last) & kOffsetMask;
    uint32_t h = a - first + host;
    sim_page& p = page_of(s->bus, a);
    const sim_page& hp = page_of(s->host, h);
    if (!own_page(s, p)) return -1;
    bool fresh = !has_data(p);
    if (fresh) {
      // Outside the range there is no bus, except where an earlier mapping
      // of this page serves bytes by translation.
      for (uint32_t i = 0; i < uint32_t(SIM_PAGE_SIZE); ++i)
        if ((i < lo || i > hi) && (p.attr[i] & SIM_NOHOST)) p.attr[i] |= SIM_NOBUS;
    }
    bool shares = (h & kOffsetMask) == lo && has_data(hp) && (fresh || p.data == hp.data);
    if (shares) {
      p.data = hp.data;
      for (uint32_t i = lo; i <= hi; ++i)
        p.attr[i] = (p.attr[i] & 0x6F) | (hp.attr[i] & SIM_NOHOST);
      if (lo > 0) p.attr[lo] |= SIM_RETRANS;
    } else {
      for (uint32_t i = lo; i <= hi; ++i)
        p.attr[i] = (p.attr[i] & 0x2F) | host_bit(s, h + (i - lo)) | SIM_RETRANS;
    }
    // The byte behind the range is looked up again: its data pointer is
    // not the one the range's bytes advanced.
    if (hi + 1 < uint32_t(SIM_PAGE_SIZE)) p.attr[hi + 1] |= SIM_RETRANS;
    if (page_last >= last) break;
    a = page_last + 1;
  }
  return 0;
}

void sim_dump_map(sim_state* s, const std::function<void(const char*)>& print) {
  char line[160];
  print("    host memory at (offset):\n");
  auto no_host = [s](uint32_t page) { return !has_data(s->host[page]); };
  print_runs(print, SIM_ADDR_MASK + 1, no_host, [s](uint32_t h) {
    const sim_page& hp = s->host[h >> 11];
    return has_data(hp) && !(hp.attr[h & kOffsetMask] & SIM_NOHOST);
  });
  print("    Logical bus <== host memory mappings:\n");
  for (const sim_bus_mapping& m : s->mappings) {
    std::snprintf(line, sizeof line, "        %06lx..%06lx <== %06lx\n", (unsigned long)m.first,
                  (unsigned long)m.last, (unsigned long)m.host);
    print(line);
  }
  std::snprintf(line, sizeof line,
                "    pagesize: %d bytes\n    Fault handler for unaligned page access installed "
                "at logical addresses:\n",
                SIM_PAGE_SIZE);
  print(line);
  auto unowned = [s](uint32_t page) { return is_shared(s->bus[page].attr); };
  print_runs(print, SIM_ADDR_MASK + 1, unowned, [s](uint32_t a) {
    const sim_page& p = s->bus[a >> 11];
    if (is_shared(p.attr)) return false;
    uint8_t attr = p.attr[a & kOffsetMask];
    return (attr & SIM_RETRANS) && !(attr & SIM_IO);
  });
}
