// The expression evaluator's value record Se: one operand or result, with
// where it lives (target address, register, special variable, debugger
// memory or the record itself), its C type (basic type plus a stack of up
// to six pointer, function and array levels) and its value bytes. Records
// are plain data and copy whole by assignment; names are interned, so a
// record never owns memory.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Basic types (the bt field).
enum : int {
  btNil = 0,
  btAddr = 1,  // pointer-sized integer
  btChar = 2,
  btUChar = 3,
  btShort = 4,
  btUShort = 5,
  btInt = 6,
  btUInt = 7,
  btLong = 8,
  btULong = 9,
  btFloat = 10,
  btDouble = 11,
  btStruct = 12,
  btUnion = 13,
  btEnum = 14,
  btTypedef = 15,
  btHuge = 16,
  btDouble2 = 17,  // a second double-precision code, handled like btDouble
  btBit = 18,
};

// Type qualifier levels (the tq fields).
enum : int { tqNil = 0, tqPtr = 1, tqProc = 2, tqArray = 3 };

// Memory spaces of a pointer level (the pq fields).
enum : int { pqXdat = 0, pqPdat = 1, pqCode = 2, pqIdat = 3 };

// Symbol kinds (st) of the symbol tables, and the evaluator's own.
enum : int {
  stGlobal = 1,
  stStatic = 2,
  stParam = 3,
  stLocal = 4,
  stLabel = 5,
  stProc = 6,
  stBlock = 7,
  stEnd = 8,
  stMember = 9,
  stTypedef = 10,
  stFile = 11,
  stStaticProc = 14,
  stConstant = 15,
  stUnresolved = 0x3c,  // a bare name not yet looked up
  stComputed = 0x3e,    // a value the evaluator made
};

// Storage classes (sc).
enum : int {
  scNil = 0,
  scRegister = 4,
  scSpecial = 7,  // a debugger-side special variable
  scBit = 8,
  scHost = 9,   // an object held in the debugger, such as a string literal
  scFrame = 10,
};

constexpr int kTqLevels = 6;

struct Se {
  const char* name = nullptr;  // interned; null for computed values
  uint32_t value = 0xffffffff;  // address, frame offset, register number or label value
  uint16_t sym = stComputed;    // bits 0-5 st, bits 6-9 sc
  uint32_t aux = 0;             // the type's auxiliary record
  uint16_t type = 0;            // bits 0-5 bt, bits 6-15 pq levels 0-4
  uint16_t qual = 0;            // bits 0-1 pq level 5, bit 2 held, bit 3 fetched, bits 4-15 tq
  uint32_t bitOffset = 0;       // bit-field member: offset from the member's base
  uint32_t bitWidth = 0;        // bit-field member: width in bits
  uint8_t bytes[8] = {};        // the value, host order, read by the basic type
  int32_t dim[kTqLevels] = {};  // upper bound of each array level

  int st() const { return sym & 0x3f; }
  int sc() const { return (sym >> 6) & 0xf; }
  int bt() const { return type & 0x3f; }
  bool held() const { return qual & 4; }
  bool fetched() const { return qual & 8; }

  void SetSt(int st) { sym = uint16_t((sym & ~0x3f) | (st & 0x3f)); }
  void SetSc(int sc) { sym = uint16_t((sym & ~0x3c0) | ((sc & 0xf) << 6)); }
  void SetBt(int bt) { type = uint16_t((type & ~0x3f) | (bt & 0x3f)); }
  void SetHeld(bool on) { qual = uint16_t(on ? qual | 4 : qual & ~4); }
  void SetFetched(bool on) { qual = uint16_t(on ? qual | 8 : qual & ~8); }

  // The value bytes read and written as host integers and floats.
  template <typename T>
  T Get() const {
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  }
  template <typename T>
  void Put(T v) {
    std::memcpy(bytes, &v, sizeof v);
  }
};

static_assert(sizeof(double) == 8 && sizeof(float) == 4);

// The blank record: every computed value starts as a copy of it.
extern const Se seNil;

// The basic-type descriptors, conversion targets: bt btAddr (a pointer
// level, no value) or btChar..btDouble, without or with the "value held"
// bit. Built by InitBasicTypes; valid from the start.
const Se& BasicType(int bt, bool held);
void InitBasicTypes();

// Qualifier levels 0-5; a level outside is a fatal internal error.
int GetTq(const Se& se, int level);
int GetPq(const Se& se, int level);
void SetPq(Se& se, int level, int pq);
// Number of qualifier levels in use; the top one is the outermost declarator.
int TqDepth(const Se& se);
// Pushes q on the first empty level ("Type of %s is too complex" when all
// six are used); PopTq clears the top level with its pq and returns its q.
void PushTq(Se& se, int q);
int PopTq(Se& se);

// Gives v the type of from; v keeps its name, value, symbol word, aux index
// and value bytes.
void CopySeType(Se& v, const Se& from);

// A constant of a basic type held in the record.
Se SeFLong(int bt, int32_t v);
Se SeFDouble(double v);

// A record naming text that ResolveName will look up.
Se SeFName(std::string_view name);

// Interns a name for the life of the debugger.
const char* InternName(std::string_view name);

int32_t Min32(int32_t a, int32_t b);
int32_t Max32(int32_t a, int32_t b);
void ZeroBytes(void* p, size_t n);
