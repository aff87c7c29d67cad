// The value printer in the natural modes of the C types.
#include "kernel/display.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/expr_fetch.h"
#include "kernel/output.h"
#include "sim/space.h"
#include "sim/target_addr.h"

void PrintChar(int c) {
  if (c >= 32 && c <= 125) {
    CmdPrintf("%c", c);
    return;
  }
  c &= 0x7f;
  if (c < 32)
    c += 64;
  else if (c > 125)
    c -= 64;
  CmdPrintf("^%c", c);
}

bool IsAddressLike(const Se& v) {
  int q = GetTq(v, 0);
  return q == tqPtr || q == tqProc || q == tqArray || v.st() == stLabel;
}

namespace {

bool IsHostString(const Se& v) {
  return v.sc() == scHost && TqDepth(v) == 1 && (v.bt() == btChar || v.bt() == btUChar);
}

int32_t AsLong(const Se& v) {
  Se x = v;
  Coerce(BasicType(btLong, true), x);
  return x.Get<int32_t>();
}

void PrintQuotedHost(std::string_view s) {
  CmdPrintf("\"");
  for (unsigned char c : s) {
    if (c == 0) break;
    if (c < 32)
      CmdPrintf("^%c", c + 64);
    else
      CmdPrintf("%c", c);
  }
  CmdPrintf("\"");
}

void PrintItem(Se& item, int mode) {
  switch (mode) {
    case dmDecimal:
      CmdPrintf("%ld", long(AsLong(item)));
      break;
    case dmUnsigned: {
      int32_t length = TypeSize(item);
      uint32_t v = item.Get<uint32_t>();
      if (length == 1) v &= 0xff;
      if (length == 2) v &= 0xffff;
      if (IsFloating(item)) v = uint32_t(AsLong(item));
      CmdPrintf("%lu", static_cast<unsigned long>(v));
      break;
    }
    case dmHex:
      CmdPrintf("0x%lx", static_cast<unsigned long>(uint32_t(AsLong(item))));
      break;
    case dmShortest: {
      Se d = item;
      Coerce(BasicType(btDouble, true), d);
      CmdPrintf("%.17g", d.Get<double>());
      break;
    }
    case dmChar: {
      Se c = item;
      Coerce(BasicType(btChar, true), c);
      CmdPrintf("'");
      PrintChar(c.Get<uint8_t>());
      CmdPrintf("'");
      break;
    }
    case dmStringAt:
    case dmStringPtr:
      if (IsHostString(item)) {
        PrintQuotedHost(HostData(item.Get<uint32_t>()));
      } else {
        uint32_t addr = item.Get<uint32_t>();
        if (addr == 0) {
          CmdPrintf("<null pointer>");
          break;
        }
        ReportError("Unknown display mode");
      }
      break;
    case dmStruct:
      if (item.aux == 0) ReportError("There is insufficient information to do a structure dump");
      ReportError("Unknown display mode");
    case dmEnum:
      if (item.aux == 0) {
        CmdPrintf("%d", int(AsLong(item)));
        break;
      }
      ReportError("Unknown display mode");
    case dmAddress:
      if (TqDepth(item) == 0 && item.bt() == btStruct) {
        CmdPrintf("<STRUCT>");
      } else if (item.sc() == scBit && item.st() != stMember) {
        CmdPrintf("%s.%d", SzFAddr(item.value / 8), int(item.value % 8));
      } else {
        CmdPrintf("%s", SzFAddr(item.Get<uint32_t>()));
      }
      break;
    default:
      ReportError("Unknown display mode");
  }
}

}  // namespace

int NaturalFormat(const Se& v) {
  if (TqDepth(v) == 0) {
    if (v.sc() == scRegister) return dmHex;
    if (v.st() == stLabel) return dmAddress;
    switch (v.bt()) {
      case btAddr: case btShort: case btInt: case btLong: return dmDecimal;
      case btChar: return dmChar;
      case btUChar: case btUShort: case btUInt: case btULong: return dmUnsigned;
      case btFloat: case btDouble: case btDouble2: return dmShortest;
      case btStruct: case btUnion: return dmStruct;
      case btEnum: return dmEnum;
      default: return dmNatural;
    }
  }
  if (IsHostString(v)) return GetTq(v, 0) == tqPtr ? dmStringPtr : dmStringAt;
  return dmAddress;
}

void PrintValue(const Se& value, const DisplayFormat* format, bool label, bool contents,
                int window) {
  Se item = value;
  int mode = format ? int(format->mode) : int(dmNatural);
  bool constant = item.held() && !item.fetched() && item.sc() != scHost &&
                  mode != dmInstruction && mode != dmSourceInstruction;
  if (constant) {
    label = false;
    contents = true;
  }
  if (mode == dmNatural) {
    mode = contents ? NaturalFormat(item) : dmAddress;
    if (!contents && TqDepth(item) == 0 && (item.bt() == btStruct || item.bt() == btUnion))
      mode = dmAddress;
  }
  if (contents) {
    FetchValue(item.bytes, item);
  } else {
    uint32_t addr = item.value;
    item = BasicType(btULong, true);
    item.Put(addr);
  }
  if (label && contents) {
    if (value.sc() == scRegister) {
      const char* name = value.name ? value.name : "";
      CmdPrintf("$%s = ", name[0] == '$' ? name + 1 : name);
    } else if (value.name) {
      CmdPrintf("%s = ", value.name);
    } else if (value.sc() != scHost) {
      // The debugger's own data has no target address to show.
      if (value.value == 0) CmdPrintf("Warning: NULL pointer dereference\n");
      CmdPrintf("%s  ", SzFAddr(value.value));
    }
  }
  (void)window;
  PrintItem(item, mode);
}
