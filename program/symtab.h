// The symbol tables of the current program: files (modules), procedures,
// symbols, auxiliary type records and line records, kept in the
// per-program record and filled by the absolute-file reader. Everything
// else reaches them through the bounded accessors below; an index outside
// a table is an internal error and fatal. Lookups by address give -1 (or
// "???" for names) when nothing matches.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SourceText;  // the indexed source of a file

constexpr uint32_t kNoAddr = 0xFFFFFFFF;

// A module of the program (index ifd); file 0 is the program's own entry.
struct FileDesc {
  uint32_t start = kNoAddr;  // code range [start, end)
  uint32_t end = kNoAddr;
  std::string name;
  int32_t isym = 0;                     // its file symbol
  std::shared_ptr<SourceText> source;   // null until the source is read
  uint32_t reader = 0;                  // the reader's: the file's position in the chain
  int32_t first_pd = -1;                // first procedure, -1 when none
  uint32_t line_index_size = 0;
  std::vector<uint32_t> line_index;     // file offset of each source line
  uint16_t flags = 0;                   // bit 0 source checked, bit 1 substitute in use
};

// What a procedure's block and type say of its stack frame: the bytes it
// keeps on the stack beyond the return address, and the flags of its type.
struct FrameInfo {
  uint32_t size = 0;
  uint32_t flags = 0;
};
enum : uint32_t { kFrameInterrupt = 0x80, kFrameLinkModel = 0x100 };

// A procedure (index ipd), ordered by start address.
struct ProcDesc {
  uint32_t start = kNoAddr;
  int32_t isym = 0;   // its procedure symbol
  int32_t iline = 0;  // first line record, 0 when it has none
  std::shared_ptr<FrameInfo> frame;
  int32_t ifd = 0;    // its file
};

// Symbol kinds (bits 0-5 of the flag word) are the st codes of
// kernel/value.h; storage classes (bits 6-9) below and scRegister (4) of
// kernel/value.h. An automatic variable's value is its frame offset.
enum : int { scCode = 1, scData = 2, scXdat = 3, scAuto = 5 };

struct Symbol {
  const char* name = "";  // interned: value records may keep it
  uint32_t value = 0;     // address, frame offset, register number or constant
  uint16_t flags = 0;
  // File, block: its end symbol. Procedure: its aux record (the type, then
  // the index of its end symbol). Variable: its type's aux record. End
  // symbol: the symbol that opened it.
  int32_t index = 0;

  int st() const { return flags & 0x3f; }
  int sc() const { return (flags >> 6) & 0xf; }
};

constexpr uint16_t SymFlags(int st, int sc) { return uint16_t((st & 0x3f) | ((sc & 0xf) << 6)); }

// Aux type words: bits 0-15 the value record's type word, bits 16-31 its
// qualifier word, with bit 19 marking a bit field. The records after a
// type word: the block symbol of a struct, union or enum, the element
// count of each array level from level 0 up, the width of a bit field.
constexpr uint32_t kAuxBitField = 1u << 19;
inline int AuxBt(uint32_t w) { return int(w & 0x3f); }
inline int AuxTq(uint32_t w, int level) { return int((w >> (20 + 2 * level)) & 3); }
int AuxArrayLevels(uint32_t w);
size_t AuxTrailing(uint32_t w);

// A line record: the source line and the offset of its code from the
// start of its procedure. A procedure's lines are consecutive.
struct LineRec {
  int32_t line = 0;
  uint32_t offset = 0;
};

// Accessors of the current program's tables.
LineRec& LineFIline(long iline);
uint32_t& AuxFIaux(long iaux);
// The symbol becomes the current one.
Symbol& SymFIsym(long isym);
// The descriptor becomes the current one; ipd equal to the count (the
// table's spare entry) is accepted.
ProcDesc& PdFIpd(long ipd);
FileDesc& FdFIfd(long ifd);
long CurSymIndex();

// Symbol scans: SetNextSym sets where the next FNextSym starts. FNextSym
// moves to the next symbol whose kind bit (1 << kind) is in mask and, when
// name is given, whose name compare accepts (FSzEqual by default); it
// gives false at a symbol of stop_kind or at the end. Unless flat, the
// contents of procedures, blocks and files are passed over.
void SetNextSym(long isym);
using NameCompare = bool (*)(const char* a, const char* b);
bool FNextSym(uint32_t mask, int stop_kind, bool flat, const char* name = nullptr,
              NameCompare compare = nullptr);
// The end symbol of a file, block or procedure symbol (0 when none).
long EndSymFIsym(long isym);

const char* NameFIpd(long ipd);
const char* NameFIfd(long ifd);
const char* NameFSym(long isym);
// Name equality, case folded unless searches are case sensitive ('Z').
bool FSzEqual(const char* a, const char* b);
// Whether the procedure symbol has parameters (params) or other locals;
// constants count in both cases.
bool FProcHasVars(long isym, bool params);

// Address maps.
long IpdFAddr(uint32_t addr);
long IfdFAddr(uint32_t addr);
uint32_t AddrFIpdLine(long ipd, long line);
uint32_t AddrFIfdLine(long ifd, long line);
// The line of an address: its procedure (-1 when none), line number (-1
// without line data), line record index (0 without) and the offset of the
// address from the start of that line's code.
struct LineAt {
  long ipd = -1;
  long line = -1;
  long iline = 0;
  uint32_t offset = 0;
};
LineAt LineFAddr(uint32_t addr);
long IlineFAddr(uint32_t addr);
// The line record index of an address within its file: the same search.
long IfdLineFAddr(uint32_t addr);
// The first line record and the end (exclusive) of a procedure's lines.
void LineRangeFIpd(long ipd, long* first, long* end);
// The entry of a procedure: the address of its first line record, all
// ones without lines.
uint32_t EntryAddrFIpd(long ipd);
// The frame size of the procedure that holds a code address: 0 outside
// procedures, at a procedure's first address and when it is unknown.
uint32_t FrameSizeFAddr(uint32_t addr);
// The frame flags of a procedure (0 when unknown or ipd is -1).
uint32_t FrameFlagsFIpd(long ipd);
// The last address of a procedure; "No symbols - unable to determine
// end-of-procedure" without line data.
uint32_t EndFIpd(long ipd);
// The name of a procedure, label or global at exactly that address
// (procedures first; code addresses with the bias), null when none.
const char* NameFAddr(uint32_t addr);
// The file range [start, end) of an address; both kNoAddr outside.
void RangeFAddr(uint32_t addr, uint32_t* start, uint32_t* end);
// Modification time of a file, -1 when it cannot be read.
long long FileTime(const char* name);

// The code-address bias: an optional '=', blanks and a number ("0x" hex,
// a leading 0 octal, else decimal); the change is added to every
// procedure start and every file range from file 1 on. Without text it
// prints "address bias is 0x%lx\n".
void SetAddrBias(const char* text);
uint32_t CodeBias();

// Names read from a file, made safe to show and to put into a command
// line: control characters, blanks, quotes, backslashes, ';' and braces
// become '?'. The result is interned.
const char* SymbolName(std::string_view text);
