// Debugger addresses and their text forms, and the address format of the
// 'f' command. The format comes from the user and is handed to printf with
// one 32-bit value, so it is first made to hold exactly one integer
// conversion and nothing that reads further arguments or writes memory.
#include "sim/target_addr.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/output.h"
#include "sim/commands.h"
#include "sim/space.h"

namespace {

constexpr const char* kDefaultFormat = "0%lxh";
constexpr size_t kFormatMax = 20;
constexpr size_t kSegmPrefix = 5;  // "segm:"

struct AddrFormatState {
  std::string text;        // as set; empty: the default
  std::string number;      // the number format (after "segm:" when segmented)
  bool segmented = false;
  bool is_signed = false;  // the conversion is d or i
};

AddrFormatState vFormat = {"", kDefaultFormat, false, false};

constexpr int kTextBuffers = 8;
constexpr size_t kTextSize = 128;
std::array<std::array<char, kTextSize>, kTextBuffers> vTexts;
int vNextText = 0;

char* NextText() {
  char* b = vTexts[vNextText].data();
  vNextText = (vNextText + 1) % kTextBuffers;
  return b;
}

bool IsIntConversion(char c) { return c && std::strchr("diouxX", c); }

// Rewrites a printf format so that it holds exactly one conversion d, i,
// o, u, x or X of a long: a '*' is dropped, a width or precision above 99
// becomes 99, any other length becomes 'l',
// every other conversion and every further one is written with "%%" so it
// prints as text, and "%lx" is appended when the text holds none.
std::string SanitizeNumberFormat(const std::string& in, bool* is_signed) {
  std::string out;
  bool have = false;
  *is_signed = false;
  size_t i = 0;
  while (i < in.size()) {
    char c = in[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < in.size() && in[i + 1] == '%') {
      out += "%%";
      i += 2;
      continue;
    }
    size_t j = i + 1;
    std::string spec = "%";
    // A width or precision without its '*', which would read a further
    // argument, and of at most two digits: the text must fit the result
    // buffer, and printf would spend seconds padding a billion characters.
    auto field_width = [&]() {
      std::string digits;
      for (; j < in.size() && (std::isdigit(static_cast<unsigned char>(in[j])) || in[j] == '*'); ++j)
        if (in[j] != '*') digits += in[j];
      size_t first = digits.find_first_not_of('0');
      if (first != std::string::npos && digits.size() - first > 2) digits = "99";
      spec += digits;
    };
    while (j < in.size() && std::strchr("-+ #0", in[j])) spec += in[j++];
    field_width();
    if (j < in.size() && in[j] == '.') {
      spec += in[j++];
      field_width();
    }
    while (j < in.size() && std::strchr("hlLqjzt", in[j])) ++j;
    char conv = j < in.size() ? in[j] : 0;
    if (!have && IsIntConversion(conv)) {
      out += spec + 'l' + conv;
      have = true;
      *is_signed = conv == 'd' || conv == 'i';
      i = j + 1;
    } else {
      // Printed as text: the characters after the '%' are read again.
      out += "%%";
      ++i;
    }
  }
  if (!have) out += "%lx";
  return out;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The format holds one conversion of a long (checked when it was set).
void FormatNumber(char* out, size_t size, const std::string& format, uint32_t value) {
  if (vFormat.is_signed)
    std::snprintf(out, size, format.c_str(), static_cast<long>(static_cast<int32_t>(value)));
  else
    std::snprintf(out, size, format.c_str(), static_cast<unsigned long>(value));
}
#pragma GCC diagnostic pop

// A space name with a format that is only a '%'-free keyword and ':'.
std::string NamedFormat(const char* name) {
  std::string f = name;
  f += ':';
  return f + vFormat.number;
}

const char* SpaceName(int space) { return space < kSpaceMem ? vrgAddrSpace[space].keyword : "??"; }

uint32_t SpaceBase(int space) { return space < kSpaceMem ? vrgAddrSpace[space].base : 0; }

}  // namespace

const std::string& AddrFormat() { return vFormat.text; }

const std::string& SetAddrFormat(const std::string& text, bool* adjusted) {
  std::string given = text.substr(0, kFormatMax);
  if (given.empty()) {
    vFormat = {"", kDefaultFormat, false, false};
    if (adjusted) *adjusted = text.size() > kFormatMax;
    return vFormat.text;
  }
  AddrFormatState f;
  f.segmented = given.find("segm:") != std::string::npos;
  std::string prefix = f.segmented ? given.substr(0, kSegmPrefix) : "";
  std::string rest = f.segmented ? given.substr(std::min(kSegmPrefix, given.size())) : given;
  f.number = SanitizeNumberFormat(rest, &f.is_signed);
  f.text = prefix + f.number;
  vFormat = f;
  if (adjusted) *adjusted = f.text != text;
  return vFormat.text;
}

const char* SzFAddr(DbgAddr addr) {
  char* out = NextText();
  int space = SpaceFAddr(addr);
  uint32_t offset = OffsetFAddr(addr);
  if (vFormat.segmented) {
    if (space == kSpaceLinear) space = addr >= kCodeBase ? kSpaceCode : addr >= kXdatBase ? kSpaceXdat : kSpaceData;
    FormatNumber(out, kTextSize, NamedFormat(SpaceName(space)), offset);
  } else if (space == kSpaceBit || space == kSpaceSfr) {
    FormatNumber(out, kTextSize, NamedFormat(SpaceName(space)), offset);
  } else {
    FormatNumber(out, kTextSize, vFormat.number, offset + SpaceBase(space));
  }
  return out;
}

const char* SzFAddrHex(DbgAddr addr) {
  char* out = NextText();
  std::snprintf(out, kTextSize, "%s:0x%lx", SpaceName(SpaceFAddr(addr)),
                static_cast<unsigned long>(OffsetFAddr(addr)));
  return out;
}

const char* SzFAddrNum(uint32_t number) {
  char* out = NextText();
  FormatNumber(out, kTextSize, vFormat.number, number);
  return out;
}

uint32_t LinFAddr(DbgAddr addr) {
  int space = SpaceFAddr(addr);
  if (space == kSpaceBit || space == kSpaceEbit || space == kSpaceSfr) return addr;
  return OffsetFAddr(addr) + SpaceBase(space);
}

DbgAddr AddrFSpace(int keyword, uint32_t number) {
  if (keyword < 0 || keyword > kSpaceMem) keyword = kSpaceLinear;
  const AddrSpace& s = vrgAddrSpace[keyword];
  if (s.number == kSpaceBit || s.number == kSpaceEbit || s.number == kSpaceSfr)
    return (uint32_t(s.number) << 27) | (number & kAddrOffsetMask);
  return (number & kAddrOffsetMask) + s.base;
}

int IspaceFName(const char* word) {
  for (size_t i = 0; i < vrgAddrSpace.size(); ++i)
    if (std::strcmp(vrgAddrSpace[i].keyword, word) == 0) return int(i);
  ReportError("CPU keyword \"%s\" lookup failed", word);
}

void AddrFormatCommand(const CmdArg&) {
  std::string text = FileArgument();
  bool adjusted = false;
  const std::string& used = SetAddrFormat(text, &adjusted);
  if (adjusted && !used.empty()) CmdPrintf("using: \"%s\"\n", used.c_str());
}
