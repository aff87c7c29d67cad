// The value record, the basic-type descriptors and the qualifier stack.
#include "kernel/value.h"

#include <string>
#include <unordered_set>

#include "kernel/error.h"

const Se seNil{};

namespace {

// Two descriptors per basic type, without and with the value: (address
// pointer, unsigned long value), then char .. double.
Se vrgSeBasic[22];

// Each type fills two neighbouring entries: i = 4 and 5 both give type 3, the odd one marked as
// holding a value. BasicType computes its index from this layout.
bool BuildBasicTypes() {
  for (int i = 0; i < 22; i++) {
    Se& d = vrgSeBasic[i];
    d = seNil;
    d.SetBt(i / 2 + 1);
    d.SetHeld(i % 2 == 1);
  }
  // The first pair departs from the pattern: entry 0 becomes a pointer at level 0, and entry 1 is
  // retyped as unsigned long.
  vrgSeBasic[0].qual = uint16_t(vrgSeBasic[0].qual | (tqPtr << 4));
  vrgSeBasic[1].SetBt(btULong);
  return true;
}

// Its initialiser fills the table during static initialisation, after seNil above, which it
// copies.
const bool vfBasicBuilt = BuildBasicTypes();

}  // namespace

void InitBasicTypes() { BuildBasicTypes(); }

const Se& BasicType(int bt, bool held) {
  if (bt < btAddr || bt > btDouble) FatalError("%s out of bounds (%d)", "bt", bt);
  // Type 3 with a value gives (3 - 1) * 2 + 1 = 5.
  return vrgSeBasic[(bt - 1) * 2 + (held ? 1 : 0)];
}

// tq of level n sits at qual bit 4 + 2n; pq of levels 0-4 at type bit
// 6 + 2n, level 5 at qual bit 0.
int GetTq(const Se& se, int level) {
  if (level < 0 || level >= kTqLevels) FatalError("%s out of bounds (%d)", "tq", level);
  return (se.qual >> (4 + 2 * level)) & 3;
}

int GetPq(const Se& se, int level) {
  if (level < 0 || level >= kTqLevels) FatalError("%s out of bounds (%d)", "pq", level);
  // Level 5 would need bits 16 and 17 of a 16-bit field, hence its place in the low bits of qual.
  return level == 5 ? se.qual & 3 : (se.type >> (6 + 2 * level)) & 3;
}

void SetPq(Se& se, int level, int pq) {
  if (level < 0 || level >= kTqLevels) FatalError("%s out of bounds (%d)", "pq", level);
  if (level == 5) {
    se.qual = uint16_t((se.qual & ~3) | (pq & 3));
  } else {
    int shift = 6 + 2 * level;
    se.type = uint16_t((se.type & ~(3 << shift)) | ((pq & 3) << shift));
  }
}

static void SetTq(Se& se, int level, int q) {
  int shift = 4 + 2 * level;
  se.qual = uint16_t((se.qual & ~(3 << shift)) | ((q & 3) << shift));
}

int TqDepth(const Se& se) {
  int n = 0;
  while (n < kTqLevels && GetTq(se, n) != tqNil) n++;
  return n;
}

// Takes the lowest free level, so the last one pushed is the highest in use and PopTq, searching
// downwards, removes it first.
void PushTq(Se& se, int q) {
  for (int level = 0; level < kTqLevels; level++) {
    if (GetTq(se, level) == tqNil) {
      SetTq(se, level, q);
      return;
    }
  }
  ReportError("Type of %s is too complex", se.name ? se.name : "");
}

int PopTq(Se& se) {
  for (int level = kTqLevels - 1; level >= 0; level--) {
    int q = GetTq(se, level);
    if (q != tqNil) {
      SetTq(se, level, tqNil);
      // Cleared with the qualifier, so a later push on this level starts without old data.
      SetPq(se, level, 0);
      se.dim[level] = 0;
      return q;
    }
  }
  return tqNil;
}

// Takes over the type, qualifiers and dimensions while v keeps its own name, value, symbol and
// bytes.
void CopySeType(Se& v, const Se& from) {
  Se keep = v;
  v = from;
  v.name = keep.name;
  v.value = keep.value;
  v.sym = keep.sym;
  v.aux = keep.aux;
  std::memcpy(v.bytes, keep.bytes, sizeof v.bytes);
}

// Stores the value at the width of the type, dropping higher bits: 300 as btChar leaves 44, and
// 70000 as btInt leaves 4464.
Se SeFLong(int bt, int32_t v) {
  Se se = BasicType(bt, true);
  switch (bt) {
    case btChar:
    case btUChar:
      se.Put(uint8_t(v));
      break;
    case btShort:
    case btUShort:
    case btInt:
    case btUInt:
      se.Put(uint16_t(v));
      break;
    default:
      se.Put(uint32_t(v));
      break;
  }
  return se;
}

Se SeFDouble(double v) {
  Se se = BasicType(btDouble, true);
  se.Put(v);
  return se;
}

// Equal names share one pointer. It stays valid as the set grows, because rehashing does not move
// the elements and none is erased.
const char* InternName(std::string_view name) {
  static std::unordered_set<std::string> names;
  return names.emplace(name).first->c_str();
}

Se SeFName(std::string_view name) {
  Se se = seNil;
  se.name = InternName(name);
  se.SetSt(stUnresolved);
  return se;
}

int32_t Min32(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max32(int32_t a, int32_t b) { return a > b ? a : b; }
void ZeroBytes(void* p, size_t n) { std::memset(p, 0, n); }
