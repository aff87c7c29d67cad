// Bounded accessors, symbol scans and address maps over the current
// program's tables, and the code-address bias.
#include "program/symtab.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "kernel/error.h"
#include "kernel/lexer.h"
#include "kernel/output.h"
#include "kernel/value.h"
#include "platform/files.h"
#include "program/process.h"

namespace {

// Looked up afresh on each call, so the accessors follow a change of current process; a reference
// kept across such a change still names the old tables.
Process& P() { return *CurProcess(); }

// The kinds whose contents FNextSym passes over unless the scan is flat.
bool IsOpener(int st) { return st == stProc || st == stStaticProc || st == stBlock || st == stFile; }

}  // namespace

int AuxArrayLevels(uint32_t w) {
  int n = 0;
  // Six levels of two bits fill bits 20 to 31 of the word; each comparison adds 0 or 1.
  for (int l = 0; l < 6; ++l) n += AuxTq(w, l) == tqArray;
  return n;
}

size_t AuxTrailing(uint32_t w) {
  int bt = AuxBt(w);
  bool tagged = bt == btStruct || bt == btUnion || bt == btEnum;
  // A reader of aux records steps over this many to reach the next type. A struct with two array
  // levels and no bit field has 1 + 2 + 0 = 3 of them.
  return (tagged ? 1 : 0) + size_t(AuxArrayLevels(w)) + ((w & kAuxBitField) ? 1 : 0);
}

LineRec& LineFIline(long iline) {
  auto& t = P().lines;
  if (iline < 0 || size_t(iline) >= t.size()) FatalError("iline out of bounds (%ld)", iline);
  return t[size_t(iline)];
}

uint32_t& AuxFIaux(long iaux) {
  auto& t = P().aux;
  if (iaux < 0 || size_t(iaux) >= t.size()) FatalError("iaux out of bounds (%ld)", iaux);
  return t[size_t(iaux)];
}

Symbol& SymFIsym(long isym) {
  auto& t = P().syms;
  if (isym < 0 || size_t(isym) >= t.size()) FatalError("isym out of bounds (%ld)", isym);
  P().cur_sym = isym;
  return t[size_t(isym)];
}

ProcDesc& PdFIpd(long ipd) {
  auto& t = P().procs;
  if (ipd < 0 || size_t(ipd) >= t.size()) FatalError("ipd out of bounds (%d)", int(ipd));
  P().cur_pd = ipd;
  return t[size_t(ipd)];
}

FileDesc& FdFIfd(long ifd) {
  auto& t = P().files;
  if (ifd < 0 || size_t(ifd) >= t.size()) FatalError("Ifd out of range: %d", int(ifd));
  return t[size_t(ifd)];
}

long CurSymIndex() { return P().cur_sym; }

void SetNextSym(long isym) {
  // An index equal to the table size is accepted here, unlike in SymFIsym: it is the position
  // after the last symbol, from which FNextSym gives false at once.
  if (isym < 0 || size_t(isym) > P().syms.size()) FatalError("isym out of bounds (SetNextSym) (%ld)", isym);
  P().next_sym = isym;
}

long EndSymFIsym(long isym) {
  const auto& t = P().syms;
  // Zero can serve as "none" because an end symbol comes after its opener, and so is never symbol
  // 0.
  if (isym <= 0 || size_t(isym) >= t.size()) return 0;
  const Symbol& s = t[size_t(isym)];
  if (s.st() == stBlock || s.st() == stFile) {
    long end = s.index;
    // The end must lie ahead of the opener and inside the table, so callers may index with a
    // nonzero result unchecked.
    return end > isym && size_t(end) < t.size() ? end : 0;
  }
  if (s.st() != stProc && s.st() != stStaticProc) return 0;
  // A procedure's index is its type: its end is the first end symbol
  // that closes it.
  for (size_t i = size_t(isym) + 1; i < t.size(); ++i) {
    const Symbol& x = t[i];
    if (x.st() == stEnd && x.index == isym) return long(i);
    if (x.st() == stBlock || x.st() == stFile) {
      long end = x.index;
      // Jumps over a nested block. If it opens at 12 and ends at 20, i becomes 20 and the loop
      // goes on at 21. The end > i test keeps the scan moving forward whatever the index holds.
      if (end > long(i)) i = size_t(end);
    }
  }
  return 0;
}

bool FNextSym(uint32_t mask, int stop_kind, bool flat, const char* name, NameCompare compare) {
  Process& p = P();
  const auto& t = p.syms;
  if (!compare) compare = FSzEqual;
  while (p.next_sym >= 0 && size_t(p.next_sym) < t.size()) {
    // next_sym moves on before the tests, so the next call resumes behind this symbol, whether it
    // matched, stopped the scan or was rejected.
    long i = p.next_sym++;
    const Symbol& s = t[size_t(i)];
    // The stop test comes before the mask and name tests, so a stop symbol is never reported as a
    // match. It does become the current symbol. Symbol 0 cannot stop a scan.
    if (i > 0 && s.st() == stop_kind) {
      p.cur_sym = i;
      return false;
    }
    bool match = (mask >> s.st()) & 1;
    if (match && name && !compare(s.name, name)) match = false;
    // The skip applies to matching openers too: the match is returned, and the next call starts
    // behind its end symbol. Nested end symbols are thereby passed over, so a scan for stEnd stops
    // at the end of the enclosing level.
    if (!flat && IsOpener(s.st())) {
      long end = EndSymFIsym(i);
      if (end > i) p.next_sym = end + 1;
    }
    if (match) {
      p.cur_sym = i;
      return true;
    }
  }
  return false;
}

const char* NameFIpd(long ipd) {
  const Process& p = P();
  // Both limits are tested because the table may hold a spare entry beyond procedure_count.
  if (ipd < 0 || ipd >= p.procedure_count || size_t(ipd) >= p.procs.size()) return "???";
  return NameFSym(p.procs[size_t(ipd)].isym);
}

const char* NameFIfd(long ifd) {
  const Process& p = P();
  if (ifd < 0 || size_t(ifd) >= p.files.size()) return "???";
  return p.files[size_t(ifd)].name.c_str();
}

const char* NameFSym(long isym) {
  const Process& p = P();
  if (isym < 0 || size_t(isym) >= p.syms.size()) return "???";
  const char* n = p.syms[size_t(isym)].name;
  return n ? n : "";
}

bool FSzEqual(const char* a, const char* b) {
  // Null equals nothing, not even another null.
  if (!a || !b) return false;
  if (vfCaseSensitive) return std::strcmp(a, b) == 0;
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  // The loop stops when either string runs out; they are equal only if both did, so "ab" and "abc"
  // differ here.
  return *a == *b;
}

bool FProcHasVars(long isym, bool params) {
  const auto& t = P().syms;
  long end = EndSymFIsym(isym);
  // Also covers the 0 that EndSymFIsym gives when there is no end symbol.
  if (end <= isym) return false;
  // The walk does not skip nested blocks, so a local declared in an inner block counts as well.
  for (long i = isym + 1; i < end; ++i) {
    int st = t[size_t(i)].st();
    if (st == stConstant) return true;
    if (params ? st == stParam : (st == stLocal || st == stStatic)) return true;
  }
  return false;
}

long IfdFAddr(uint32_t addr) {
  const Process& p = P();
  if (p.first_code_file < 0 || p.last_code_file < 0) return -1;
  const auto& f = p.files;
  auto holds = [&](long i) { return f[size_t(i)].start != kNoAddr && addr >= f[size_t(i)].start && addr < f[size_t(i)].end; };
  // Successive lookups tend to fall in one file, so the current file is tried before the search.
  // File 0 is not considered here.
  if (p.cur_file > 0 && size_t(p.cur_file) < f.size() && holds(p.cur_file)) return p.cur_file;
  const FileDesc& first = f[size_t(p.first_code_file)];
  const FileDesc& last = f[size_t(p.last_code_file)];
  // The binary search needs the files between first_code_file and last_code_file in ascending
  // address order; this test first removes addresses outside their overall span.
  if (addr < first.start || addr >= last.end) return -1;
  if (addr >= last.start) return p.last_code_file;
  long lo = p.first_code_file, hi = p.last_code_file;
  while (lo <= hi) {
    long mid = lo + (hi - lo) / 2;
    const FileDesc& m = f[size_t(mid)];
    if (m.start == kNoAddr || addr < m.start)
      hi = mid - 1;
    else if (addr >= m.end)
      lo = mid + 1;
    else
      return mid;
  }
  return -1;
}

namespace {

// The address a procedure's code may reach: its end symbol's value.
bool WithinProc(long ipd, uint32_t addr) {
  const Process& p = P();
  long end = EndSymFIsym(p.procs[size_t(ipd)].isym);
  // Without an end symbol there is no upper limit to test, and the address is accepted.
  if (end <= 0) return true;
  uint32_t last = p.syms[size_t(end)].value;
  // Symbol values are kept without the bias, while procedure starts include it, so the bias is
  // added before comparing with a real address. The end address itself still belongs to the
  // procedure.
  return last == kNoAddr || addr <= last + p.bias;
}

}  // namespace

long IpdFAddr(uint32_t addr) {
  const Process& p = P();
  long n = p.procedure_count;
  // An address outside the code files is rejected first, because the search below would otherwise
  // assign it to the nearest procedure beneath it.
  if (n <= 0 || IfdFAddr(addr) < 0) return -1;
  const auto& t = p.procs;
  auto next_start = [&](long i) { return i + 1 < n ? t[size_t(i + 1)].start : kNoAddr; };
  long found = -1;
  // Tries the current procedure before searching; its code is taken to run up to the start of the
  // next one.
  if (p.cur_proc >= 0 && p.cur_proc < n && addr >= t[size_t(p.cur_proc)].start &&
      addr < next_start(p.cur_proc)) {
    found = p.cur_proc;
  } else if (addr >= t[size_t(n - 1)].start) {
    found = n - 1;
    while (found > 0 && t[size_t(found - 1)].start == t[size_t(found)].start) --found;
  } else {
    // The last procedure starting at or below the address, the first of
    // equal starts.
    long lo = 0, hi = n - 1, best = -1;
    // With starts 0x100, 0x200, 0x200 and 0x300, address 0x250 leaves best at 2, and the step back
    // over equal starts below gives 1.
    while (lo <= hi) {
      long mid = lo + (hi - lo) / 2;
      if (t[size_t(mid)].start <= addr) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    if (best < 0) return -1;
    while (best > 0 && t[size_t(best - 1)].start == t[size_t(best)].start) --best;
    found = best;
  }
  // The search knows only starts. An address in a gap behind the procedure's end symbol is turned
  // into -1 here.
  return WithinProc(found, addr) ? found : -1;
}

void LineRangeFIpd(long ipd, long* first, long* end) {
  const Process& p = P();
  // ipd is not checked here; callers must pass a valid index.
  const ProcDesc& d = p.procs[size_t(ipd)];
  *first = d.iline;
  // Records run from 1 to line_count, since iline 0 means "no lines"; this is the exclusive end
  // for the procedure with the last records.
  long limit = p.line_count + 1;
  if (d.iline > 0) {
    // The end is the smallest first record above this procedure's own. All procedures are
    // examined, so their line records need not follow address order. With first records 1, 8 and 5
    // and 12 records in all, the ranges are [1, 8)'s lower part [1, 5), then [5, 8) and [8, 13).
    for (long i = 0; i < p.procedure_count; ++i) {
      long other = p.procs[size_t(i)].iline;
      if (i != ipd && other > d.iline && other < limit) limit = other;
    }
  }
  *end = d.iline > 0 ? limit : 0;
}

uint32_t AddrFIpdLine(long ipd, long line) {
  const Process& p = P();
  if (ipd < 0 || ipd >= p.procedure_count) return kNoAddr;
  const ProcDesc& d = p.procs[size_t(ipd)];
  // Without line data every line maps to the procedure's start.
  if (d.iline <= 0) return d.start;
  long first, end;
  LineRangeFIpd(ipd, &first, &end);
  if (end <= first) return d.start;
  // Lines outside the procedure's first and last records give no address. The loop below relies on
  // this: the last record is then at least as high as the line asked for.
  if (line < p.lines[size_t(first)].line || line > p.lines[size_t(end - 1)].line) return kNoAddr;
  long pick = end - 1;
  for (long i = first; i < end; ++i)
    if (p.lines[size_t(i)].line >= line) {
      pick = i;
      break;
    }
  return d.start + p.lines[size_t(pick)].offset;
}

uint32_t AddrFIfdLine(long ifd, long line) {
  const Process& p = P();
  if (ifd <= 0 || size_t(ifd) >= p.files.size()) return kNoAddr;
  const FileDesc& f = p.files[size_t(ifd)];
  if (f.first_pd < 0) return kNoAddr;
  long last = p.procedure_count;
  // Procedures of one file are consecutive, so this file's run ends where the next file that has
  // procedures begins. Files without any are passed over.
  for (size_t i = size_t(ifd) + 1; i < p.files.size(); ++i)
    if (p.files[i].first_pd >= 0) {
      last = p.files[i].first_pd;
      break;
    }
  bool lines = false;
  for (long i = f.first_pd; i < last; ++i) lines |= p.procs[size_t(i)].iline > 0;
  // Stops here because AddrFIpdLine would answer with a procedure start when there are no line
  // records.
  if (!lines) return kNoAddr;
  long pick = -1;
  for (long i = f.first_pd; i < last; ++i) {
    const ProcDesc& d = p.procs[size_t(i)];
    if (d.iline > 0 && p.lines[size_t(d.iline)].line <= line) pick = i;
  }
  return pick < 0 ? kNoAddr : AddrFIpdLine(pick, line);
}

LineAt LineFAddr(uint32_t addr) {
  LineAt at;
  at.ipd = IpdFAddr(addr);
  if (at.ipd < 0) return at;
  const Process& p = P();
  const ProcDesc& d = p.procs[size_t(at.ipd)];
  uint32_t from_start = addr - d.start;
  long first, end;
  LineRangeFIpd(at.ipd, &first, &end);
  // No line records: line stays -1, iline stays 0, and the offset counts from the procedure's
  // start.
  if (end <= first) {
    at.offset = from_start;
    return at;
  }
  long pick = first;
  // The last record starting at or before the address wins. With offsets 0, 4 and 9, an address 6
  // bytes in falls to the second record with an offset of 2.
  for (long i = first; i < end; ++i)
    if (p.lines[size_t(i)].offset <= from_start) pick = i;
  at.iline = pick;
  at.line = p.lines[size_t(pick)].line;
  at.offset = from_start - p.lines[size_t(pick)].offset;
  return at;
}

long IlineFAddr(uint32_t addr) { return LineFAddr(addr).iline; }

long IfdLineFAddr(uint32_t addr) { return IfdFAddr(addr) < 0 ? 0 : LineFAddr(addr).iline; }

uint32_t EntryAddrFIpd(long ipd) {
  const Process& p = P();
  if (ipd < 0 || ipd >= p.procedure_count) return kNoAddr;
  const ProcDesc& d = p.procs[size_t(ipd)];
  if (d.iline <= 0 || size_t(d.iline) >= p.lines.size()) return kNoAddr;
  // Differs from d.start when the first line record does not begin at offset 0.
  return d.start + p.lines[size_t(d.iline)].offset;
}

uint32_t FrameSizeFAddr(uint32_t addr) {
  long ipd = IpdFAddr(addr);
  if (ipd < 0) return 0;
  const ProcDesc& d = P().procs[size_t(ipd)];
  return d.frame && addr != d.start ? d.frame->size : 0;
}

uint32_t FrameFlagsFIpd(long ipd) {
  const Process& p = P();
  if (ipd < 0 || ipd >= p.procedure_count) return 0;
  const ProcDesc& d = p.procs[size_t(ipd)];
  return d.frame ? d.frame->flags : 0;
}

uint32_t EndFIpd(long ipd) {
  const Process& p = P();
  if (ipd < 0 || ipd >= p.procedure_count || p.procs[size_t(ipd)].iline <= 0)
    ReportError("No symbols - unable to determine end-of-procedure");
  long end = EndSymFIsym(p.procs[size_t(ipd)].isym);
  if (end <= 0) ReportError("No symbols - unable to determine end-of-procedure");
  // Biased for the same reason as in WithinProc.
  return p.syms[size_t(end)].value + p.bias;
}

const char* NameFAddr(uint32_t addr) {
  const Process& p = P();
  const auto& t = p.procs;
  long n = std::min(p.procedure_count, long(t.size()));
  // Needs the starts in ascending order; among equal starts it finds the first procedure.
  auto at = std::lower_bound(t.begin(), t.begin() + n, addr,
                             [](const ProcDesc& d, uint32_t a) { return d.start < a; });
  if (at != t.begin() + n && at->start == addr) return NameFSym(at->isym);
  for (const Symbol& s : p.syms) {
    if (s.st() == stLabel && s.value + p.bias == addr) return s.name;
    // For automatic and register variables the value is a frame offset or a register number, so a
    // match with an address would be chance. Globals are compared without the bias, labels with
    // it.
    if (s.st() == stGlobal && s.sc() != scAuto && s.sc() != scRegister && s.value == addr) return s.name;
  }
  return nullptr;
}

void RangeFAddr(uint32_t addr, uint32_t* start, uint32_t* end) {
  long ifd = IfdFAddr(addr);
  *start = *end = kNoAddr;
  if (ifd < 0) return;
  *start = P().files[size_t(ifd)].start;
  *end = P().files[size_t(ifd)].end;
}

long long FileTime(const char* name) {
  auto t = platform::file_time(name ? name : "");
  return t ? static_cast<long long>(*t) : -1;
}

uint32_t CodeBias() { return P().bias; }

void SetAddrBias(const char* text) {
  Process& p = P();
  const char* s = text ? text : "";
  while (*s == ' ' || *s == '\t') ++s;
  if (*s == '=') ++s;
  while (*s == ' ' || *s == '\t') ++s;
  if (!*s) {
    CmdPrintf("address bias is 0x%lx\n", static_cast<unsigned long>(p.bias));
    return;
  }
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  unsigned long long v = std::strtoull(s, &end, 0);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // Everything is validated before a table is touched. The minus sign needs its own test because
  // strtoull accepts it and returns the negated value.
  if (end == s || (end && *end) || errno == ERANGE || v > 0xFFFFFFFFull || *s == '-')
    ReportError("Illegal address bias: %s", s);
  uint32_t bias = uint32_t(v);
  // Unsigned wrap-around lets the bias go down as well: from 0x4000 to 0x1000 the delta is
  // 0xFFFFD000, and a start at 0x4100 becomes 0x1100.
  uint32_t delta = bias - p.bias;
  for (long i = 0; i < p.procedure_count && size_t(i) < p.procs.size(); ++i) p.procs[size_t(i)].start += delta;
  for (size_t i = 1; i < p.files.size(); ++i) {
    // kNoAddr marks a missing range and must not be shifted into something that looks like an
    // address.
    if (p.files[i].start != kNoAddr) p.files[i].start += delta;
    if (p.files[i].end != kNoAddr) p.files[i].end += delta;
  }
  // Stored only after delta has been taken from the old bias. Symbol values are not moved, which
  // is why their readers add the bias.
  p.bias = bias;
}

const char* SymbolName(std::string_view text) {
  std::string name(text);
  for (char& c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    // The first test also catches a zero byte, which strchr would otherwise find as the terminator
    // of its list. Bytes from 0x80 up pass unchanged. "a b;c" becomes "a?b?c".
    if (u < 0x21 || u == 0x7F || std::strchr(";{}\"'\\", c)) c = '?';
  }
  return InternName(name);
}
