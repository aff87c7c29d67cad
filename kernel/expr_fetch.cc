// Fetch and store of objects by storage class, bit fields, target values
// by size and the debugger's own data.
#include "kernel/expr_fetch.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/expr_names.h"
#include "kernel/output.h"
#include "sim/ee.h"
#include "sim/regs.h"

void ReadTargetValue(uint8_t* out, uint32_t addr, int size) {
  switch (size) {
    case 1: { uint8_t v = ee_read_byte(addr); std::memcpy(out, &v, 1); break; }
    case 2: { uint16_t v = ee_read_word(addr); std::memcpy(out, &v, 2); break; }
    case 4: { uint32_t v = ee_read_long(addr); std::memcpy(out, &v, 4); break; }
    case 8: {
      bool little = vTargetLittleEndian;
      uint64_t lo = ee_read_long(little ? addr : addr + 4);
      uint64_t hi = ee_read_long(little ? addr + 4 : addr);
      uint64_t v = lo | hi << 32;
      std::memcpy(out, &v, 8);
      break;
    }
    default: ReportError("Unknown data size");
  }
}

void WriteTargetValue(uint32_t addr, const uint8_t* in, int size) {
  switch (size) {
    case 1: ee_write_byte(addr, in[0]); break;
    case 2: { uint16_t v; std::memcpy(&v, in, 2); ee_write_word(addr, v); break; }
    case 4: { uint32_t v; std::memcpy(&v, in, 4); ee_write_long(addr, v); break; }
    case 8: {
      uint64_t v;
      std::memcpy(&v, in, 8);
      if (vTargetLittleEndian) {
        ee_write_long(addr, uint32_t(v));
        ee_write_long(addr + 4, uint32_t(v >> 32));
      } else {
        ee_write_long(addr + 4, uint32_t(v));
        ee_write_long(addr, uint32_t(v >> 32));
      }
      break;
    }
    default: ReportError("Unknown data size");
  }
}

namespace {
uint64_t WidthMask(int width) { return width >= 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1; }
}  // namespace

uint64_t BitExtract(uint64_t word, int shift, int width) {
  return (word >> shift) & WidthMask(width);
}

uint64_t BitInsert(uint64_t word, int shift, int width, uint64_t value) {
  uint64_t mask = WidthMask(width) << shift;
  return (word & ~mask) | ((value << shift) & mask);
}

namespace {

std::string vHostData;

// The data area of debugger-held data in target memory.
struct DataArea {
  uint32_t free = 0xffffffff;  // all ones: the program has no area
  uint32_t start = 0xffffffff;
  uint32_t limit = 0xffffffff;
  bool first = true;  // no string of the expression placed yet
};
DataArea vArea;

bool IsBitField(const Se& x) { return x.sc() == scBit && x.st() == stMember; }

// A bit field: its byte address, its bit position there and the bytes it
// spans (two at least); a width of 0 or above 32 is no field.
struct Field {
  uint32_t addr;
  int shift, width, bytes;
};

Field FieldOf(const Se& x) {
  if (x.bitWidth == 0 || x.bitWidth > 32) ReportError("Expression garbaged");
  Field f{x.value + x.bitOffset / 8, int(x.bitOffset % 8), int(x.bitWidth), 2};
  f.bytes = std::max(2, (f.shift + f.width + 7) / 8);
  return f;
}

// The bytes at a bit field's address, the first one low.
uint64_t ReadFieldWord(const Field& f) {
  uint64_t word = 0;
  for (int i = 0; i < f.bytes; ++i) word |= uint64_t(ee_read_byte(f.addr + uint32_t(i))) << (8 * i);
  return word;
}

void WriteFieldWord(const Field& f, uint64_t word) {
  for (int i = 0; i < f.bytes; ++i) ee_write_byte(f.addr + uint32_t(i), uint8_t(word >> (8 * i)));
}

uint32_t FrameAddr(const Se& x, int size) {
  return vTargetFrameOrder == 2 ? x.value + vTargetFrameSlot - size : x.value;
}

uint32_t ReadRegister(const Se& x, int size, uint8_t* out) {
  uint32_t v = RegReadSized(nullptr, int(x.value), size);
  std::memcpy(out, &v, 4);
  return v;
}

bool IsDouble(const Se& x) {
  return TqDepth(x) == 0 && (x.bt() == btDouble || x.bt() == btDouble2);
}

// Reads a memory object of size bytes into its value bytes. A double
// narrower than 8 bytes is the target's single-precision form.
void ReadObject(Se& x, uint32_t addr, int size) {
  if (IsDouble(x) && size == 4) {
    float f;
    ReadTargetValue(reinterpret_cast<uint8_t*>(&f), addr, 4);
    x.Put(double(f));
    return;
  }
  ReadTargetValue(x.bytes, addr, size);
}

void WriteObject(const Se& x, uint32_t addr, const Se& y, int size) {
  if (IsDouble(x) && size == 4) {
    float f = float(y.Get<double>());
    WriteTargetValue(addr, reinterpret_cast<const uint8_t*>(&f), 4);
    return;
  }
  WriteTargetValue(addr, y.bytes, size);
}

}  // namespace

int StoredPtrSize(const Se& ptr) {
  int pq = GetPq(ptr, 0);
  return pq == pqPdat || pq == pqIdat ? vrgTargetTypeSize[ttShortPtr]
                                      : vrgTargetTypeSize[ttLongPtr];
}

void FetchValue(uint8_t out[8], Se& x) {
  bool array = false, ptr = false, proc = false;
  for (int level = 0; level < kTqLevels; level++) {
    int q = GetTq(x, level);
    if (q == tqNil) break;
    if (q == tqArray) {
      array = true;
      break;
    }
    if (q == tqPtr) ptr = true;
    if (q == tqProc) proc = true;
  }
  if (array || (proc && !ptr) || x.st() == stLabel) {
    ZeroBytes(x.bytes, sizeof x.bytes);
    x.Put(x.value);
  } else if (!x.held()) {
    ZeroBytes(x.bytes, sizeof x.bytes);
    int32_t size = TypeSize(x);
    if (size <= int32_t(sizeof x.bytes)) {
      switch (x.sc()) {
        case scRegister:
          ReadRegister(x, size, x.bytes);
          PtrToAddr(x);
          break;
        case scSpecial:
          CurExprScope().FetchSpecial(x, x.bytes);
          break;
        case scHost: {
          // Past the end of the debugger's data there is nothing: 0.
          std::string_view data = HostData(x.value);
          size_t n = std::min({data.size(), sizeof x.bytes, size_t(std::max(size, 0))});
          if (n) std::memcpy(x.bytes, data.data(), n);
          break;
        }
        case scBit:
          if (IsBitField(x)) {
            Field f = FieldOf(x);
            int width = f.width;
            uint32_t v = uint32_t(BitExtract(ReadFieldWord(f), f.shift, width));
            if (TqDepth(x) == 0 && x.bt() == btInt && (v >> (width - 1)) & 1) {
              uint32_t above = ~uint32_t(WidthMask(width));
              int int_size = vrgTargetTypeSize[ttInt];
              v |= int_size == 2 ? above & 0xffff : int_size == 4 ? above : above & (0xffu << width);
            }
            x.Put(v);
          } else {
            uint32_t byte = ee_read_byte(x.value / 8);
            x.Put(uint32_t((byte >> (x.value % 8)) & 1));
          }
          break;
        case scFrame:
          ReadObject(x, FrameAddr(x, size), size);
          PtrToAddr(x);
          break;
        default:
          if (size <= 0) ReportError("Expression garbaged");
          if (ptr && size == 4) {
            ReadTargetValue(x.bytes, x.value, StoredPtrSize(x));
            PtrToAddr(x);
          } else if (!(TqDepth(x) == 0 && (x.bt() == btStruct || x.bt() == btUnion))) {
            ReadObject(x, x.value, size);
            PtrToAddr(x);
          }
          break;
      }
    }
  }
  std::memcpy(out, x.bytes, sizeof x.bytes);
}

void AssignValue(Se& x, Se& y) {
  if ((x.sc() == scHost || x.sc() == scSpecial) && x.name && x.name[0] == '$' && CurExprScope().StoreTextSpecial(x, y))
    return;
  AssignCheck(x, y);
  if (x.fetched()) {
    x.SetFetched(false);
    x.SetHeld(false);
  }
  int depth = TqDepth(x);
  if (x.held() || (depth > 0 && GetTq(x, depth - 1) == tqArray))
    ReportError("You may not assign to a constant");
  if (x.st() == stComputed) x.SetSt(stGlobal);
  // A register is split by the size of the value given to it, so it takes
  // that value before it is converted: an int into R0 fills R0 and R1. The
  // assignment's value is then what the register holds.
  if (x.sc() == scRegister) {
    RegAssign(x, y);
    FetchIfNeeded(x);
    return;
  }
  // A bit variable takes whether y is non-zero in its own type.
  bool bit_variable = x.sc() == scBit && !IsBitField(x);
  if (bit_variable) {
    bool on = y.Get<uint64_t>() != 0;
    ZeroBytes(y.bytes, sizeof y.bytes);
    y.Put(uint32_t(on));
  } else if (!IsAggregate(x) && x.sc() != scSpecial) {
    Coerce(x, y);
  }
  int32_t size = TypeSize(x);
  switch (x.sc()) {
    case scSpecial:
      // A special variable takes the type of what it is given.
      CurExprScope().StoreSpecial(x, y);
      CopySeType(x, y);
      break;
    case scHost:
      if (x.value < vHostData.size() && size > 0)
        std::memcpy(vHostData.data() + x.value, y.bytes,
                    std::min({vHostData.size() - x.value, sizeof y.bytes, size_t(size)}));
      break;
    case scBit:
      if (IsBitField(x)) {
        // As an unsigned int; a field wider than one takes the long.
        Field f = FieldOf(x);
        Se v = y;
        Coerce(BasicType(btULong, true), v);
        WriteFieldWord(f, BitInsert(ReadFieldWord(f), f.shift, f.width, v.Get<uint32_t>()));
      } else {
        uint32_t byte = ee_read_byte(x.value / 8);
        uint32_t bit = 1u << (x.value % 8);
        ee_write_byte(x.value / 8, uint8_t(y.Get<uint32_t>() ? byte | bit : byte & ~bit));
      }
      break;
    case scFrame:
      WriteObject(x, FrameAddr(x, size), y, size);
      break;
    default: {
      if (size <= 0) ReportError("Expression garbaged");
      if (IsAggregate(x)) {
        int32_t n = std::min(size, TypeSize(y));
        CmdPrintf("  Moving %ld bytes\n", long(n));
        ee_copy_block(x.value, y.value, long(std::max(n, 0)));
        break;
      }
      bool addr_like = (depth == 0 && x.bt() == btAddr) || GetTq(x, 0) == tqPtr;
      if (addr_like && size == 2) {
        Se v = y;
        Coerce(BasicType(btUInt, true), v);
        WriteTargetValue(x.value, v.bytes, 2);
        Coerce(BasicType(btULong, true), y);
      } else if (GetTq(y, 0) == tqPtr && size == 4) {
        WriteTargetValue(x.value, y.bytes, StoredPtrSize(y));
      } else {
        WriteObject(x, x.value, y, size);
      }
      break;
    }
  }
  std::memcpy(x.bytes, y.bytes, sizeof x.bytes);
  x.SetHeld(true);
  x.SetFetched(true);
}

uint32_t AddHostData(std::string_view data) {
  uint32_t offset = uint32_t(vHostData.size());
  vHostData.append(data);
  vHostData.push_back('\0');
  return offset;
}

std::string_view HostData(uint32_t offset) {
  std::string_view all = vHostData;
  return offset < all.size() ? all.substr(offset) : std::string_view();
}

void ReleaseHostData() {
  vHostData.clear();
  vArea.first = true;
}

void SetTargetDataArea(uint32_t start, uint32_t limit) { vArea = {start, start, limit, true}; }

uint32_t AllocTargetString(const void* data, uint32_t n) {
  if (vArea.free == 0xffffffff) ReportError("Program not linked with \"end.%s\"", "obj");
  auto fits = [&] { return uint64_t(vArea.free) + n < vArea.limit; };
  // Only an expression's first string starts the area again, so that its
  // strings never overwrite each other.
  if (!fits() && vArea.first) vArea.free = vArea.start;
  if (!fits()) ReportError("Too much data for target memory");
  vArea.first = false;
  uint32_t at = vArea.free;
  ee_write_block(at, data, long(n));
  vArea.free += n;
  return at;
}
