// The register description file reader and the register table.
#include "sim/regfile.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <strings.h>

#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/lexer.h"
#include "objlib/eel_load.h"
#include "program/scope.h"
#include "sim/ee.h"

namespace {

RegTable vRegs;
// Position of the one walk RegNextSym offers; callers share it, so two walks cannot be
// interleaved.
int vNextSym = 0;

constexpr uint32_t kMaxNameBlock = 65535;
// One flags byte and a four-byte address, as the entry loop in ParseRegFile reads them.
constexpr uint32_t kEntrySize = 5;

// Bytes left in the stream from its position, or -1 when unknown.
long Remaining(FILE* f) {
  // Measures by seeking to the end and back, so the caller's read position is kept. A stream that
  // cannot seek gives -1, and ParseRegFile then relies on short reads instead of its length
  // checks.
  long here = std::ftell(f);
  if (here < 0 || std::fseek(f, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return end < here ? -1 : end - here;
}

// A short read: the end of the file, or a read error.
RegFileError ShortRead(FILE* f) { return std::feof(f) ? kRegFileEnd : kRegFileRead; }

bool ReadByte(FILE* f, uint8_t* out) {
  int c = std::fgetc(f);
  if (c == EOF) return false;
  *out = uint8_t(c);
  return true;
}

// Numbers are read byte by byte, high byte first.
bool Read32(FILE* f, uint32_t* out) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t b;
    if (!ReadByte(f, &b)) return false;
    v = v << 8 | b;
  }
  *out = v;
  return true;
}

int ValueType(uint8_t flags) {
  // The long flag is tested first and wins when both width flags are set.
  if (flags & kRegLong) return btULong;
  if (flags & kRegWord) return btUInt;
  return btUChar;
}

}  // namespace

const char* RegFileMessage(RegFileError error) {
  switch (error) {
    case kRegFileOk: return "";
    case kRegFileOpen: return "Cannot open register file '%s' for reading";
    case kRegFileMagic: return "Bad magic number in register file '%s'";
    case kRegFileVersion: return "Register file '%s' has a bad version number";
    case kRegFileMemory: return "Not enough memory for initializing registers from '%s'";
    case kRegFileEnd: return "Unexpected end of register file '%s'";
    case kRegFileRead: return "Read error while reading register file '%s'";
    case kRegFileBad: return "Bad register file '%s'";
  }
  return "";
}

// Everything is built in a local table and moved out only on success, so a failed read leaves the
// caller's table as it was.
RegFileError ParseRegFile(FILE* f, RegTable& table) {
  uint8_t hi, lo, version;
  if (!ReadByte(f, &hi) || !ReadByte(f, &lo)) return ShortRead(f);
  if (hi != 'v' || lo != 'q') return kRegFileMagic;
  if (!ReadByte(f, &version)) return ShortRead(f);
  if (version != 2) return kRegFileVersion;
  uint32_t count, size;
  if (!Read32(f, &count) || !Read32(f, &size)) return ShortRead(f);

  // Nothing is allocated from a size the file does not hold.
  long left = Remaining(f);
  if (size > kMaxNameBlock) return left >= 0 && uint64_t(left) < size ? kRegFileEnd : kRegFileRead;
  if (left >= 0 && uint64_t(left) < size) return kRegFileEnd;
  if (count > 0xFFFF) return kRegFileBad;
  // Computed in 64 bits so the sum cannot wrap. Two registers with a 7-byte name block need 7 + 2
  // * 5 = 17 bytes after the header.
  if (left >= 0 && uint64_t(left) < size + uint64_t(count) * kEntrySize) return kRegFileEnd;

  RegTable t;
  try {
    t.names.resize(size);
    t.bare.resize(count);
    t.entries.resize(count);
    t.values.resize(count);
  } catch (const std::bad_alloc&) {
    return kRegFileMemory;
  }
  if (size && std::fread(t.names.data(), 1, size, f) != size) return ShortRead(f);

  size_t pos = 0;
  for (uint32_t k = 0; k < count; ++k) {
    // The prefix byte, then the name up to its NUL, inside the block.
    if (pos + 1 >= size) return kRegFileBad;
    // The search starts behind the prefix byte. For "$A", NUL, "$PC", NUL the first NUL is at 2,
    // so the next name starts at 3; its NUL at 6 ends the 7-byte block exactly.
    const void* nul = std::memchr(t.names.data() + pos + 1, '\0', size - pos - 1);
    if (!nul) return kRegFileBad;
    t.bare[k] = t.names.data() + pos + 1;
    pos = size_t(static_cast<const char*>(nul) - t.names.data()) + 1;
  }
  for (uint32_t k = 0; k < count; ++k)
    if (!ReadByte(f, &t.entries[k].flags) || !Read32(f, &t.entries[k].addr)) return ShortRead(f);

  for (uint32_t k = 0; k < count; ++k) {
    Se v = BasicType(ValueType(t.entries[k].flags), false);
    // Stepping back one from the bare name reaches the prefix byte, so the record carries the full
    // name, such as "$PC".
    v.name = InternName(t.bare[k] - 1);
    v.value = k;
    v.sym = 0;
    v.SetSt(stComputed);
    v.SetSc(scRegister);
    v.aux = 0;
    ZeroBytes(v.bytes, sizeof v.bytes);
    t.values[k] = v;
  }
  t.count = uint16_t(count);
  // Moving hands over the vectors' buffers, so the bare pointers into names stay valid.
  table = std::move(t);
  return kRegFileOk;
}

void ReadRegFile() {
  // The description must be loaded before its register file name is asked for. The steps below
  // count on ErrorBox not returning: after a failed open there is no stream to parse.
  ee_load_description(0);
  const char* given = eel_reg_file_name();
  std::string name = given ? given : "";
  // The system's reason is shown only when the open set one.
  errno = 0;
  if (name.empty()) {
    const char* dsc = eel_dsc_file_name();
    ErrorBox("Description file '%s' names no register file (regsfr)", dsc ? dsc : "");
  }
  FILE* f = OpenEtcFile(name.c_str(), "rb");
  if (!f) ErrorBox(RegFileMessage(kRegFileOpen), name.c_str());
  errno = 0;
  RegTable table;
  RegFileError error = ParseRegFile(f, table);
  // Only a read error has a system reason worth showing; for the other results errno could hold a
  // leftover value.
  if (error != kRegFileRead) errno = 0;
  std::fclose(f);
  if (error != kRegFileOk) ErrorBox(RegFileMessage(error), name.c_str());
  vRegs = std::move(table);
  SetRegisterLookup(RegFName);
}

const RegTable& Regs() { return vRegs; }

// The walk restarts because its position belonged to the old table. Pointers obtained earlier from
// Regs records or RegNextSym must not be used after this.
void SetRegs(RegTable table) {
  vRegs = std::move(table);
  vNextSym = 0;
}

// Searches in file order, so of several matching names the lowest register number wins. out is
// left alone when nothing matches.
bool RegFName(const char* name, Se& out) {
  for (const Se& v : vRegs.values) {
    bool same = vfCaseSensitive ? std::strcmp(v.name, name) == 0 : strcasecmp(v.name, name) == 0;
    if (same) {
      out = v;
      return true;
    }
  }
  return false;
}

const Se* RegNextSym(int restart, int* index) {
  if (restart) vNextSym = 0;
  // The position stays at the end, so further calls keep returning null until a restart. Index 0
  // is also register 0's number; only the null pointer marks the end.
  if (vNextSym >= int(vRegs.values.size())) {
    if (index) *index = 0;
    return nullptr;
  }
  if (index) *index = vNextSym;
  return &vRegs.values[size_t(vNextSym++)];
}
