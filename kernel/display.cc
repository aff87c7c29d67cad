// The display formats and the value printer.
#include "kernel/display.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/ctype.h"
#include "kernel/error.h"
#include "kernel/expr_fetch.h"
#include "kernel/expr_names.h"
#include "kernel/lexer.h"
#include "kernel/output.h"
#include "program/location.h"
#include "program/process.h"
#include "program/symtab.h"
#include "sim/disasm.h"
#include "sim/ee.h"
#include "sim/regs.h"
#include "sim/target_addr.h"

// Turns a value record and a display format into text. PrintValue, ShowDisplay and ContinueDisplay
// pass the record through Settle, which fixes mode, item type, length, count and columns before
// anything prints, and then through PrintItems, which walks the items with NextAddr and writes
// them through PrintItem. Structures recurse: PrintItem calls DumpStruct, which calls PrintValue
// again for the members. The steps share state: vLastStringSpan and the last instruction's length
// tell NextAddr the size of the item just printed, so printing must come before stepping, and
// vLast hands a finished display to ContinueDisplay.
DisplayFormat vCurFormat;

namespace {

// A character as PrintChar shows it.
std::string CharText(int c) {
  c &= 0xff;
  if (c >= 32 && c <= 125) return std::string(1, char(c));
  // The top bit is dropped before the caret form is built, so several bytes share a text: 0x01,
  // 0x81 and 0xC1 all show as ^A.
  c &= 0x7f;
  if (c < 32)
    c += 64;
  else if (c > 125)
    c -= 64;
  // 126 and 127 have been moved down to '>' and '?', so 0xff, which is 127 without its top bit,
  // gives ^?.
  return std::string("^") + char(c);
}

}  // namespace

void PrintChar(int c) { CmdPrintf("%s", CharText(c).c_str()); }

bool IsAddressLike(const Se& v) {
  int q = GetTq(v, 0);
  return q == tqPtr || q == tqProc || q == tqArray || v.st() == stLabel;
}

const char* SpaceName(int pq) {
  // The trailing blank is part of each word: TypeOf sets the star of the pointer right behind it,
  // as in "xdat *v".
  static constexpr const char* kNames[] = {"xdat ", "pdat ", "code ", "idat "};
  return pq >= 0 && pq < 4 ? kNames[pq] : "mem? ";
}

namespace {

constexpr int kMaxCount = 32767;
constexpr int kStringLimit = 128;  // characters of a string without a bound
constexpr int kStringBlock = 32;   // bytes read from the target at a time
constexpr int kMaxStructNest = 64;

// The letters of the display modes.
int DisplayMode(char letter) {
  // Case matters: p and P, or i and I, are different modes, while d and D share one and differ in
  // the length FormatLength gives them.
  static constexpr struct {
    char letter;
    int mode;
  } kModes[] = {{'n', dmNatural}, {'d', dmDecimal},  {'D', dmDecimal},   {'u', dmUnsigned},
                {'U', dmUnsigned}, {'o', dmOctal},   {'O', dmOctal},     {'x', dmHex},
                {'X', dmHex},      {'f', dmFixed},   {'F', dmFixed},     {'e', dmExponent},
                {'E', dmExponent}, {'g', dmShortest}, {'G', dmShortest}, {'c', dmChar},
                {'s', dmStringPtr}, {'a', dmStringAt}, {'P', dmProcedure}, {'t', dmType},
                {'p', dmLocation}, {'i', dmInstruction}, {'I', dmSourceInstruction}};
  for (const auto& m : kModes)
    if (m.letter == letter) return m.mode;
  // ReportError does not return, so an unknown letter needs no fallback mode.
  ReportError("Unknown display mode");
}

// The text as a decimal number of at most 9 digits; false when it is none.
bool DecimalOf(std::string_view text, long* out) {
  // Nine digits keep the sum at or below 999999999, inside a 32-bit long, so the loop cannot
  // overflow.
  if (text.empty() || text.size() > 9) return false;
  long v = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

// The item length that the text behind the letter gives.
int32_t FormatLength(std::string_view word) {
  // The word must hold at least its letter, which ParseFormat has checked; substr(1) of an empty
  // text would throw.
  std::string_view rest = word.substr(1);
  long n = 0;
  switch (word[0]) {
    case 'd': case 'o': case 'u': case 'x':
      // -1 leaves the choice to Settle, which then takes the size of the value's own type.
      if (rest.empty()) return -1;
      if (rest == "b") return 1;
      if (rest == "s") return 2;
      if (rest == "l") return 4;
      if (!DecimalOf(rest, &n) || (n != 1 && n != 2 && n != 4))
        ReportError("Improper integer format length");
      return int32_t(n);
    case 'D': case 'O': case 'U': case 'X':
      return vrgTargetTypeSize[ttLong];
    case 'E': case 'F': case 'G':
      return vrgTargetTypeSize[ttDouble];
    case 'e': case 'f': case 'g':
      if (rest.empty()) return -1;
      if (!DecimalOf(rest, &n) || (n != vrgTargetTypeSize[ttFloat] && n != vrgTargetTypeSize[ttDouble]))
        ReportError("Improper floating point format length");
      return int32_t(n);
    case 'a': case 'c': case 's':
      // A bare c counts as a given length of one byte, so Settle retypes even an int item to a
      // char. A bare s or a stays without a bound.
      if (rest.empty()) return word[0] == 'c' ? 1 : -1;
      // Longer strings than a display count would take are no display.
      if (!DecimalOf(rest, &n) || n > kMaxCount) ReportError("Improper string format length");
      return int32_t(n);
    default:
      return -1;
  }
}

bool IsStructType(const Se& v) {
  return TqDepth(v) == 0 && (v.bt() == btStruct || v.bt() == btUnion);
}

bool IsHostString(const Se& v) {
  return v.sc() == scHost && TqDepth(v) == 1 && (v.bt() == btChar || v.bt() == btUChar);
}

bool TopIsArray(const Se& v) {
  int depth = TqDepth(v);
  // Levels count from the innermost, so depth - 1 is what the value itself is; for an array of
  // pointers that is the array.
  return depth > 0 && GetTq(v, depth - 1) == tqArray;
}

// A null pointer is offset 0 of its space: target pointers become
// debugger addresses, so a stored 0 in xdat is the space's base.
bool IsNullAddr(uint32_t addr) {
  if (SpaceFAddr(addr) != kSpaceLinear) return OffsetFAddr(addr) == 0;
  return addr == 0 || addr == kXdatBase || addr == kCodeBase;
}

// The item's value as C would pass it to "%ld": arithmetic values
// converted, addresses as they are.
int32_t ItemLong(const Se& v) {
  if (!IsArith(v)) return v.Get<int32_t>();
  // Converted in a copy, so the caller's record keeps its type and bytes.
  Se x = v;
  Coerce(BasicType(btLong, true), x);
  return x.Get<int32_t>();
}

double ItemDouble(const Se& v) {
  if (!IsArith(v)) return double(v.Get<uint32_t>());
  Se x = v;
  Coerce(BasicType(btDouble, true), x);
  return x.Get<double>();
}

// Cuts a widened value back to its item: a char of -1 arrives as 0xffffffff and shows as 255 or
// 0xff. Lengths other than 1 and 2 keep all 32 bits.
uint32_t LengthMask(int32_t length) {
  return length == 1 ? 0xffu : length == 2 ? 0xffffu : 0xffffffffu;
}

// Set by the string printers and by the null case of PrintItem; NextAddr reads it for a dmStringAt
// display whose format has no length.
int vLastStringSpan = 0;  // the step after the string last shown

// A string of the debugger's own memory, at most limit characters.
void PrintHostString(uint32_t offset, int limit) {
  std::string_view s = HostData(offset);
  CmdPrintf("\"");
  int shown = 0;
  for (unsigned char c : s) {
    if (c == 0 || shown == limit) break;
    if (c < 32)
      CmdPrintf("^%c", c + 64);
    else
      CmdPrintf("%c", c);
    ++shown;
  }
  CmdPrintf("\"");
  vLastStringSpan = shown + 1;
}

void PrintString(uint32_t addr, bool host, int limit) {
  if (host) {
    PrintHostString(addr, limit);
    return;
  }
  CmdPrintf("\"");
  int shown = PrintTargetString(addr, limit, true);
  CmdPrintf("\"");
  // Fewer characters than the limit means a NUL ended the string, and the step includes it: "abc"
  // gives 4. At the limit no NUL was met, so the next string starts right behind the last
  // character.
  vLastStringSpan = shown < limit ? shown + 1 : limit;
}

// The item type a given length makes of the value.
void Retype(Se& item, int32_t length, int mode) {
  bool plain = TqDepth(item) == 0;
  int bt = item.bt();
  int to = -1;
  switch (length) {
    case 1:
      // A char or unsigned char already has the size and keeps its signedness, so an unsigned char
      // of 200 stays 200 in decimal.
      if (!(plain && (bt == btChar || bt == btUChar))) to = btChar;
      break;
    case 2:
      if (!(plain && (bt == btShort || bt == btUShort))) to = btInt;
      break;
    case 4:
      // The same four bytes are read as a float in a floating mode and as a long in the others.
      if (mode >= dmFixed && mode <= dmShortest)
        to = btFloat;
      else if (!(plain && (bt == btLong || bt == btULong)))
        to = btLong;
      break;
    case 8:
      to = btDouble;
      break;
    default:
      break;
  }
  if (to < 0) return;
  // Reached by a changed type alone; a signed char that was kept shows unsigned through LengthMask
  // instead. An int becomes an unsigned short, which fills the same two bytes.
  if (mode == dmUnsigned) to = to == btChar ? btUChar : to == btInt ? btUShort : to == btLong ? btULong : to;
  item.type = 0;
  item.SetBt(to);
  item.qual &= 0xC;  // no levels; the held and fetched bits stay
  ZeroBytes(item.dim, sizeof item.dim);
}

// A display settled: its first item (retyped, or an array's first
// element), its mode, item length, count and layout.
struct Layout {
  Se item;
  int mode = dmNatural;
  int32_t length = -1;
  // Kept apart from length, which Settle fills in later: the string modes need to know whether a
  // bound was asked for.
  bool length_given = false;
  int count = 1;
  // 0 means free width; PrintItem then leaves out both the padding and the leading zeros.
  int width = 0;
  int per_line = 1;
  bool label = false;
  bool contents = true;
  // The value lies in the record itself, with no address to label or to step from.
  bool constant = false;
};

// The order of the steps matters: the mode is settled first, then the array and length rules
// rewrite the item's type, and only then are the item length and the columns taken from that type.
Layout Settle(const Se& value, const DisplayFormat* format, bool label, bool contents) {
  DisplayFormat f = format ? *format : DisplayFormat{};
  Layout l;
  l.item = value;
  l.mode = f.mode;
  l.length = f.length;
  l.length_given = f.length >= 0;
  l.count = std::max<int>(f.count, 1);
  l.label = label;
  l.contents = contents;
  Se& item = l.item;
  bool code = l.mode == dmInstruction || l.mode == dmSourceInstruction;
  // Held but not fetched marks a value that did not come from the target. Instruction displays are
  // excluded because they go on to use the value as an address.
  l.constant = item.held() && !item.fetched() && item.sc() != scHost && !code;
  if (l.constant) {
    l.count = 1;
    l.label = false;
    l.contents = true;
  }
  // NextAddr leaves a special or debugger-held object where it is: a
  // count would show the same item again and again.
  if (item.sc() == scSpecial || item.sc() == scHost) l.count = 1;
  if (code) {
    // The value is the code address the instructions start at.
    Se v = item;
    // The value is read in a copy and the item rebuilt as an object located at it, so the listing
    // starts at the address the value gives, not where the value is stored.
    FetchValue(v.bytes, v);
    item = BasicType(btUChar, false);
    item.SetSt(stGlobal);
    item.value = uint32_t(ItemLong(v));
    l.label = false;
  }
  if (l.mode == dmNatural) l.mode = l.contents ? NaturalFormat(item) : dmAddress;
  int mode = l.mode;
  // An array in a numeric or character mode shows its elements, as do its
  // addresses.
  if (!l.constant && TopIsArray(item) && (!l.contents || (mode >= dmDecimal && mode <= dmChar)))
    PopTq(item);
  if (!l.constant && l.contents) {
    // In the string modes a length bounds the characters and is no item size, so the type stays.
    if (l.length_given && item.sc() != scHost && mode != dmStringPtr && mode != dmStringAt)
      Retype(item, l.length, mode);
    // A float in an integer mode shows as longs, two for an 8-byte double.
    if (!l.length_given && mode >= dmDecimal && mode <= dmHex && IsFloating(item)) {
      // The size is read before Retype replaces the type: "3x" on an 8-byte double asks for 3 * 2
      // = 6 longs, on a 4-byte float for 3.
      l.count *= std::max(1, int(TypeSize(item) / 4));
      Retype(item, 4, mode);
    }
  }
  // A value read in another type is read again in the one it shows in.
  if (item.type != value.type || item.qual != value.qual) {
    // The bytes held so far belong to the old type, so both marks go and the item counts as
    // unread.
    item.SetFetched(false);
    item.SetHeld(false);
  }
  // These keep a length of -1: no bound for a string, no fixed size for an instruction.
  bool strings = mode == dmStringPtr || mode == dmStringAt || code;
  if (!l.contents)
    l.length = vrgTargetTypeSize[ttPointer];
  else if (l.length < 0 && !strings)
    l.length = IsAddressLike(item) ? vrgTargetTypeSize[ttPointer] : TypeSize(item);
  if (l.constant && (mode == dmDecimal || mode == dmUnsigned || mode == dmHex || mode == dmAddress))
    l.length = 4;
  bool wide = l.length == 4 || l.length == 8;
  switch (mode) {
    case dmDecimal: case dmUnsigned: case dmHex: case dmAddress:
      // Room for the longest item and a gap: -2147483648 takes 11 of 12 characters, 0x1234 takes 6
      // of 7.
      l.width = wide ? 12 : 7;
      l.per_line = wide ? 4 : 8;
      break;
    case dmOctal:
      l.width = wide ? 15 : 8;
      l.per_line = wide ? 4 : 8;
      break;
    case dmFixed: case dmExponent: case dmShortest:
      l.width = item.bt() == btFloat ? 12 : 15;
      l.per_line = 4;
      break;
    case dmChar:
      l.width = 7;
      l.per_line = 8;
      break;
    case dmEnum:
      l.width = 12;
      l.per_line = 4;
      break;
    case dmProcedure: case dmType: case dmLocation:
      l.count = 1;
      l.label = false;
      break;
    default:
      break;
  }
  // A lone item needs no column, so two bytes print as 0x506 where a row of them would have
  // 0x0506.
  if (l.count == 1) l.width = 0;
  return l;
}

// The name or address at the start of a line of contents.
void PrintLabel(const Se& obj, bool first) {
  // A register variable is labelled with its register, not its own name.
  if (obj.sc() == scRegister) {
    // obj.value is a register number here, not an address, so a register without a name gets no
    // label at all.
    if (const char* reg = RegName(int(obj.value))) CmdPrintf("$%s = ", reg);
    return;
  }
  // The name stands for the first item only; NextAddr has cleared it by the time a later line
  // starts.
  if (first && obj.name) {
    CmdPrintf("%s = ", obj.name);
    return;
  }
  // The debugger's own data has no target address to show.
  if (obj.sc() == scHost || obj.sc() == scSpecial) return;
  // The warning takes a line of its own ahead of the address and does not stop the display.
  if (IsNullAddr(obj.value)) CmdPrintf("Warning: NULL pointer dereference\n");
  CmdPrintf("%s  ", SzFAddr(obj.value));
}

// One item: shown is its value (or its address), obj the object.
void PrintItem(const Layout& l, const Se& shown, const Se& obj, int window) {
  char text[64] = "";
  // Modes that write to the output themselves clear this; the others fill text, which is padded to
  // the column at the end.
  bool padded = true;
  int32_t length = l.length;
  bool fixed = l.width > 0;
  switch (l.mode) {
    case dmDecimal:
      std::snprintf(text, sizeof text, "%ld", long(ItemLong(shown)));
      break;
    case dmUnsigned:
      std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(uint32_t(ItemLong(shown)) & LengthMask(length)));
      break;
    case dmOctal: {
      unsigned long v = uint32_t(ItemLong(shown)) & LengthMask(length);
      // The digits are a minimum, so in columns a byte of 8 shows as 010 while a byte of 255 grows
      // to 0377.
      const char* f = !fixed ? "0%lo" : length == 1 ? "0%02lo" : length == 2 ? "0%04lo" : "0%08lo";
      std::snprintf(text, sizeof text, f, v);
      break;
    }
    case dmHex: {
      unsigned long v = uint32_t(ItemLong(shown)) & LengthMask(length);
      const char* f = !fixed ? "0x%lx" : length == 1 ? "0x%02lx" : length == 2 ? "0x%04lx" : "0x%08lx";
      std::snprintf(text, sizeof text, f, v);
      break;
    }
    case dmFixed:
      std::snprintf(text, sizeof text, "%.10f", ItemDouble(shown));
      break;
    case dmExponent:
      std::snprintf(text, sizeof text, "%.17e", ItemDouble(shown));
      break;
    case dmShortest:
      std::snprintf(text, sizeof text, "%.17g", ItemDouble(shown));
      break;
    case dmChar: {
      Se c = shown;
      // Get below reads a single byte of the record, so a wider number has to become a char first.
      if (IsArith(c)) Coerce(BasicType(btChar, true), c);
      std::snprintf(text, sizeof text, "'%s'", CharText(c.Get<uint8_t>()).c_str());
      break;
    }
    case dmStringPtr:
    case dmStringAt: {
      padded = false;
      // dmStringAt takes the characters at the object's own address, as for a char array.
      // dmStringPtr, and a constant in either mode, take the value as the address of the
      // characters.
      bool target_object = l.mode == dmStringAt && !l.constant;
      uint32_t addr = target_object ? obj.value : uint32_t(ItemLong(shown));
      bool host = (target_object ? obj : shown).sc() == scHost;
      // A given length shows the bytes at address 0 as asked. Host offsets are not target
      // addresses, so the null test does not apply to them.
      if (!l.length_given && !host && IsNullAddr(addr)) {
        CmdPrintf("<null pointer>");
        // Without this NextAddr would step by the span of some earlier string.
        vLastStringSpan = 1;
        break;
      }
      int limit = kStringLimit;
      // A given length wins, then the array's own size: dim holds the highest index, so char[10]
      // stores 9 and gives 10. Other strings stop at kStringLimit.
      if (l.length_given)
        limit = int(std::min<int32_t>(l.length, 0x7fffffff));
      else if (target_object && TopIsArray(obj))
        limit = int(std::min<int64_t>(int64_t(obj.dim[TqDepth(obj) - 1]) + 1, 0x7fffffff));
      PrintString(addr, host, limit);
      break;
    }
    case dmAddress:
      // A register has no memory address, so its name takes that place.
      if (!l.contents && obj.sc() == scRegister) {
        const char* reg = RegName(int(obj.value));
        std::snprintf(text, sizeof text, "$%s", reg ? reg : "?");
      } else if (IsStructType(obj) && l.contents) {
        std::snprintf(text, sizeof text, "<STRUCT>");
      } else if (obj.sc() == scBit && obj.st() != stMember && l.contents) {
        // The value of a bit object counts bits: 35 is bit 3 of byte 4, shown as the address of 4
        // followed by ".3".
        std::snprintf(text, sizeof text, "%s.%d", SzFAddr(obj.value / 8), int(obj.value % 8));
      } else {
        // shown holds the fetched pointer or, without contents, the item address that PrintItems
        // put there.
        std::snprintf(text, sizeof text, "%s", SzFAddr(shown.Get<uint32_t>()));
      }
      break;
    case dmProcedure:
      padded = false;
      CmdPrintf("%s", LocText(uint32_t(ItemLong(shown)), kLocProc | kLocKeep).c_str());
      break;
    case dmLocation:
      padded = false;
      CmdPrintf("%s", LocText(uint32_t(ItemLong(shown)),
                              kLocFile | kLocProc | kLocLine | kLocSource | kLocKeep).c_str());
      break;
    case dmSourceInstruction:
    case dmInstruction: {
      padded = false;
      uint32_t addr = obj.value;
      if (l.mode == dmSourceInstruction && ProgramLoaded()) {
        // Offset 0 is the first instruction of a source line, so the source text appears once,
        // ahead of its code.
        LineAt at = LineFAddr(addr);
        if (at.line >= 0 && at.offset == 0) PrintLoc(addr, kLocProc | kLocLine | kLocSource | kLocKeep);
      }
      CmdPrintf("%s  ", SzFAddr(addr));
      Disasm(addr, true);
      break;
    }
    case dmStruct:
      padded = false;
      DumpStruct(obj, true, window);
      break;
    case dmType:
      padded = false;
      TypeOf(obj, window);
      break;
    case dmEnum:
      padded = false;
      PrintEnum(shown);
      break;
    default:
      ReportError("Unknown display mode");
  }
  if (padded) CmdPrintf("%-*s", l.width, text);
}

bool FetchesItems(int mode) {
  // These modes work from the object's address or type, so no value is read for them. dmStringPtr
  // is not among them, as it needs the stored pointer.
  return mode != dmStringAt && mode != dmStruct && mode != dmType && mode != dmInstruction &&
         mode != dmSourceInstruction;
}

// Prints the items of a settled display; returns the record of the item
// after the last one.
Se PrintItems(const Layout& l, int window) {
  Se obj = l.item;
  // Without contents the length is -1, not the pointer size, so the walk follows the object's
  // type: two unsigned chars list 010200h and 010201h.
  DisplayFormat step{int16_t(l.mode), l.contents ? l.length : -1, 1};
  bool newline_each = l.mode == dmStringPtr || l.mode == dmStringAt || l.mode == dmStruct ||
                      l.mode == dmInstruction || l.mode == dmSourceInstruction;
  // A struct in a numeric mode shows member by member, each in that mode.
  bool members = l.contents && IsStructType(obj) && l.mode >= dmDecimal && l.mode <= dmShortest;
  DisplayFormat member_format{int16_t(l.mode), -1, 1};
  for (int i = 0; i < l.count; ++i) {
    if (i > 0) {
      // Stepping waits until item i is due, when the string span or instruction length still
      // describes item i - 1.
      NextAddr(obj, step, 1);
      if (newline_each || members || i % l.per_line == 0) CmdPrintf("\n");
    }
    if (members) {
      DumpStruct(obj, true, window, &member_format);
      continue;
    }
    // The fetch fills this copy; obj stays the record that walks from address to address.
    Se shown = obj;
    if (!l.contents) {
      shown = BasicType(btULong, true);
      shown.Put(obj.value);
    } else if (FetchesItems(l.mode)) {
      FetchValue(shown.bytes, shown);
    }
    // Each output line is labelled at its first item. Structures are left out because DumpStruct
    // writes its own heading.
    if (l.label && l.contents && i % l.per_line == 0 && l.mode != dmStruct) PrintLabel(obj, i == 0);
    PrintItem(l, shown, obj, window);
  }
  // One step past the last item gives ContinueDisplay its starting point.
  if (!l.constant) NextAddr(obj, step, 1);
  return obj;
}

// Where the last display of the display commands stood.
struct LastDisplay {
  bool valid = false;
  Layout first;  // its first item
  Se next;       // the item after its last one
};
LastDisplay vLast;

std::string vIndent(53, ' ');
// The number of DumpStruct member loops now open, used for the indentation and for the nesting
// limit.
int vStructNest = 0;

void Indent(int level) { CmdPrintf("%s", vIndent.substr(0, size_t(std::min(4 * level, 53))).c_str()); }

}  // namespace

void ParseFormat(DisplayFormat& format) {
  int token = PeekToken();
  if (token == TK_EOL || token == TK_SEMI || token == TK_RBRACE) return;
  int count = 1;
  if (token == TK_NUMBER) {
    NextToken();
    int32_t n = CurConstant().value;
    // Checked before the count is narrowed to int16_t, whose largest value is 32767.
    if (n <= 0 || n > kMaxCount) ReportError("Improper display count");
    count = int(n);
    token = PeekToken();
  }
  // Any other token, such as punctuation, is neither consumed nor an error here and stays for the
  // caller.
  bool word = token != TK_EOL && token != TK_STRING && token != TK_CHAR &&
              std::isalpha(static_cast<unsigned char>(PeekedToken().text[0]));
  if (word) {
    // Copied because NextToken moves on from the peeked token. Both lookups run before anything is
    // written, so an error leaves format as it was.
    std::string text = PeekedToken().text;
    int mode = DisplayMode(text[0]);
    int32_t length = FormatLength(text);
    // "c5" asks for five characters in a row, which is a bounded string at the address; "c" and
    // "c1" stay single characters.
    if (mode == dmChar && length > 1) mode = dmStringAt;
    NextToken();
    // Mode and length change together: "x" after "4x2" clears the length, while a lone count keeps
    // both.
    format.mode = int16_t(mode);
    format.length = length;
  }
  format.count = int16_t(count);
}

DisplayFormat ParseFormat(std::string_view text) {
  std::string line(text);
  LexStateKeeper keep;
  SetLexCursor(line.c_str());
  DisplayFormat format;
  ParseFormat(format);
  return format;
}

int NaturalFormat(const Se& v) {
  if (TqDepth(v) == 0) {
    // Storage goes before type: an int in a register shows in hex, an int in memory in decimal.
    if (v.sc() == scRegister) return dmHex;
    if (v.st() == stLabel) return dmAddress;
    switch (v.bt()) {
      case btAddr: case btShort: case btInt: case btLong: return dmDecimal;
      case btChar: return dmChar;
      case btUChar: case btUShort: case btUInt: case btULong: return dmUnsigned;
      case btFloat: case btDouble: case btDouble2: return dmShortest;
      case btStruct: case btUnion: return dmStruct;
      case btEnum: return dmEnum;
      // A type with no natural form keeps this mode, which PrintItem answers with the unknown mode
      // error.
      default: return dmNatural;
    }
  }
  // Text is the natural form in debugger memory only; a target char array or pointer shows its
  // address unless a string mode is asked for.
  if (IsHostString(v)) return GetTq(v, 0) == tqPtr ? dmStringPtr : dmStringAt;
  return dmAddress;
}

void PrintValue(const Se& value, const DisplayFormat* format, bool label, bool contents,
                int window) {
  PrintItems(Settle(value, format, label, contents), window);
}

void ShowDisplay(const Se& value, const DisplayFormat& format, bool contents) {
  // Cleared first, so a display that ends in an error leaves nothing to continue from.
  vLast.valid = false;
  Layout l = Settle(value, &format, true, contents);
  Se next = PrintItems(l, 0);
  CmdPrintf("\n");
  vLast = {!l.constant, l, next};
}

bool ContinueDisplay(int direction, const DisplayFormat* format) {
  if (!vLast.valid) return false;
  Se start = vLast.next;
  if (direction < 0) {
    start = vLast.first.item;
    // Goes back by the whole span of the last display, counted from its first item: after "xs" at
    // 010204h that is one item of 2 bytes, so 010202h.
    DisplayFormat span{int16_t(vLast.first.mode), vLast.first.contents ? vLast.first.length : -1,
                       int16_t(vLast.first.count)};
    NextAddr(start, span, -1);
  }
  // The name belonged to the first item, so the continued lines are labelled by address.
  start.name = nullptr;
  Layout l = vLast.first;
  if (format) {
    l = Settle(start, format, true, vLast.first.contents);
  } else {
    l.item = start;
  }
  vLast.valid = false;
  Se next = PrintItems(l, 0);
  CmdPrintf("\n");
  vLast = {true, l, next};
  return true;
}

void NextAddr(Se& value, const DisplayFormat& format, int direction) {
  // Special and debugger-held objects have no target address to move, and a type display does not
  // walk through memory.
  if (value.sc() == scSpecial || value.sc() == scHost || format.mode == dmType) return;
  value.name = nullptr;
  int64_t span;
  int count = std::max<int>(format.count, 1);
  if (format.mode == dmInstruction || format.mode == dmSourceInstruction) {
    // Instruction lengths vary; the length of the last one disassembled serves for each of the
    // count.
    span = int64_t(LastDisasmLength()) * count;
  } else if (format.mode == dmStringAt && format.length < 0) {
    span = vLastStringSpan;
  } else if (format.mode == dmStringPtr) {
    span = int64_t(StoredPtrSize(value)) * count;
  } else {
    int32_t size = format.length;
    if (size < 0) {
      // A pointer steps by the size it is stored in, a whole array by its full type size.
      bool pointer = IsAddressLike(value) && !TopIsArray(value);
      size = pointer ? StoredPtrSize(value) : TypeSize(value);
    }
    span = int64_t(count) * std::max(size, 0);
  }
  // The held bytes belong to the old address and must not be shown for the new one.
  value.SetHeld(false);
  value.SetFetched(false);
  // Unsigned wrap-around does the subtraction: a span of 2 backward adds 0xfffffffe.
  value.value += uint32_t(span * direction);
}

int PrintTargetString(uint32_t addr, int n, bool stop_at_nul) {
  int shown = 0;
  uint8_t block[kStringBlock];
  while (shown < n) {
    int take = std::min(n - shown, kStringBlock);
    // A block may reach past the NUL, but it stays within the n bytes asked for.
    ee_read_block(addr + uint32_t(shown), block, take);
    for (int i = 0; i < take; ++i) {
      if (stop_at_nul && block[i] == 0) return shown;
      PrintChar(block[i]);
      ++shown;
    }
  }
  return shown;
}

int ReadTargetString(uint32_t addr, char* buffer, int n) {
  if (n <= 0) return 0;
  int taken = 0;
  while (taken < n - 1) {
    int take = std::min(n - 1 - taken, kStringBlock);
    // The block lands straight in the buffer, so the bytes behind a NUL that is found may hold
    // further target data.
    ee_read_block(addr + uint32_t(taken), buffer + taken, take);
    for (int i = 0; i < take; ++i)
      if (buffer[taken + i] == '\0') return taken + i + 1;
    taken += take;
  }
  buffer[taken] = '\0';
  return taken + 1;
}

void PrintEnum(const Se& value) {
  int32_t n = ItemLong(value);
  if (value.aux == 0) {
    CmdPrintf("%d", int(n));
    return;
  }
  const char* name = CurExprScope().EnumName(value, n);
  if (name)
    CmdPrintf("%s", name);
  else
    CmdPrintf("Value %d is not defined for this enum.", int(n));
}

void DumpStruct(const Se& value, bool contents, int window, const DisplayFormat* member_format) {
  if (value.aux == 0) ReportError("There is insufficient information to do a structure dump");
  if (!IsStructType(value)) ReportError("This does not appear to be a stuct or a union");
  // A struct that holds itself (a broken file) would nest for ever.
  if (vStructNest >= kMaxStructNest) ReportError("Type of %s is too complex", value.name ? value.name : "");
  if (contents) {
    if (value.name) {
      CmdPrintf("%s = ", value.name);
    } else {
      if (IsNullAddr(value.value)) CmdPrintf("Warning: NULL pointer dereference\n");
      CmdPrintf("%s  ", SzFAddr(value.value));
    }
  }
  CmdPrintf(value.bt() == btStruct ? "struct " : "union ");
  const char* tag = CurExprScope().EnumTag(value);
  if (*tag) CmdPrintf("%s ", tag);
  CmdPrintf("{\n");
  std::vector<Se> members = CurExprScope().Members(value);
  struct Nest {
    // The destructor takes the level back on any way out of the block, exceptions included, so a
    // failed dump does not indent the next one.
    Nest() { ++vStructNest; }
    ~Nest() { --vStructNest; }
  };
  {
    Nest nest;
    for (const Se& m : members) {
      Indent(vStructNest);
      // A nested structure gets no label, since its own dump writes the name; it comes back to
      // this loop through PrintItem, one level deeper.
      if (!contents)
        TypeOf(m, window);
      else
        PrintValue(m, member_format, !IsStructType(m), true, window);
      CmdPrintf(";\n");
    }
  }
  Indent(vStructNest);
  CmdPrintf("}");
  if (value.name) CmdPrintf(" %s", value.name);
}

void TypeOf(const Se& value, int window) {
  int st = value.st(), sc = value.sc();
  if (st == stGlobal || st == 12) {
    CmdPrintf("global ");
  } else if (st == stStatic || st == stStaticProc) {
    CmdPrintf("static ");
  } else if (sc == scRegister) {
    CmdPrintf("register ");
  } else if (sc == scHost) {
    CmdPrintf("SYSTEM_SPECIAL ");
  } else if (st == stLabel) {
    CmdPrintf("label");
    return;
  }
  if (IsStructType(value)) {
    // A plain structure ends here with its members declared. Below, a structure type appears only
    // behind a pointer, array or function, with its tag alone.
    DumpStruct(value, false, window);
    return;
  }
  int bt = value.bt();
  if (sc == scBit && st != stMember)
    CmdPrintf("bit ");
  else
    CmdPrintf("%s ", BtName(bt));
  if (bt == btStruct || bt == btUnion || bt == btEnum) {
    const char* tag = CurExprScope().EnumTag(value);
    if (*tag) CmdPrintf("%s ", tag);
  }
  // The declarator, from the outermost level in: a pointer binds looser
  // than an array or a function, so those inside one are parenthesised.
  int depth = TqDepth(value);
  // An outermost function is left to PrintProto, which writes the name and parameters, so decl
  // starts empty and the loop skips that level.
  bool function = depth > 0 && GetTq(value, depth - 1) == tqProc;
  std::string decl = function || !value.name ? "" : value.name;
  bool in_pointer = false;
  // For a pointer v to int[4], level 1 makes "xdat *v" and level 0 turns it into "(xdat *v)[4]".
  // An array of pointers meets the array first and gives "xdat *v[4]" without parentheses.
  for (int level = depth - (function ? 2 : 1); level >= 0; --level) {
    int q = GetTq(value, level);
    if (q == tqPtr) {
      decl = std::string(SpaceName(GetPq(value, level))) + "*" + decl;
      in_pointer = true;
      continue;
    }
    if (in_pointer) decl = "(" + decl + ")";
    in_pointer = false;
    // A negative dim is an unknown size; otherwise it is the highest index, so 3 prints as [4].
    if (q == tqProc)
      decl += "()";
    else if (value.dim[level] < 0)
      decl += "[]";
    else
      decl += "[" + std::to_string(int64_t(value.dim[level]) + 1) + "]";
    if (decl.size() > 499) decl.resize(499);
  }
  CmdPrintf("%s", decl.c_str());
  if (function) PrintProto(value);
  if (sc == scBit && st == stMember) CmdPrintf(" : %d", int(value.bitWidth));
}

void PrintProto(const Se& procedure) {
  const char* name = nullptr;
  std::vector<Se> params;
  if (!CurExprScope().ProcParams(procedure.value, &name, &params)) {
    CmdPrintf("%s(?)", procedure.name ? procedure.name : "");
    return;
  }
  CmdPrintf("%s(", name);
  for (size_t i = 0; i < params.size(); ++i)
    CmdPrintf("%s%s", i ? ", " : "", params[i].name ? params[i].name : "");
  CmdPrintf(")");
  // The newline comes first, so the last declaration leaves its line open for the caller to end.
  for (const Se& p : params) {
    CmdPrintf("\n");
    TypeOf(p, 0);
    CmdPrintf(";");
  }
}
