// @(#)i3e_sect.cc	1.1
#include "objlib/i3e_sect.h"

#include <cctype>
#include <cstring>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_lib.h"
#include "objlib/ut_pool.h"

constexpr size_t INITIAL_CAPACITY = 8;
constexpr int CHAINS = 37;

static size_t record_size = sizeof(I3E_SECT);
static i3e_sect_callback new_index = nullptr;
static intptr_t new_index_user = 0;
static char* table = nullptr;  // capacity records of record_size bytes
static size_t capacity = 0;
static size_t count = 1;
// Chains hold indices rather than pointers, so growing moves nothing.
static uint16_t heads[CHAINS];

static size_t stride() {
  constexpr size_t a = alignof(std::max_align_t);
  return (record_size + a - 1) / a * a;
}
static I3E_SECT* at(size_t i) { return reinterpret_cast<I3E_SECT*>(table + i * stride()); }

// h = h * 16 + c in 16 bits, the top four bits folded back once h passes
// 4095.
static int chain(const char* name) {
  uint16_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    h = uint16_t(h * 16 + *p);
    if (h > 4095) h = uint16_t(h ^ (h >> 12) ^ (h & 0xF000));
  }
  return h % CHAINS;
}

void i3e_sect_reset() {
  for (size_t i = 1; i < count; ++i) i3e_str_free(at(i)->name);
  ut_block_free(table);
  table = nullptr;
  capacity = 0;
  count = 1;
  std::memset(heads, 0, sizeof heads);
  record_size = sizeof(I3E_SECT);
  new_index = nullptr;
  new_index_user = 0;
}

void i3e_sect_setup(size_t size, i3e_sect_callback callback, intptr_t user) {
  I3E_ASSERT(size >= sizeof(I3E_SECT), "size >= sizeof( I3E_SECT )");
  i3e_sect_reset();
  record_size = size;
  new_index = callback;
  new_index_user = user;
}

int i3e_sect_count() { return int(count); }

I3E_SECT* i3e_sect_record(int index) {
  if (index <= 0 || size_t(index) >= count) {
    i3e_error("section index out of range");
    return nullptr;
  }
  return at(size_t(index));
}

int i3e_sect_find(const char* name) {
  if (!name) return 0;
  for (uint16_t i = heads[chain(name)]; i; i = at(i)->next)
    if (at(i)->name && std::strcmp(at(i)->name, name) == 0) return i;
  return 0;
}

static bool grow() {
  if (count > 0xFFFF) {
    i3e_error("too many sections");
    return false;
  }
  if (count < capacity) return true;
  size_t cap = capacity ? capacity * 2 : INITIAL_CAPACITY;
  auto* t = static_cast<char*>(ut_block_alloc(cap * stride()));
  if (!t) {
    i3e_out_of_memory();
    return false;
  }
  if (table) std::memcpy(t, table, capacity * stride());
  ut_block_free(table);
  table = t;
  capacity = cap;
  return true;
}

int i3e_sect_define(const char* name, uint16_t type, uint16_t number, uint16_t access,
                    int16_t flags, int* out, int check) {
  if (int known = i3e_sect_find(name)) {
    I3E_SECT* s = at(size_t(known));
    int o = 0;
    if (check && (s->type != type || s->number != number || s->access != access || s->flags != flags))
      o = 2;
    if (out) *out = o;
    return known;
  }
  if (!grow()) return 0;
  char* copy = nullptr;
  if (name && !(copy = i3e_strdup(name))) return 0;
  uint16_t index = uint16_t(count);
  I3E_SECT* s = at(index);
  std::memset(static_cast<void*>(s), 0, stride());
  s->name = copy;
  s->align = 1;
  s->type = type;
  s->number = number;
  s->access = access;
  s->flags = flags;
  s->index = index;
  if (name) {
    uint16_t& head = heads[chain(name)];
    s->next = head;
    head = index;
  }
  ++count;
  if (new_index) new_index(index, new_index_user);
  if (out) *out = 1;
  return index;
}

int i3e_sect_attr(const char* name, const char* letters, int* out, int check) {
  uint16_t field[3] = {0, 0, 0};  // type, access, flags
  uint16_t number = 0;
  for (const char* p = letters; p && *p; ++p) {
    if (std::isdigit(static_cast<unsigned char>(*p))) continue;
    int l = *p & 0x1F;
    if (l == ('Z' & 0x1F)) {
      field[SECT_TYPE] |= SECT_TYPE_Z;
      number = 1;
    } else if (l == ('Y' & 0x1F)) {
      unsigned n = 0;
      while (std::isdigit(static_cast<unsigned char>(p[1]))) n = n * 10 + unsigned(*++p - '0');
      number = uint16_t(n);
      if (number == 1) field[SECT_TYPE] |= SECT_TYPE_Z;
    } else {
      for (const I3E_SECT_LETTER& e : i3e_sect_letters)
        if ((e.letter & 0x1F) == l) field[e.field] |= e.bit;
    }
  }
  return i3e_sect_define(name, field[SECT_TYPE], number, field[SECT_ACCESS],
                         int16_t(field[SECT_FLAGS]), out, check);
}
