// The IEEE-695 absolute-file reader. Pass 2 reads the header, the AD
// extension, the sections and the debug part and counts what the tables
// will need; pass 3 reads the sections and the debug part again and fills
// the tables, then the trailer (the start address) and the module end.
// Conventions of the debug part: docs/ieee695-debug.md.
#include "program/ieee_read.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/output.h"
#include "kernel/value.h"
#include "program/ieee_scan.h"
#include "program/process.h"
#include "sim/cpumode.h"

namespace {

constexpr int kMaxNesting = 32;
// The type table gets one entry for each index up to the highest one named, so this bound also
// limits the table to 65536 entries.
constexpr uint32_t kMaxTypeIndex = 0xFFFF;
constexpr uint32_t kFirstUserType = 256;
constexpr int kBuiltinTypes = 24;
constexpr int kPointerTypes = 32;  // 32 + k points to built-in type k
// The depth to which ResolvePending follows types that were waiting for one another.
constexpr int kMaxTypeChain = 16;

constexpr const char* kPartNames[8] = {"AD extension", "environment", "section definition",
                                       "external", "debug information", "image load",
                                       "trailer", "module end"};

// The basic type of each built-in type index 1-24.
constexpr int kBuiltinBt[kBuiltinTypes + 1] = {
    btNil,  btNil,   btChar, btUChar,  btShort,   btUShort, btLong,  btULong,  btLong,
    btULong, btFloat, btDouble, btDouble2, btDouble2, btChar, btAddr, btInt,  btUInt,
    btUInt, btChar,  btLong, btShort,  btUShort, btShort,  btShort,
};

// Attribute numbers of the variable records.
enum : int { kAttrAuto = 1, kAttrRegister = 2, kAttrStatic = 3, kAttrLine = 7, kAttrGlobal = 8,
             kAttrLockedRegister = 10, kAttrLabel = 19 };

// One entry of the stack of open blocks. A nested block keeps ipd at -1, which is how EndBlock and
// CurrentProcedure tell it from a procedure.
struct OpenBlock {
  int number;          // internal record number of its BB (24 to 31)
  long isym = 0;       // the file, procedure or block symbol it opened
  long ipd = -1;       // a procedure's descriptor
  int params = 0;      // parameters still to come (procedures)
};

// Table sizes at one moment: the running totals of the counting pass, and the mark taken at a
// module's start to which RestoreCounts goes back.
struct Counts {
  size_t syms = 0, aux = 0, lines = 0, procs = 0, files = 0, types = 0;
};

// What is known of one user type. frame_flags is written straight from the x record, while aux and
// params come through DefineType, possibly later.
struct TypeEntry {
  int32_t aux = -1;  // -1: not defined
  uint16_t params = 0;
  uint32_t frame_flags = 0;  // an x type's first field
};

// A TY that names a type not yet defined.
struct PendingType {
  uint32_t index;
  char letter;
  uint32_t target;
  uint32_t number;  // pointer space or array bound
  long isym;        // typedef symbol, 0 when none
};

// The whole state of the reader, reached by every function here through R, so only one file can be
// read at a time. max_type must survive from the counting pass to the start of pass 3;
// ieee_reset_reader and ieee_open_image clear it and so must not come between the two.
struct Reader {
  FILE* stream = nullptr;
  uint32_t part[8] = {};
  int pass = 0;
  Process* p = nullptr;
  std::vector<OpenBlock> blocks;
  // The module being read.
  bool in_module = false;
  Counts module_start;
  long module_file = -1;
  long module_sym = 0;
  uint32_t code_start = kNoAddr;
  uint32_t code_end = kNoAddr;
  bool code_seen = false;
  bool source_named = false;
  std::unordered_map<uint32_t, const char*> names;  // NN index -> name
  // The ATN that waits for its ASN.
  long asn_sym = -1;
  bool asn_line = false;
  long asn_line_no = 0;
  // Types (pass 3).
  std::vector<TypeEntry> types;
  uint32_t max_type = 0;
  std::vector<uint32_t> types_defined;  // in the current module, for a restore
  // What waits for a type's TY, by the awaited type index: a file may
  // hold thousands of them, and each TY looks up only its own.
  std::map<uint32_t, std::vector<PendingType>> pending;
  std::map<uint32_t, std::vector<long>> fixes;  // symbols of a pending type
  // The aux index of each pointer to a built-in type, made at its first use; 0 means not made yet.
  int32_t builtin_pointer[kBuiltinTypes + 1] = {};
  // Blocks outside every module are passed over: their depth.
  int skip = 0;
  // Pass 2 counts.
  Counts count;
  bool ended = false;  // ME read
  // Download.
  FILE* image = nullptr;
  // Where the next data record loads: set by record 53 and moved on by the length of each data
  // record.
  uint32_t image_addr = 0;
  long image_end = -1;
};

Reader R;

// ---- table growth, counted in pass 2 and stored in pass 3 ----

Counts Sizes() {
  // In pass 3 the types figure is the length of types_defined, not of the type table, because
  // RestoreCounts pops entries back to it.
  if (R.pass != 3) return R.count;
  Process& p = *R.p;
  return {p.syms.size(), p.aux.size(), p.lines.size(), p.procs.size(), p.files.size(),
          R.types_defined.size()};
}

// Gives the index of the new symbol; outside pass 3 only the count moves. Callers keep the index
// rather than a pointer, since a later push_back can move the table.
long NewSymbol(const char* name, int st, int sc, uint32_t value, int32_t index) {
  if (R.pass != 3) return long(R.count.syms++);
  Symbol s;
  s.name = name ? name : "";
  s.flags = SymFlags(st, sc);
  s.value = value;
  s.index = index;
  R.p->syms.push_back(s);
  return long(R.p->syms.size() - 1);
}

long NewAux(uint32_t word) {
  if (R.pass != 3) return long(R.count.aux++);
  R.p->aux.push_back(word);
  return long(R.p->aux.size() - 1);
}

// Null outside pass 3 and for index 0, so callers test the result and the same code serves the
// counting pass. The pointer holds only until the next NewSymbol.
Symbol* Sym(long i) {
  if (R.pass != 3 || i <= 0 || size_t(i) >= R.p->syms.size()) return nullptr;
  return &R.p->syms[size_t(i)];
}

const char* NameOf(uint32_t nn) {
  auto it = R.names.find(nn);
  return it == R.names.end() ? "" : it->second;
}

// ---- aux type words ----

bool IsTagged(int bt) { return bt == btStruct || bt == btUnion || bt == btEnum; }

uint32_t AuxAt(long i) {
  const auto& a = R.p->aux;
  return i >= 0 && size_t(i) < a.size() ? a[size_t(i)] : 0;
}

// A new type from the base type's records with one more qualifier level:
// q with its memory space, and for an array its element count.
long DerivedType(long base, int q, int space, uint32_t count, uint32_t index) {
  // The base's words are copied rather than changed, since other types and symbols may refer to
  // them.
  if (R.pass != 3) return NewAux(0);
  uint32_t w = AuxAt(base);
  std::vector<uint32_t> tail;
  size_t n = base > 0 ? AuxTrailing(w) : 0;
  for (size_t i = 1; i <= n; ++i) tail.push_back(AuxAt(base + long(i)));
  int level = 0;
  while (level < 6 && AuxTq(w, level)) ++level;
  // All six levels are taken: the new type becomes a plain copy of the base, without the added
  // qualifier.
  if (level == 6) {
    MsgPrintf("Warning: TY %lu: more than 6 declarator levels, the outermost ignored\n",
              static_cast<unsigned long>(index));
  } else {
    // Levels 0 to 5 put q in bits 20 to 31 and the space in bits 6 to 17, two bits each. A pointer
    // at level 1 thus has q in bits 22-23 and its space in bits 8-9.
    w |= uint32_t(q) << (20 + 2 * level);
    uint32_t pq = uint32_t(space & 3);
    w |= level < 5 ? pq << (6 + 2 * level) : pq << 16;
    if (q == tqArray) {
      // The counts stand in level order after the tag's block symbol.
      size_t at = (IsTagged(AuxBt(w)) ? 1 : 0) + size_t(AuxArrayLevels(w)) - 1;
      // w already includes the new level, hence the -1 in at. A second array level over a struct
      // gives 1 + 2 - 1 = 2: after the block symbol and the first count.
      tail.insert(tail.begin() + long(std::min(at, tail.size())), count);
    }
  }
  // The type word and its tail must stand next to each other, because readers find the tail by
  // counting on from the word.
  long first = NewAux(w);
  for (uint32_t t : tail) NewAux(t);
  return first;
}

// The aux index of a type index; pending set when it is a user type not
// defined yet. Unknown indices are the unknown type 0.
long TypeAux(uint32_t t, bool* pending = nullptr) {
  if (pending) *pending = false;
  if (t == 0) return 0;
  // ieee_begin_pass stores the words of the built-in types at aux indices 1 to 24, so the type
  // index is the aux index.
  if (t <= uint32_t(kBuiltinTypes)) return long(t);
  if (t > uint32_t(kPointerTypes) && t <= uint32_t(kPointerTypes + kBuiltinTypes)) {
    int k = int(t) - kPointerTypes;
    // Index 35, for example, gives k = 3 and so a pointer to btUChar. The counting pass comes
    // through here too and counts the word.
    if (!R.builtin_pointer[k]) R.builtin_pointer[k] = int32_t(DerivedType(k, tqPtr, pqXdat, 0, t));
    return R.builtin_pointer[k];
  }
  // Indices 25 to 32 and 57 to 255 name no type and read as the unknown type. Outside pass 3 there
  // is no type table to look in.
  if (t < kFirstUserType || R.pass != 3) return 0;
  if (t >= R.types.size()) return 0;
  const TypeEntry& e = R.types[t];
  if (e.aux < 0) {
    if (pending) *pending = true;
    return 0;
  }
  return e.aux;
}

void CheckTypeIndex(uint32_t t) {
  if (t > kMaxTypeIndex)
    ReportError("(%04lX) Illegal IEEE type index %ld", static_cast<unsigned long>(ieee_record().start),
                static_cast<long>(t));
  // The highest index seen in the counting pass sets the size of the type table for pass 3, so
  // each index a record names should pass through here.
  if (t > R.max_type) R.max_type = t;
}

// A type read as the unknown type: named by its symbol, else by its index.
void WarnUnresolved(long isym, uint32_t type) {
  Symbol* s = Sym(isym);
  MsgPrintf("Warning: unresolved type for \"%s\"\n", s ? s->name : std::to_string(type).c_str());
}

// The aux index for a symbol of type t; a pending type is fixed up when its
// TY arrives.
int32_t SymbolType(long isym, uint32_t t) {
  CheckTypeIndex(t);
  bool pending = false;
  long aux = TypeAux(t, &pending);
  // The symbol gets 0 for now; ResolvePending writes the real aux index into it once the type is
  // defined.
  if (pending) {
    R.fixes[t].push_back(isym);
  } else if (R.pass == 3 && t >= kFirstUserType && t >= R.types.size()) {
    // Only a record past the debug part, which the counting pass did not
    // read, can name a type beyond the table.
    WarnUnresolved(isym, t);
  }
  return int32_t(aux);
}

// ---- raw fields of TY records ----

struct RawFields {
  const uint8_t* b;
  size_t n;
  size_t pos;

  // A byte below 0x80 is the number itself; 0x81 to 0x84 announce one to four bytes, highest
  // first, so 82 01 04 reads as 260. On failure neither pos nor *v changes, and a default the
  // caller has set stays in force.
  bool Number(uint32_t* v) {
    if (pos >= n) return false;
    uint8_t c = b[pos];
    if (c < 0x80) {
      *v = c;
      ++pos;
      return true;
    }
    if (c < 0x81 || c > 0x84) return false;
    size_t k = c - 0x80u;
    if (pos + 1 + k > n) return false;
    uint32_t x = 0;
    for (size_t i = 0; i < k; ++i) x = (x << 8) | b[pos + 1 + i];
    pos += 1 + k;
    *v = x;
    return true;
  }
  // The length is a byte below 0x80, or follows 0xDE in one byte or 0xDF in two. On failure pos
  // stays where it was.
  bool Name(std::string* s) {
    if (pos >= n) return false;
    uint8_t c = b[pos];
    size_t len, head;
    if (c < 0x80) {
      len = c;
      head = 1;
    } else if (c == 0xDE && pos + 1 < n) {
      len = b[pos + 1];
      head = 2;
    } else if (c == 0xDF && pos + 2 < n) {
      len = (size_t(b[pos + 1]) << 8) | b[pos + 2];
      head = 3;
    } else {
      return false;
    }
    if (pos + head + len > n) return false;
    // A long name is cut to kIeeeStringMax - 1 characters, but pos moves over its full length so
    // that the next field is read from the right place.
    s->assign(reinterpret_cast<const char*>(b + pos + head), std::min(len, kIeeeStringMax - 1));
    pos += head + len;
    return true;
  }
  bool AtEnd() const { return pos >= n; }
};

// A file name as the compiler wrote it; only control characters change.
const char* FileName(const std::string& text) {
  std::string name = text;
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return InternName(name);
}

// The fourth field holds the offset of the raw fields within the record. An offset past the end is
// clamped, and the first read then fails. The result points into the current record, so it is used
// up before the next one is read.
RawFields TypeFields() {
  const IeeeRecord& r = ieee_record();
  size_t at = size_t(r.field[3].value);
  return {r.bytes, r.size, std::min(at, r.size)};
}

// ---- types ----

void DefineType(uint32_t index, long aux, uint16_t params);

// Builds a type that leans on target (P, Z, x, T, n) once target exists.
void BuildDependent(uint32_t index, char letter, uint32_t target, uint32_t number, long isym) {
  // Both callers come here only when target is no longer pending, so base is final; 0 stands for
  // the unknown type.
  long base = TypeAux(target);
  switch (letter) {
    case 'P': DefineType(index, DerivedType(base, tqPtr, int(number), 0, index), 0); break;
    // The record gives the upper bound, not the count: a bound of 9 makes 10 elements.
    case 'Z': DefineType(index, DerivedType(base, tqArray, 0, number + 1, index), 0); break;
    case 'x': DefineType(index, DerivedType(base, tqProc, 0, 0, index), uint16_t(number)); break;
    default:  // T and n name the type itself
      // The new index shares the target's aux words instead of copying them. The parameter count
      // goes along, so a procedure type reached through a typedef still tells how many variables
      // are parameters.
      if (Symbol* s = Sym(isym)) s->index = int32_t(base);
      DefineType(index, base, target < R.types.size() ? R.types[target].params : 0);
      break;
  }
}

// Builds what waited for index, then what waited for those types in turn. With a pointer to an
// array of a struct not yet read, the struct's record builds the array, and the array builds the
// pointer.
void ResolvePending(uint32_t index, int depth) {
  if (depth > kMaxTypeChain) {
    ReportError("Type dereference nesting too deep or recursive for \"%s\"",
                R.pass == 3 ? std::to_string(index).c_str() : "");
  }
  // The list is taken out of the map before it is worked through, so the recursive calls can
  // change the map without disturbing this loop.
  if (auto waiting = R.pending.extract(index)) {
    for (const PendingType& t : waiting.mapped()) {
      BuildDependent(t.index, t.letter, t.target, t.number, t.isym);
      ResolvePending(t.index, depth + 1);
    }
  }
  if (auto waiting = R.fixes.extract(index)) {
    for (long isym : waiting.mapped())
      if (Symbol* s = Sym(isym)) s->index = int32_t(TypeAux(index));
  }
}

void DefineType(uint32_t index, long aux, uint16_t params) {
  if (R.pass != 3 || index >= R.types.size()) return;
  R.types[index].aux = int32_t(aux);
  R.types[index].params = params;
  R.types_defined.push_back(index);
}

// A type that leans on another: built now, or when target's TY comes.
void Dependent(uint32_t index, char letter, uint32_t target, uint32_t number, long isym) {
  CheckTypeIndex(target);
  // The copied length is not known while counting, so nine words are reserved. The longest result
  // takes eight: the type word, a tag's block symbol and six array counts.
  if (R.pass != 3) {
    NewAux(0);
    for (int i = 0; i < 8; ++i) NewAux(0);  // room for the copied records
    return;
  }
  bool pending = false;
  TypeAux(target, &pending);
  if (pending && target != index) {
    R.pending[target].push_back({index, letter, target, number, isym});
    return;
  }
  // A type that names itself could never be completed by waiting, so it is defined as the unknown
  // type at once.
  if (target == index) {
    WarnUnresolved(isym, index);
    DefineType(index, 0, 0);
    return;
  }
  BuildDependent(index, letter, target, number, isym);
}

// S, U and N: the tag's block symbol, its members and the end symbol.
void Aggregate(uint32_t index, char letter, const char* tag, RawFields& f) {
  uint32_t size = 0;
  if (letter != 'N') f.Number(&size);
  // The record of an enumeration carries no size; it takes that of the target's int.
  if (letter == 'N') size = uint32_t(vrgTargetTypeSize[ttInt]);
  long block = NewSymbol(tag, stBlock, 11, size, 0);
  while (!f.AtEnd()) {
    std::string name;
    uint32_t type = 0, value = 0;
    if (!f.Name(&name)) break;
    if (letter != 'N' && !f.Number(&type)) break;
    if (!f.Number(&value)) break;
    long m = NewSymbol(SymbolName(name), stMember, 11, value, 0);
    if (letter != 'N') {
      int32_t aux = SymbolType(m, type);
      if (Symbol* s = Sym(m)) s->index = aux;
    }
  }
  long end = NewSymbol("", stEnd, 11, size, int32_t(block));
  if (Symbol* s = Sym(block)) s->index = int32_t(end);
  int bt = letter == 'S' ? btStruct : letter == 'U' ? btUnion : btEnum;
  long aux = NewAux(uint32_t(bt));
  // The block symbol's index follows the type word directly; DerivedType copies it along and
  // places array counts after it.
  NewAux(uint32_t(block));
  // The type is defined only after its members, so a member that points back to this struct is
  // still waiting here. ReadType's ResolvePending then builds the pointer and fills in the member.
  DefineType(index, aux, 0);
}

void ReadType() {
  const IeeeRecord& r = ieee_record();
  uint32_t index = uint32_t(r.field[0].value);
  CheckTypeIndex(index);
  const char* name = SymbolName(NameOf(uint32_t(r.field[2].value)));
  RawFields f = TypeFields();
  uint32_t letter = 0;
  f.Number(&letter);
  // Indices below 256 belong to the built-in types and may not be redefined. Only pass 3 refuses
  // them; the counting pass at most reserves room that stays unused.
  if (R.pass == 3 && index < kFirstUserType) {
    MsgPrintf("(%04lX) Illegal IEEE type index %ld\n", static_cast<unsigned long>(r.start),
              static_cast<long>(index));
    return;
  }
  uint32_t a = 0, b = 0;
  switch (letter) {
    case 'P':
      f.Number(&a);
      if (!f.Number(&b)) b = 0;
      if (b > 3) {
        if (R.pass == 3) MsgPrintf("Warning: invalid TY memory-space/pointer qualifier (%d)\n", int(b));
        b = 0;
      }
      Dependent(index, 'P', a, b, 0);
      break;
    case 'Z':
      f.Number(&a);
      f.Number(&b);
      Dependent(index, 'Z', a, b, 0);
      break;
    case 'x': {
      uint32_t skip, k = 0, flags = 0;
      f.Number(&flags);
      // Stored directly, because the type itself may still wait for its return type, and
      // DefineType passes on only the aux index and the parameter count.
      if (R.pass == 3 && index < R.types.size()) R.types[index].frame_flags = flags;
      f.Number(&skip);
      f.Number(&skip);
      f.Number(&a);
      f.Number(&k);
      // The parameter types are checked and raise max_type but are not kept; only their number k
      // goes on, limited to what params can hold.
      for (uint32_t i = 0; i < k && f.Number(&skip); ++i) CheckTypeIndex(skip);
      Dependent(index, 'x', a, std::min<uint32_t>(k, 0xFFFF), 0);
      break;
    }
    case 'T': {
      f.Number(&a);
      // The typedef symbol must exist before Dependent runs, so that a waiting entry can carry its
      // index and fill it in later.
      long sym = NewSymbol(name, stTypedef, 11, 0, 0);
      Dependent(index, 'T', a, 0, sym);
      break;
    }
    case 'n':
      f.Number(&b);
      f.Number(&a);
      if (R.pass == 3) MsgPrintf("Warning: TY qualifier \"const\" or \"volatile\" ignored\n");
      Dependent(index, 'n', a, 0, 0);
      break;
    case 'g': {
      f.Number(&a);
      f.Number(&b);
      long aux = NewAux(uint32_t(a ? btInt : btUInt) | kAuxBitField);
      NewAux(b);
      DefineType(index, aux, 0);
      break;
    }
    case 'S':
    case 'U':
    case 'N':
      Aggregate(index, char(letter), name, f);
      break;
    default:
      if (R.pass == 3) MsgPrintf("Warning: unknown TY mnemonic '%c'\n", letter >= 0x20 && letter < 0x7F ? char(letter) : '?');
      DefineType(index, 0, 0);
      break;
  }
  // A type that waits for its own target resolves nothing yet.
  if (R.pass == 3 && index < R.types.size() && R.types[index].aux >= 0) ResolvePending(index, 0);
}

// True while a type or a symbol still waits; DebugRecord then accepts only a few kinds of record.
bool AwaitingTypes() { return !R.pending.empty() || !R.fixes.empty(); }

// Symbols left waiting already have index 0 and only need the warning; waiting types are defined
// as type 0, so that later look-ups no longer find them pending.
void ReportUnresolved() {
  for (const auto& [type, symbols] : R.fixes)
    for (long isym : symbols) WarnUnresolved(isym, type);
  for (const auto& [type, waiting] : R.pending) {
    for (const PendingType& t : waiting) {
      WarnUnresolved(t.isym, t.index);
      DefineType(t.index, 0, 0);
    }
  }
  R.fixes.clear();
  R.pending.clear();
}

// ---- modules ----

void RestoreCounts(const Counts& c) {
  if (R.pass != 3) {
    R.count = c;
    return;
  }
  Process& p = *R.p;
  p.syms.resize(c.syms);
  p.aux.resize(c.aux);
  p.lines.resize(c.lines);
  p.procs.resize(c.procs);
  p.files.resize(c.files);
  // Types first defined in the dropped module become undefined again, since their aux words have
  // just been cut off.
  while (R.types_defined.size() > c.types) {
    R.types[R.types_defined.back()].aux = -1;
    R.types_defined.pop_back();
  }
  // A pointer type made during the dropped module lost its word as well; 0 has it built again at
  // its next use.
  for (int& k : R.builtin_pointer)
    if (size_t(k) >= c.aux) k = 0;
}

// Drops the module being read: it leaves nothing behind.
void DropModule() {
  RestoreCounts(R.module_start);
  R.blocks.clear();
  R.in_module = false;
  R.pending.clear();
  R.fixes.clear();
  R.asn_sym = -1;
  R.asn_line = false;
}

void BeginModule(const char* name) {
  if (R.in_module) {
    if (R.pass == 3) MsgPrintf("Warning: incomplete debug module encountered\n");
    DropModule();
  }
  // Taken before the module's own symbol is added, so that dropping the module removes that symbol
  // too.
  R.module_start = Sizes();
  R.in_module = true;
  R.code_start = R.code_end = kNoAddr;
  R.code_seen = false;
  R.source_named = false;
  R.names.clear();
  R.module_sym = NewSymbol(name, stFile, scCode, kNoAddr, 0);
  if (R.pass == 3) {
    FileDesc f;
    f.name = name;
    f.isym = int32_t(R.module_sym);
    f.reader = uint32_t(R.p->files.size());
    R.p->files.push_back(f);
    R.module_file = long(R.p->files.size() - 1);
  } else {
    R.module_file = long(R.count.files++);
  }
}

// Closes the module with the code range that ModuleSection and the section's end record left. A
// module without a code section keeps kNoAddr for both ends.
void EndModule() {
  uint32_t end = R.code_end;
  long e = NewSymbol("", stEnd, scCode, end, int32_t(R.module_sym));
  if (Symbol* s = Sym(R.module_sym)) {
    s->index = int32_t(e);
    s->value = R.code_start;
  }
  if (R.pass == 3) {
    FileDesc& f = R.p->files[size_t(R.module_file)];
    f.start = R.code_start;
    f.end = R.code_end;
  }
  R.in_module = false;
}

bool InProcedure() {
  for (auto it = R.blocks.rbegin(); it != R.blocks.rend(); ++it)
    if (it->ipd >= 0) return true;
  return false;
}

// The innermost open procedure, seen through any nested blocks. The pointer goes into R.blocks, so
// it holds only until the next block is opened or closed.
OpenBlock* CurrentProcedure() {
  for (auto it = R.blocks.rbegin(); it != R.blocks.rend(); ++it)
    if (it->ipd >= 0) return &*it;
  return nullptr;
}

void Push(const OpenBlock& b) {
  if (R.blocks.size() >= size_t(kMaxNesting))
    ReportError("Debug blocks nested too deeply (> %d)", kMaxNesting);
  R.blocks.push_back(b);
}

void BeginProcedure(int number) {
  const IeeeRecord& r = ieee_record();
  const char* name = SymbolName(r.field[0].text);
  uint32_t type = uint32_t(r.field[2].value);
  uint32_t start = uint32_t(r.field[3].value);
  bool named = *name != '\0';
  OpenBlock b{number};
  // Record 27 always opens a global procedure. Record 29 opens a static one only when it has a
  // name and no procedure is open; otherwise it is a nested block, and ipd stays -1.
  if (number == 27 || (named && !InProcedure())) {
    int st = number == 27 ? stProc : stStaticProc;
    b.isym = NewSymbol(name, st, scCode, start, 0);
    int32_t aux = SymbolType(b.isym, type);
    if (Symbol* s = Sym(b.isym)) s->index = aux;
    if (R.pass == 3) {
      ProcDesc d;
      d.start = start;
      d.isym = int32_t(b.isym);
      d.iline = 0;
      uint32_t flags = type < R.types.size() ? R.types[type].frame_flags : 0;
      d.frame = std::make_shared<FrameInfo>(FrameInfo{uint32_t(r.field[1].value), flags});
      // One procedure with this flag switches the whole program to the frame-link model;
      // ieee_begin_pass clears the switch before pass 3.
      if (flags & kFrameLinkModel) vfFrameLinkModel = true;
      R.p->procs.push_back(d);
      b.ipd = long(R.p->procs.size() - 1);
      // Attribute counts this down to tell parameters from locals. It stays 0 in the counting
      // pass, which needs only the number of symbols.
      if (type >= kFirstUserType && type < R.types.size()) b.params = R.types[type].params;
      R.p->procs.back().ifd = int32_t(R.module_file);
    } else {
      b.ipd = long(R.count.procs++);
    }
  } else {
    b.isym = NewSymbol(name, stBlock, scNil, start, 0);
  }
  Push(b);
}

void EndBlock(int32_t value, bool given) {
  if (R.blocks.empty()) {
    if (R.pass == 3)
      MsgPrintf("Warning: illegal record code %d in %s part\n", 50, kPartNames[kPartDebug]);
    return;
  }
  OpenBlock b = R.blocks.back();
  R.blocks.pop_back();
  switch (b.number) {
    case 24:
    case 26:
    case 30:
      EndModule();
      break;
    case 27:
    case 29: {
      uint32_t last = given ? uint32_t(value) : kNoAddr;
      long e = NewSymbol("", stEnd, scCode, last, int32_t(b.isym));
      // Only a nested block takes the end symbol's index here; a procedure's index already holds
      // its type.
      if (b.ipd < 0)
        if (Symbol* s = Sym(b.isym)) s->index = int32_t(e);
      break;
    }
    case 31:
      // The value is counted from the section's start: 0xFF0000 with 0x30 gives an end of
      // 0xFF0030. Once set, the end is not changed by later sections.
      if (given && R.code_start != kNoAddr && R.code_end == kNoAddr) R.code_end = R.code_start + uint32_t(value);
      break;
    default:
      break;
  }
}

void ModuleSection() {
  const IeeeRecord& r = ieee_record();
  // Pushed before the tests below, because a section that is passed over also has an end record,
  // and that pops one entry.
  Push({31});
  if (r.field[1].value != 1) return;  // not code
  if (R.code_seen) {
    if (R.pass == 3)
      MsgPrintf("Warning: multiple code sections in module \"%s\" (ignored)\n",
                R.p->files[size_t(R.module_file)].name.c_str());
    return;
  }
  R.code_seen = true;
  R.code_start = uint32_t(r.field[3].value);
}

void SourceFile() {
  const IeeeRecord& r = ieee_record();
  Push({28});
  // The first source file with a name replaces the module's name; source blocks that follow leave
  // it alone.
  if (R.pass == 3 && R.module_file >= 0 && !R.source_named && !r.field[0].text.empty()) {
    const char* name = FileName(r.field[0].text);
    R.p->files[size_t(R.module_file)].name = name;
    if (Symbol* s = Sym(R.module_sym)) s->name = name;
    R.source_named = true;
  }
}

// ---- variables and lines ----

void Attribute() {
  const IeeeRecord& r = ieee_record();
  uint32_t nn = uint32_t(r.field[0].value);
  uint32_t type = uint32_t(r.field[1].value);
  int attribute = r.field[2].value;
  const char* name = NameOf(nn);
  // Forgets an earlier attribute that got no value, so the next assignment cannot write into its
  // symbol.
  R.asn_sym = -1;
  R.asn_line = false;
  switch (attribute) {
    case kAttrAuto:
    case kAttrRegister:
    case kAttrLockedRegister: {
      OpenBlock* proc = CurrentProcedure();
      // Only variables directly in the procedure count as parameters, and only until the number
      // from its type is used up: with two parameters, the first two become stParam and the third
      // stLocal.
      bool param = proc && !R.blocks.empty() && &R.blocks.back() == proc && proc->params > 0;
      if (param) --proc->params;
      int sc = attribute == kAttrAuto ? int(scAuto) : int(scRegister);
      long s = NewSymbol(name, param ? stParam : stLocal, sc, uint32_t(r.field[3].value), 0);
      int32_t aux = SymbolType(s, type);
      if (Symbol* x = Sym(s)) x->index = aux;
      break;
    }
    case kAttrStatic:
    case kAttrGlobal: {
      long s = NewSymbol(name, attribute == kAttrGlobal ? stGlobal : stStatic, scData, kNoAddr, 0);
      int32_t aux = SymbolType(s, type);
      if (Symbol* x = Sym(s)) x->index = aux;
      // The address arrives in a separate record; until Assignment stores it, the symbol's value
      // is kNoAddr.
      R.asn_sym = s;
      break;
    }
    case kAttrLabel:
      R.asn_sym = NewSymbol(name, stLabel, scCode, kNoAddr, 0);
      break;
    case kAttrLine:
      if (!CurrentProcedure()) {
        if (R.pass == 3) MsgPrintf("Warning: line record without function: ignored\n");
        break;
      }
      R.asn_line = true;
      R.asn_line_no = r.field[3].value;
      break;
    default:
      break;
  }
}

// Gives its value to whatever the last attribute left waiting, a symbol or a line, and then clears
// both, so one attribute takes at most one value.
void Assignment() {
  const IeeeRecord& r = ieee_record();
  uint32_t value = uint32_t(r.field[1].value);
  if (R.asn_sym >= 0) {
    if (Symbol* s = Sym(R.asn_sym)) s->value = value;
  } else if (R.asn_line) {
    OpenBlock* proc = CurrentProcedure();
    if (R.pass != 3) {
      ++R.count.lines;
    } else if (proc) {
      Process& p = *R.p;
      ProcDesc& d = p.procs[size_t(proc->ipd)];
      LineRec l;
      l.line = int32_t(R.asn_line_no);
      // Lines are stored relative to their procedure: address 0xFF0014 in a procedure at 0xFF0010
      // becomes 4.
      l.offset = value - d.start;
      p.lines.push_back(l);
      // 0 means that the procedure has no lines yet, which works because entry 0 of the line table
      // is a placeholder.
      if (d.iline == 0) d.iline = int32_t(p.lines.size() - 1);
    }
  }
  R.asn_sym = -1;
  R.asn_line = false;
}

// ---- the record loop ----

long NextPartStart(uint32_t offset) {
  // Takes the nearest greater offset, whatever the order of the parts in the file. Missing parts
  // have offset 0 and never match; LONG_MAX means that no part follows.
  long next = LONG_MAX;
  for (uint32_t o : R.part)
    if (o > offset && long(o) < next) next = long(o);
  return next;
}

void DumpRecord() {
  char text[256];
  ieee_dump_record(text, sizeof text);
  MsgPrintf("record: %s\n", text);
}

// Reads one record; false at the end of the file or after a refused one
// (*failed set then).
bool NextRecord(bool* failed) {
  *failed = false;
  int r = ieee_read_record();
  if (r < 0) {
    // Tells a refused record from the plain end of the file; both return false, and callers that
    // must know the difference look at *failed.
    if (ieee_record().error) {
      DumpRecord();
      *failed = true;
    }
    return false;
  }
  if (r == 0 && ieee_record().warning != kIeeeWarnRange && R.pass != 3) DumpRecord();
  return true;
}

bool ReadHeader() {
  ieee_seek(0);
  std::memset(R.part, 0, sizeof R.part);
  bool failed;
  if (!NextRecord(&failed)) {
    if (!failed) MsgPrintf("Illegal record code %d in header part\n", 0);
    return false;
  }
  const IeeeRecord& first = ieee_record();
  if (first.number != 1) {
    MsgPrintf("Illegal record code %d in header part\n", first.number);
    return false;
  }
  // The processor is set in the counting pass only.
  if (R.pass == 2 && R.p) R.p->processor = uint16_t(SetProcessorName(first.field[0].text.c_str()));
  bool have_end = false;
  while (!have_end) {
    if (!NextRecord(&failed)) {
      if (!failed) MsgPrintf("Illegal record code %d in header part\n", 0);
      return false;
    }
    const IeeeRecord& r = ieee_record();
    switch (r.number) {
      case 2:
        // ieee_open_image leaves R.p null, so reading the header for a download does not touch the
        // program's record.
        if (R.p) {
          R.p->target.bits_per_unit = r.field[0].value;
          R.p->target.units_per_address = r.field[1].value;
          if (r.field[2].given) R.p->target.little_endian = r.field[2].value == 'L';
        }
        break;
      case 3:
        R.part[r.field[0].value] = uint32_t(r.field[1].value);
        // The header is complete once it has given the offset of the module end, so that entry has
        // to be the last.
        have_end = r.field[0].value == kPartEnd;
        break;
      default:
        MsgPrintf("Illegal record code %d in header part\n", r.number);
        return false;
    }
  }
  return true;
}

// The AD extension and section parts: only the object format is checked.
bool ReadPlainPart(int part) {
  // A missing part is no error here; it has nothing to check.
  if (!R.part[part]) return true;
  if (ieee_seek(long(R.part[part]))) return false;
  long next = NextPartStart(R.part[part]);
  bool failed;
  while (ieee_tell() < next && NextRecord(&failed)) {
    const IeeeRecord& r = ieee_record();
    if (r.number == 5 && r.field[3].value != 1) {
      MsgPrintf("not an absolute program\n");
      return false;
    }
  }
  return !failed;
}

// One record of the debug part (and, in pass 3, of the trailer and end).
// False when the pass fails.
bool DebugRecord() {
  const IeeeRecord& r = ieee_record();
  int n = r.number;
  // While a type is awaited, only type records, names and the module end may come: a symbol made
  // now could not rely on its type.
  if (R.pass == 3 && AwaitingTypes() && n != 32 && n != 61 && n != 60)
    ReportError("Forward type reference in non-Type IEEE record");
  // A name record may stand between an attribute and its assignment; any other record cancels the
  // waiting attribute.
  if (n != 68 && n != 61) {
    R.asn_sym = -1;
    R.asn_line = false;
  }
  bool block_begin = n >= 24 && n <= 31;
  // A block opened outside a module is passed over with everything in it. skip goes up at each
  // begin and down at each end, so three nested blocks need three end records. The warning comes
  // once, for the outermost, and the module end still gets through.
  if (R.skip > 0 || (!R.in_module && block_begin && n != 24 && n != 26 && n != 30)) {
    if (block_begin) ++R.skip;
    if (n == 50) --R.skip;
    if (R.pass == 3 && block_begin && R.skip == 1)
      MsgPrintf("Warning: illegal record code %d in %s part\n", n, kPartNames[kPartDebug]);
    if (n != 60) return true;
  }
  switch (n) {
    case 5:
      if (r.field[3].value != 1) {
        MsgPrintf("not an absolute program\n");
        return false;
      }
      break;
    case 24:
      BeginModule(SymbolName(r.field[0].text));
      Push({24, R.module_sym});
      break;
    case 26:
      BeginModule(SymbolName(r.field[0].text));
      Push({26, R.module_sym});
      break;
    case 30:
      BeginModule(SymbolName(r.field[0].text));
      Push({30, R.module_sym});
      break;
    case 25:
      if (R.pass == 3) MsgPrintf("Warning: %s record ignored\n", "BB2");
      Push({25});
      break;
    case 27:
    case 29:
      BeginProcedure(n);
      break;
    case 28:
      SourceFile();
      break;
    case 31:
      ModuleSection();
      break;
    case 32:
      ReadType();
      break;
    case 33: case 34: case 35: case 38: case 39: case 40: case 41: case 45:
      Attribute();
      break;
    case 36: case 37: case 42: case 43: case 44:
      if (R.pass == 3) {
        static constexpr const char* kIgnored[] = {"ATN4", "ATN5", "", "", "", "", "ATN11", "ATN12", "ATN16"};
        MsgPrintf("Warning: %s record ignored\n", kIgnored[n - 36]);
      }
      break;
    case 46: case 47: case 48: case 49:
      break;
    case 50:
      EndBlock(r.nfields > 0 ? r.field[0].value : 0, r.nfields > 0 && r.field[0].given);
      break;
    case 51:
      // A library in place of a program is a bad file, not a fault of the
      // debugger.
      ReportError("Cannot load library file");
    case 59:
      if (R.p && R.pass == 3) R.p->file_start = uint32_t(r.field[1].value);
      break;
    case 60:
      R.ended = true;
      break;
    case 61:
      R.names[uint32_t(r.field[0].value)] = SymbolName(r.field[1].text);
      break;
    case 68:
      Assignment();
      break;
    default:
      if (R.pass == 3) {
        int part = kPartDebug;
        for (int i = kPartDebug; i < 8; ++i)
          if (R.part[i] && ieee_tell() > long(R.part[i])) part = i;
        MsgPrintf("Warning: illegal record code %d in %s part\n", n, kPartNames[part]);
      }
      break;
  }
  return true;
}

// Reads records from offset up to the next part (or the module end).
bool ReadDebugRecords(uint32_t offset, bool to_end) {
  if (ieee_seek(long(offset))) return false;
  long next = to_end ? LONG_MAX : NextPartStart(offset);
  bool failed = false;
  // The position is tested before each record, so a record that starts inside the part is read
  // whole. A module end also stops the loop, even short of the next part.
  while (!R.ended && ieee_tell() < next && NextRecord(&failed))
    if (!DebugRecord()) return false;
  return !failed;
}

// The end of the debug part: a module still open is incomplete.
void EndDebugPart() {
  if (R.in_module) {
    if (R.pass == 3) MsgPrintf("Warning: incomplete symbolic debug info\n");
    DropModule();
  }
  if (R.pass == 3) ReportUnresolved();
}

}  // namespace

uint32_t ieee_part_offset(int part) { return part >= 0 && part < 8 ? R.part[part] : 0; }

void ieee_reset_reader(FILE* stream) {
  // The image handle outlives the reset, so that ieee_close_image can still close it.
  FILE* image = R.image;
  R = Reader{};
  R.image = image;
  R.stream = stream;
  ieee_reset_scanner(stream);
}

void ieee_begin_pass(Process* p, int pass, const char* name, uint32_t start, uint32_t end) {
  R.p = p;
  R.pass = pass;
  R.blocks.clear();
  R.in_module = false;
  R.names.clear();
  R.pending.clear();
  R.fixes.clear();
  R.types_defined.clear();
  R.ended = false;
  R.asn_sym = -1;
  R.asn_line = false;
  std::fill(std::begin(R.builtin_pointer), std::end(R.builtin_pointer), 0);
  if (pass != 3) {
    // The entries that pass 3 puts into the tables before it reads a record: three symbols, the
    // aux words 0 to 24, one line and one file.
    R.count = {3, size_t(kBuiltinTypes + 1), 1, 0, 1, 0};
    R.max_type = 0;
    return;
  }
  try {
    R.types.assign(size_t(R.max_type) + 1, TypeEntry{});
  } catch (const std::bad_alloc&) {
    FatalError("Cannot allocate IEEE type table");
  }
  const char* file_name = SymbolName(name ? name : "");
  p->syms.clear();
  // Symbol 0 is a placeholder, which lets index 0 mean "none". Symbols 1 and 2, the program's file
  // symbol and its end, refer to each other.
  p->syms.push_back(Symbol{});
  p->syms.push_back({file_name, start, SymFlags(stFile, scCode), 2});
  p->syms.push_back({"", end, SymFlags(stEnd, scCode), 1});
  p->files.clear();
  FileDesc f0;
  f0.start = start;
  f0.end = end;
  f0.name = file_name;
  f0.isym = 1;
  p->files.push_back(f0);
  p->procs.clear();
  p->lines.assign(1, LineRec{});
  p->aux.assign(1, 0);
  // The order matters: TypeAux uses the built-in type index directly as the index of its aux word.
  for (int k = 1; k <= kBuiltinTypes; ++k) p->aux.push_back(uint32_t(kBuiltinBt[k]));
  p->cur_proc = -1;
  p->cur_sym = 2;
  vfFrameLinkModel = false;
}

// Returns 1 on success and 0 for a file that cannot be used; some faults leave through ReportError
// instead. Pass 3 succeeds only if the module end was read, while the counting pass stops after
// the debug part.
int ieee_read_pass(Process* p, int pass) {
  R.p = p;
  R.pass = pass;
  // The filling pass reads the records the counting pass has checked.
  ieee_set_warnings_shown(pass != 3);
  // The destructor turns the warnings on again on every way out, including an error thrown by
  // ReportError.
  struct Shown {
    ~Shown() { ieee_set_warnings_shown(true); }
  } shown;
  if (!ReadHeader()) return 0;
  if (pass == 2 && !ReadPlainPart(kPartAdExtension)) return 0;
  if (!ReadPlainPart(kPartSections)) return 0;
  if (!R.part[kPartDebug]) ReportError("Symbolic debug information missing");
  bool ok = ReadDebugRecords(R.part[kPartDebug], false);
  if (!ok) return 0;
  EndDebugPart();
  if (pass != 3) return 1;
  if (!R.part[kPartTrailer])
    MsgPrintf("Warning: start address missing\n");
  else if (!ReadDebugRecords(R.part[kPartTrailer], false))
    return 0;
  // Needed only when the trailer's records did not already include the module end. With no part to
  // stop at, it reads up to that record or the end of the file.
  if (!R.ended && R.part[kPartEnd] && !ReadDebugRecords(R.part[kPartEnd], true)) return 0;
  R.types.clear();
  return R.ended ? 1 : 0;
}

int ieee_open_image(Process* p, long* start, long* end) {
  if (!p) p = CurProcess();
  ieee_close_image();
  R.image = std::fopen(p->abs_name.c_str(), "rb");
  if (!R.image) ReportError("Can't open absolute file \"%s\".", p->abs_name.c_str());
  FILE* image = R.image;
  // Clears the whole reader, with its part offsets and type count, so a load in progress cannot be
  // continued after this.
  R = Reader{};
  R.image = image;
  R.stream = image;
  R.pass = 4;
  ieee_reset_scanner(image);
  if (!ReadHeader()) {
    ieee_close_image();
    return 0;
  }
  // An image part past the end of the file is missing as well.
  if (!R.part[kPartImage] || ieee_seek(long(R.part[kPartImage]))) {
    ieee_close_image();
    ReportError("Data image part missing");
  }
  long next = NextPartStart(R.part[kPartImage]);
  // -1 means that no part follows the image, and the chunks then run to the end of the file.
  R.image_end = next == LONG_MAX ? -1 : next;
  if (start) *start = long(R.part[kPartImage]);
  if (end) *end = R.image_end;
  return 1;
}

// Returns the number of bytes in the next chunk, 0 at the end of the image and -1 after a refused
// record. *data points into the current record, so the bytes must be used before the next call.
long ieee_next_image_chunk(uint32_t* addr, const uint8_t** data) {
  if (!R.image) return 0;
  for (;;) {
    if (R.image_end >= 0 && ieee_tell() >= R.image_end) return 0;
    bool failed;
    if (!NextRecord(&failed)) return failed ? -1 : 0;
    const IeeeRecord& r = ieee_record();
    switch (r.number) {
      case 52:
        break;
      case 53:
        R.image_addr = uint32_t(r.field[1].value);
        break;
      case 55: {
        long count = r.field[0].value;
        // The caller gets the address before it moves on: 16 bytes at 0xFF0000 report 0xFF0000 and
        // leave 0xFF0010 for the next record.
        if (addr) *addr = R.image_addr;
        if (data) *data = r.bytes + r.field[1].value;
        R.image_addr += uint32_t(count);
        // An empty data record is passed over, because returning its 0 would look like the end of
        // the image.
        if (count > 0) return count;
        break;
      }
      case 54:
      case 56:
      case 57:
      case 58:
        MsgPrintf("Warning: %s record ignored\n", ieee_mnemonic(r.header));
        break;
      default:
        MsgPrintf("Warning: illegal record code %d in %s part\n", r.number, kPartNames[kPartImage]);
        break;
    }
  }
}

void ieee_close_image() {
  if (R.image) std::fclose(R.image);
  // The scanner is detached only if it was reading the image; a stream set since by
  // ieee_reset_reader stays in use.
  if (R.stream == R.image) {
    R.stream = nullptr;
    ieee_reset_scanner(nullptr);
  }
  R.image = nullptr;
}
