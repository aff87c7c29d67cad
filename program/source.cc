// Source directories and source files, and the commands that show and
// search them: e, ei, p, P, L, / and ?; see source.h.
#include "program/source.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "kernel/dispatch.h"
#include "kernel/error.h"
#include "kernel/host.h"
#include "kernel/lexer.h"
#include "kernel/output.h"
#include "platform/files.h"
#include "program/commands.h"
#include "program/location.h"
#include "program/process.h"
#include "program/symtab.h"
#include "sim/target_addr.h"

// The open source of a file: the name it was opened under (the file
// itself or its "#" substitute) and the stream, closed with the record.
struct SourceText {
  std::string path;
  FILE* stream = nullptr;
  bool indexed = false;
  ~SourceText() {
    if (stream) std::fclose(stream);
  }
};

namespace {

enum : uint16_t { kSrcChecked = 1, kSrcSubstitute = 2, kSrcReported = 4 };
constexpr size_t kMaxDirs = 64;
constexpr size_t kLineMax = 1024;

Process& P() { return *CurProcess(); }

// Every procedure of the file, in table order, has its file index.
bool HasLines(long ifd) {
  const Process& p = P();
  for (long i = 0; i < p.procedure_count && size_t(i) < p.procs.size(); ++i)
    if (p.procs[size_t(i)].ifd == ifd && p.procs[size_t(i)].iline > 0) return true;
  return false;
}

// 0 when the candidate opens as a regular file, else the reason.
int TryOpen(const std::string& name) {
  if (platform::is_directory(name)) return EISDIR;
  if (platform::file_exists(name) && !platform::is_regular_file(name)) return EINVAL;
  FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return errno ? errno : ENOENT;
  std::fclose(f);
  return 0;
}

// The name begins with the directory's whole components.
bool BeginsWithDir(const std::string& name, std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty() || name.size() <= dir.size() || name.compare(0, dir.size(), dir) != 0) return false;
  return dir == "/" || name[dir.size()] == '/';
}

FileDesc* CurrentSource() {
  Process& p = P();
  if (p.cur_file <= 0 || size_t(p.cur_file) >= p.files.size()) return nullptr;
  FileDesc& f = p.files[size_t(p.cur_file)];
  return f.source && f.source->stream && f.source->indexed ? &f : nullptr;
}

// The index goes with the stream; the next selection reads the file again.
void DropSource(FileDesc& f) {
  f.source.reset();
  f.line_index.clear();
  f.line_index_size = 0;
}

// The start offset of every line; the last newline ends the last line.
void SetRgLn(FileDesc& f, FILE* stream) {
  std::vector<uint32_t> index;
  for (;;) {
    try {
      index.clear();
      std::rewind(stream);
      uint32_t offset = 0;
      bool at_start = true;
      for (int c; (c = std::getc(stream)) != EOF; ++offset) {
        if (at_start) index.push_back(offset);
        at_start = c == '\n';
      }
      break;
    } catch (const std::bad_alloc&) {
      // Room from the other files' indexes, one at a time.
      bool freed = false;
      for (FileDesc& other : P().files)
        if (&other != &f && !other.line_index.empty()) {
          DropSource(other);
          freed = true;
          break;
        }
      if (!freed) FatalError("Ran out of memory in SetRgLn");
    }
  }
  f.line_index = std::move(index);
  f.line_index_size = uint32_t(f.line_index.size());
}

// Line n (1-based) of the current source without its newline, at most
// 1023 characters; the read and seek failures name the caller.
std::string ReadLine(FileDesc& f, long n, const char* seek_error, const char* read_error) {
  FILE* s = f.source->stream;
  // What the stream holds may be stale: the file can change under us.
  std::fflush(s);
  if (n < 1 || size_t(n) > f.line_index.size() || std::fseek(s, long(f.line_index[size_t(n - 1)]), SEEK_SET) != 0) {
    DropSource(f);
    ReportError("%s", seek_error);
  }
  std::string line;
  int c = std::getc(s);
  if (c == EOF) {
    DropSource(f);
    ReportError("%s", read_error);
  }
  for (; c != EOF && c != '\n' && line.size() < kLineMax - 1; c = std::getc(s)) line.push_back(char(c));
  return line;
}

// The line as it prints: without the carriage return before its end.
std::string PrintedLine(FileDesc& f, long n, const char* seek_error, const char* read_error) {
  std::string line = ReadLine(f, n, seek_error, read_error);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The address of exactly that line of the file, kNoAddr when no line
// record holds it.
uint32_t LineAddr(long ifd, long line) {
  const Process& p = P();
  for (long i = 0; i < p.procedure_count && size_t(i) < p.procs.size(); ++i) {
    const ProcDesc& d = p.procs[size_t(i)];
    if (d.ifd != ifd || d.iline <= 0) continue;
    long first = 0, end = 0;
    LineRangeFIpd(i, &first, &end);
    for (long k = first; k < end; ++k)
      if (p.lines[size_t(k)].line == line) return d.start + p.lines[size_t(k)].offset;
  }
  return kNoAddr;
}

void PrintOneLine(FileDesc& f, long n, bool number, bool address) {
  std::string text = PrintedLine(f, n, "Bad seek in GetSrcLine", "Bad read in GetSrcLine");
  if (number) CmdPrintf("%3ld:", n);
  if (address) {
    uint32_t addr = LineAddr(P().cur_file, n);
    if (addr != kNoAddr) CmdPrintf("(%s):", SzFAddr(addr));
  }
  CmdPrintf("\t%s\n", text.c_str());
}

// The state of the source commands: the last search and the way p or P
// printed.
std::string last_search;
bool last_backwards = false;
bool last_addresses = false;

// The location of e, ei and L: the head, the source line, and the
// instruction only where no source line is known.
void ShowHere(uint32_t addr, bool keep) {
  bool line = ProgramLoaded() && LineFAddr(addr).line >= 0;
  PrintLoc(addr, kLocFile | kLocProc | kLocLine | kLocSource | (line ? 0 : kLocInstr) | (keep ? kLocKeep : 0));
}

void SelectCommand() {
  Process& p = P();
  std::string name = CommandArgument();
  if (name.empty()) {
    ShowHere(p.cur_addr, true);
    return;
  }
  long ipd = IpdFName(name.c_str());
  if (ipd >= 0) {
    long first = 0, end = 0;
    LineRangeFIpd(ipd, &first, &end);
    uint32_t addr = p.procs[size_t(ipd)].start;
    if (end > first) addr += p.lines[size_t(first)].offset;
    SelectSourceFile(p.procs[size_t(ipd)].ifd);
    ShowHere(addr, false);
    return;
  }
  long ifd = IfdFName(name.c_str());
  if (ifd < 0) ReportError("No such procedure or file, \"%s\".", name.c_str());
  // A file: at its first line with code, else at its first line.
  long first_pd = p.files[size_t(ifd)].first_pd, at = first_pd;
  for (long i = first_pd; i >= 0 && i < p.procedure_count && p.procs[size_t(i)].ifd == ifd; ++i)
    if (p.procs[size_t(i)].iline > 0) {
      at = i;
      break;
    }
  SelectSourceFile(ifd);
  if (at >= 0) {
    const ProcDesc& d = p.procs[size_t(at)];
    ShowHere(d.start + (d.iline > 0 ? p.lines[size_t(d.iline)].offset : 0), false);
    return;
  }
  p.cur_file = ifd;
  p.cur_proc = -1;
  p.line = 1;
  SelectSourceFile(ifd);
  PrintLine(1, 1, true, false);
}

// "[first] p [count]": count above 0, else the word is refused.
void PrintCommand(const char* word, const CmdArg& arg) {
  std::string rest = CommandArgument();
  long count = 1;
  if (!rest.empty()) {
    char* end = nullptr;
    errno = 0;
    count = std::strtol(rest.c_str(), &end, 10);
    if (end == rest.c_str() || *end || errno == ERANGE || count < 1)
      ReportError("Illegal argument (\"%s\") to '%s' command", rest.c_str(), word);
  }
  last_addresses = word[0] == 'P';
  long first = arg.given ? arg.number : P().line;
  PrintLine(first, count, true, last_addresses);
}

void SearchCommand(bool backwards) {
  std::string text = CommandArgument();
  if (!text.empty()) last_search = text;
  last_backwards = backwards;
  Find(last_search.c_str(), backwards);
}

}  // namespace

void ListSourceDirs() {
  const auto& dirs = P().source_dirs;
  CmdPrintf("Source directories - search order\n");
  int n = 1;
  for (const std::string& d : dirs) CmdPrintf("%2d  %s\n", n++, d.c_str());
  CmdPrintf("%2d  %s\n", n, ".");
}

std::string FindSourceFile(const std::string& recorded, std::string* message) {
  std::string name = recorded;
  std::replace(name.begin(), name.end(), '\\', '/');
  std::string first, failed;
  int first_error = 0, failed_error = 0;
  auto attempt = [&](const std::string& candidate) {
    int e = TryOpen(candidate);
    if (e == 0) return true;
    if (first.empty()) {
      first = candidate;
      first_error = e;
    }
    if (e != ENOENT && failed.empty()) {
      failed = candidate;
      failed_error = e;
    }
    return false;
  };
  bool drive = name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
  if (drive || (!name.empty() && name[0] == '/')) {
    if (!drive && attempt(name)) return name;
    // A name from another machine: its last component through the list.
    size_t cut = name.find_last_of("/:");
    name = name.substr(cut + 1);
  }
  for (const std::string& dir : P().source_dirs) {
    std::string candidate = name;
    if (dir != "." && !BeginsWithDir(name, dir)) candidate = dir + (dir.back() == '/' ? "" : "/") + name;
    if (attempt(candidate)) return candidate;
  }
  if (attempt(name)) return name;
  if (message) {
    const std::string& who = failed.empty() ? first : failed;
    *message = who + ": " + ErrnoText(failed.empty() ? first_error : failed_error);
  }
  return "";
}

bool SelectSourceFile(long ifd, bool retry) {
  Process& p = P();
  if (ifd < 0 || size_t(ifd) >= p.files.size()) FatalError("Ifd out of range: %d", int(ifd));
  FileDesc& f = p.files[size_t(ifd)];
  if (p.cur_file == ifd && f.source && f.source->stream) return true;
  if (ifd == 0 || !HasLines(ifd)) return false;
  // One source stream at a time: the current file's.
  auto make_current = [&](FILE* stream) {
    for (FileDesc& other : p.files)
      if (&other != &f && other.source && other.source->stream) {
        std::fclose(other.source->stream);
        other.source->stream = nullptr;
      }
    f.source->stream = stream;
    p.cur_file = ifd;
    p.cur_proc = f.first_pd;
  };
  if (f.source && f.source->indexed) {
    if (FILE* stream = std::fopen(f.source->path.c_str(), "rb")) {
      make_current(stream);
      return true;
    }
    DropSource(f);
  }
  if (!retry && (f.flags & kSrcReported)) return false;
  std::string message;
  std::string found = FindSourceFile(f.name, &message);
  if (found.empty() && f.name.size() > 2 && f.name.compare(f.name.size() - 2, 2, "ol") == 0)
    found = FindSourceFile(f.name.substr(0, f.name.size() - 2) + "c", nullptr);
  if (found.empty()) {
    if (!(f.flags & kSrcReported)) CmdPrintf("%s\n", message.c_str());
    f.flags |= kSrcReported;
    return false;
  }
  std::string path = (f.flags & kSrcSubstitute) ? found + "#" : found;
  if (!(f.flags & kSrcChecked) && FileTime(found.c_str()) > p.abs_time) {
    if (TryOpen(found + "#") == 0) {
      CmdPrintf("Warning: Using %s# instead of %s\n", found.c_str(), found.c_str());
      path = found + "#";
      f.flags |= kSrcSubstitute;
    } else {
      CmdPrintf("Warning: %s is younger than %s\n", found.c_str(), p.abs_name.c_str());
    }
  }
  f.flags = uint16_t((f.flags | kSrcChecked) & ~kSrcReported);
  FILE* stream = std::fopen(path.c_str(), "rb");
  if (!stream) return false;
  f.source = std::make_shared<SourceText>();
  f.source->path = path;
  make_current(stream);
  SetRgLn(f, stream);
  f.source->indexed = true;
  if (found != f.name) f.name = found;
  return true;
}

long IpdFName(const char* name) {
  const Process& p = P();
  if (p.cur_proc >= 0 && p.cur_proc < p.procedure_count && FSzEqual(NameFIpd(p.cur_proc), name))
    return p.cur_proc;
  for (long i = 0; i < p.procedure_count; ++i)
    if (FSzEqual(NameFIpd(i), name)) return i;
  return -1;
}

// A file also answers by its last component: a found source's name
// replaces the recorded one.
long IfdFName(const char* name) {
  const Process& p = P();
  auto is = [&](long i) {
    const char* full = NameFIfd(i);
    const char* last = std::strrchr(full, '/');
    return FSzEqual(full, name) || (last && FSzEqual(last + 1, name));
  };
  if (p.cur_file > 0 && size_t(p.cur_file) < p.files.size() && is(p.cur_file)) return p.cur_file;
  for (size_t i = 1; i < p.files.size(); ++i)
    if (is(long(i))) return long(i);
  return -1;
}

std::string GetSrcLine(long n) {
  FileDesc* f = CurrentSource();
  if (!f) return "";
  std::string line = ReadLine(*f, n, "Bad seek in GetSrcLine", "Bad read in GetSrcLine");
  if (!line.empty() && line.back() == '\r') line.back() = ' ';
  return line + "\n";
}

long SourceLineCount() {
  FileDesc* f = CurrentSource();
  return f ? long(f->line_index.size()) : 0;
}

void PrintLine(long first, long count, bool number, bool address) {
  Process& p = P();
  if (p.cur_file > 0 && size_t(p.cur_file) < p.files.size()) SelectSourceFile(p.cur_file);
  FileDesc* f = CurrentSource();
  if (!f || !HasLines(p.cur_file)) ReportError("Address outside range of known addresses");
  long lines = long(f->line_index.size());
  first = std::max(first, 1L);
  first = std::min(first, lines);
  count = std::min(count, lines - first + 1);
  if (count < 1) {
    CmdPrintf(" No Such Line\n");
    return;
  }
  for (long n = first; n < first + count; ++n) {
    PrintOneLine(*f, n, number, address);
    p.line = int32_t(n);
  }
}

std::string SourceLineText(long ifd, long n) {
  if (!SelectSourceFile(ifd, false)) return "No Source File";
  FileDesc& f = P().files[size_t(ifd)];
  if (n < 1 || size_t(n) > f.line_index.size()) return "No Source File";
  char number[32];
  std::snprintf(number, sizeof number, "%3ld:\t", n);
  return number + PrintedLine(f, n, "Bad seek in GetSrcLine", "Bad read in GetSrcLine");
}

void Find(const char* text, bool backwards) {
  Process& p = P();
  if (p.cur_file > 0 && size_t(p.cur_file) < p.files.size()) SelectSourceFile(p.cur_file);
  FileDesc* f = CurrentSource();
  if (!f || !HasLines(p.cur_file)) ReportError("There is no associated source.");
  long lines = long(f->line_index.size());
  auto holds = [&](std::string line) {
    std::string want = text;
    if (!vfCaseSensitive) {
      for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : want) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return line.find(want) != std::string::npos;
  };
  long current = std::clamp(long(p.line), 0L, lines + 1);
  for (long step = 1; step <= lines; ++step) {
    long n = backwards ? current - step : current + step;
    n = ((n - 1) % lines + lines) % lines + 1;
    if (holds(PrintedLine(*f, n, "Bad seek in Find", "Bad read in Find"))) {
      PrintLine(n, 1, true, false);
      return;
    }
  }
  ReportError("No Match - %s", text);
}

void SourceCommand(const char* word, const CmdArg& arg) {
  if (std::strcmp(word, "e") == 0) {
    SelectCommand();
  } else if (std::strcmp(word, "ei") == 0) {
    ShowHere(arg.given ? uint32_t(arg.number) : P().cur_addr, false);
  } else if (std::strcmp(word, "L") == 0) {
    ShowHere(P().pc, false);
  } else if (word[0] == 'p' || word[0] == 'P') {
    PrintCommand(word, arg);
  } else if (word[0] == '/' || word[0] == '?') {
    SearchCommand(word[0] == '?');
  } else {
    NoSymbolsLoaded(word);  // @ and ^ belong to the display commands
  }
}

void SetListingLine(long n) { P().line = int32_t(std::clamp(n, 0L, 0x7FFFFFFFL)); }

void RepeatSearch() { Find(last_search.c_str(), last_backwards); }

void ListNextLine() { PrintLine(long(P().line) + 1, 1, true, last_addresses); }
