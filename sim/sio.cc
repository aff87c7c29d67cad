// The simulated I/O streams; see sio.h.
#include "sim/sio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/cmdfiles.h"
#include "kernel/error.h"
#include "kernel/expr.h"
#include "kernel/output.h"
#include "kernel/settings.h"
#include "platform/terminal.h"
#include "program/breakpoints.h"
#include "program/frames.h"
#include "program/process.h"
#include "program/symtab.h"
#include "sim/ee.h"
#include "sim/regs.h"
#include "sim/target_addr.h"
#include "ui/ui.h"

namespace {

constexpr int kStreams = 8;
constexpr int kPromptMax = 16;  // the prompt field, its NUL included
constexpr int kRequestMax = 512;
constexpr int kTransferRoom = 2052;
constexpr uint32_t kNone = 0xFFFFFFFF;

enum : uint16_t { kSioInput = 1, kSioScreen = 2 };
enum : uint16_t { kSioActive = 1, kSioPending = 4, kSioEof = 8 };

struct Stream {
  uint32_t addr = kNone;  // the request's buffer
  FILE* file = nullptr;   // null for the screen
  char prompt[kPromptMax] = "";
  uint16_t number = 0;
  uint16_t flags = 0;
  std::string name;
  uint16_t state = 0;
  uint16_t length = 0;
  char format = 0;
  uint16_t line_limit = 16;  // the window's lines (the GUI's)

  bool input() const { return flags & kSioInput; }
  bool screen() const { return flags & kSioScreen; }
};

// The open streams in the order they were opened.
std::vector<Stream> streams;
int inputs = 0, outputs = 0;
// The entries of _simi and _simo while their breakpoints are set.
uint32_t simi_addr = kNone, simo_addr = kNone;

Stream* Find(long n) {
  for (Stream& s : streams)
    if (s.number == n) return &s;
  return nullptr;
}

Stream& Existing(long n) {
  Stream* s = Find(n);
  if (!s) ReportError("No such stream");
  return *s;
}

const char* ProcName(bool input) { return input ? "_simi" : "_simo"; }

// The entry of _simi or _simo in the loaded program, kNone when absent.
uint32_t EntryOf(bool input) {
  const Process& p = *CurProcess();
  for (long i = 0; i < p.procedure_count; ++i)
    if (FSzEqual(NameFIpd(i), ProcName(input))) return EntryAddrFAddr(p.procs[size_t(i)].start);
  return kNone;
}

void PlantBreak(uint32_t addr) { SetCodeBreak(addr, 1, "", kBreakSio, true); }

// The internal breakpoint of a direction goes with its last stream; a
// load may have taken it already.
void RemoveBreak(uint32_t& addr) {
  if (addr == kNone) return;
  for (long i = 0; i < BreakCount(); ++i) {
    BreakRecord* r = BreakFIndex(i);
    if (r->kind == kBreakSio && r->addr == addr) {
      DeleteBreak(r, true);
      break;
    }
  }
  addr = kNone;
}

// Screen output. Without c the text is one line; with c each CR, LF,
// CR LF or LF CR ends a line, control characters but TAB print as blanks
// and the last line stays open for the next transfer. In line mode it
// goes to standard output, where the debugger's next print ends an open
// line; in the GUI to the stream's window.
void WriteScreen(long n, const Stream& s, const char* text) {
  std::string out;
  bool open = false;
  if (s.format != 'c') {
    out = text;
    if (out.empty() || out.back() != '\n') out += '\n';
  } else {
    for (const char* p = text; *p; ++p) {
      if (*p == '\r' || *p == '\n') {
        if ((p[1] == '\r' || p[1] == '\n') && p[1] != *p) ++p;
        out += '\n';
        continue;
      }
      unsigned char c = static_cast<unsigned char>(*p);
      out += (c < 0x20 && c != '\t') || c == 0x7f ? ' ' : char(c);
    }
    open = !out.empty() && out.back() != '\n';
  }
  if (vfWindowMode) {
    if (!out.empty()) ui_sio_output(int(n), out.c_str());
    return;
  }
  // An open line of an earlier transfer ends first unless c goes on in it.
  if (s.format != 'c') FlushPartialLine();
  std::fputs(out.c_str(), stdout);
  if (!out.empty()) vfOpenLine = open;
  std::fflush(stdout);
}

// The value of a parameter of the stopped call as an unsigned int.
bool Parameter(const StackFrame& frame, const char* name, uint32_t* out, bool whole) {
  Se se;
  if (!FrameLocal(frame, name, se)) return false;
  uint32_t v = uint32_t(SeToLong(se));
  *out = whole ? v : v & 0xFFFF;
  return true;
}

void Serve(uint32_t pc) {
  long ipd = IpdFAddr(pc);
  if (ipd < 0 || PdFIpd(ipd).iline <= 0) {
    CmdPrintf("Bad ipd in DoSio (%d)\n", int(ipd));
    return;
  }
  std::vector<StackFrame> frames = StackFrames(1);
  if (frames.empty()) return;
  const StackFrame& frame = frames.front();
  uint32_t number;
  if (!Parameter(frame, "stream", &number, false)) return;
  Stream* s = Find(long(number));
  if (!s) return;
  if (!(s->state & kSioPending)) {
    uint32_t addr, length;
    if (!Parameter(frame, "port", &addr, true)) {
      CmdPrintf("Sio: port parameter not found\n");
      return;
    }
    if (!Parameter(frame, "len", &length, false)) {
      CmdPrintf("Sio: Length parameter not found\n");
      return;
    }
    if (length > kRequestMax) {
      CmdPrintf("Sim I/O request too long (>%d bytes)\n", kRequestMax);
      return;
    }
    s->addr = addr;
    s->length = uint16_t(length);
    s->state |= kSioPending;
  }
  long n = s->number;
  uint32_t addr = s->addr;
  int length = s->length;
  char format = s->format;
  if (s->input()) {
    if (pc != simi_addr) {
      CmdPrintf("Can not output to input stream\n");
      return;
    }
    std::vector<char> text(kTransferRoom, '\0');
    if (SioTransfer(n, text.data(), kTransferRoom) != 0) return;
    if (format == 'x' || format == 'o') {
      std::string bytes = SioConvert(text.data(), length, format, true);
      bytes.resize(size_t(length), '\0');
      ee_write_block(addr, bytes.data(), length);
    } else {
      long size = std::min<long>(long(std::strlen(text.data())) + 1, length);
      ee_write_block(addr, text.data(), size);
    }
    return;
  }
  std::string bytes(size_t(length), '\0');
  if (length > 0) ee_read_block(addr, bytes.data(), length);
  std::string text = format == 'x' || format == 'o' ? SioConvert(bytes, length, format, false)
                                                    : std::string(bytes.c_str());
  SioTransfer(n, text.data(), int(text.size()) + 1);
}

}  // namespace

void SioOpen(long n, const std::string& name, bool input, char format) {
  if (static_cast<unsigned long>(n) > kStreams - 1) ReportError("Simulated I/O stream out of range");
  if (Find(n)) ReportError("Stream already active");
  if (int(streams.size()) >= kStreams) ReportError("Too many streams (> %d)", kStreams);
  if (format && format != 'c' && format != 'x' && format != 'o')
    ReportError("Unsupported format type (%c)", format);
  // The procedure is looked up before the file is opened: a refused open
  // creates and empties no file.
  uint32_t& known = input ? simi_addr : simo_addr;
  int& count = input ? inputs : outputs;
  uint32_t plant = kNone;
  if (known == kNone) {
    plant = EntryOf(input);
    if (plant == kNone)
      ReportError("You must call the function %s() to use simulated %s", ProcName(input),
                  input ? "input" : "output");
  }
  Stream s;
  if (name == "screen") {
    s.flags |= kSioScreen;
  } else {
    s.file = std::fopen(name.c_str(), input ? "r" : "w");
    if (!s.file) ReportError("Can not open file (%s)", name.c_str());
    s.name = name;
  }
  s.format = format;
  s.number = uint16_t(n);
  if (input) s.flags |= kSioInput;
  s.state = kSioActive;
  s.line_limit = uint16_t(std::clamp(GetResInt("init_sio_max"), 16, 0xFFFF));
  if (input) std::strcpy(s.prompt, "SIO_input>");
  if (plant != kNone) {
    try {
      PlantBreak(plant);
    } catch (...) {
      if (s.file) std::fclose(s.file);
      throw;
    }
    known = plant;
  }
  ++count;
  streams.push_back(std::move(s));
}

void SioClose(long n) {
  Stream& s = Existing(n);
  if (s.file) std::fclose(s.file);
  int& count = s.input() ? inputs : outputs;
  if (--count == 0) RemoveBreak(s.input() ? simi_addr : simo_addr);
  streams.erase(streams.begin() + (&s - streams.data()));
}

void SioDeleteAll() {
  if (streams.empty()) return;
  CmdPrintf("Deleting simulated I/O streams\n");
  while (!streams.empty()) SioClose(streams.front().number);
}

void SioList() {
  if (streams.empty()) {
    CmdPrintf("No simulated I/O active\n");
    return;
  }
  for (const Stream& s : streams) {
    CmdPrintf("stream: %d  ", s.number);
    CmdPrintf("%s", s.screen() ? "screen " : "file ");
    CmdPrintf("%s", s.input() ? "input " : "output ");
    if (s.format) CmdPrintf("format: %c  ", s.format);
    if (s.state & kSioPending)
      CmdPrintf("adr: %s len: %d\n", SzFAddr(s.addr), s.length);
    else
      CmdPrintf("\n");
  }
}

void SioSetPrompt(long n, const std::string& text) {
  Stream& s = Existing(n);
  if (text.size() > kPromptMax - 1) ReportError("Prompt too long (> %d)", kPromptMax - 1);
  std::strcpy(s.prompt, text.c_str());
}

void SioReinstall() {
  if (streams.empty()) return;
  CmdPrintf("Updating simulated I/O streams\n");
  for (Stream& s : streams) s.state = kSioActive;
  for (bool input : {true, false}) {
    if ((input ? inputs : outputs) == 0) continue;
    uint32_t& addr = input ? simi_addr : simo_addr;
    addr = kNone;
    uint32_t entry = EntryOf(input);
    if (entry != kNone) {
      PlantBreak(entry);
      addr = entry;
      continue;
    }
    CmdPrintf("%s() is not present anymore: cannot re-install %s streams\n", ProcName(input),
              input ? "input" : "output");
    for (size_t i = streams.size(); i-- > 0;)
      if (streams[i].input() == input) SioClose(streams[i].number);
  }
}

int SioActive(long n) {
  const Stream* s = Find(n);
  return s && (s->state & (kSioActive | kSioPending)) ? 1 : 0;
}

int SioPromptMax() { return kPromptMax; }

int SioGetSetup(long n, std::string* name, std::string* direction, std::string* format,
                std::string* prompt, std::string* address, std::string* length) {
  const Stream* s = Find(n);
  if (!s) return 1;
  *name = s->screen() ? "screen" : s->name;
  *direction = s->input() ? "i" : "o";
  *format = s->format == 'c' ? "c" : s->format == 'x' ? "x" : "o";
  *prompt = s->prompt;
  bool pending = s->state & kSioPending;
  *address = pending ? SzFAddr(s->addr) : "";
  *length = pending ? std::to_string(s->length) : "";
  return 0;
}

bool SioBreakAt(uint32_t pc) { return pc != kNone && (pc == simi_addr || pc == simo_addr); }

void DoSio(uint32_t pc) {
  // A problem of the service has been reported; the program goes on.
  try {
    Serve(pc);
  } catch (const UserError& e) {
    if (e.value() == 2) throw;
  }
}

int SioTransfer(long n, char* buffer, int length) {
  Stream* s = Find(n);
  if (!s || length < 1) return -1;
  if (!s->input()) {
    if (s->screen()) WriteScreen(n, *s, buffer);
    if (s->file) {
      std::fprintf(s->file, "%s", buffer);
      std::fflush(s->file);
    }
    return 0;
  }
  if (s->screen()) {
    // In the GUI the stream's window asks for the line.
    if (vfWindowMode) {
      if (!ui_sio_input(int(n), buffer, length)) return -1;
    } else {
      FlushPartialLine();
      if (!ReadCommandLine(s->prompt, buffer, length, nullptr)) return -1;
      // Typed at a terminal, the line ends itself; read from elsewhere the
      // next output starts a line of its own.
      if (!platform::stdin_is_terminal()) vfOpenLine = 1;
    }
    size_t used = std::strlen(buffer);
    if (s->format == 'c' && int(used) + 1 < length) std::strcat(buffer, "\n");
    return 0;
  }
  if (s->state & kSioEof) return -1;
  if (!ReadCommandLine(s->prompt, buffer, length, s->file)) {
    s->state |= kSioEof;
    return -1;
  }
  return 0;
}

std::string SioConvert(std::string_view in, int n, char format, bool parse) {
  const char* item;
  size_t width;
  switch (format) {
    case 'x':
      item = parse ? "%2x" : "%02x ";
      width = 3;
      break;
    case 'o':
      item = parse ? "%3o" : "%03o ";
      width = 4;
      break;
    case 'c':
      item = parse ? "\\%3d" : "\\%03d";
      width = 4;
      break;
    default:
      FatalError("unknown format type");
  }
  std::string out;
  if (n <= 0) return out;
  if (parse) {
    size_t items = (size_t(n) + width - 1) / width;
    std::string text(in);
    size_t pos = 0;
    while (out.size() < items && pos < text.size()) {
      unsigned value;
      if (std::sscanf(text.c_str() + pos, item, &value) != 1) break;
      out.push_back(char(value & 0xFF));
      pos += width;
    }
    out.resize(items, '\0');
    return out;
  }
  size_t count = std::min(size_t(n), in.size());
  if (format == 'c') {
    for (size_t i = 0; i < count; ++i) {
      unsigned char c = static_cast<unsigned char>(in[i]);
      out.push_back(c != 0 && c < 0x20 ? ' ' : char(c));
    }
    return out;
  }
  char text[8];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, item, static_cast<unsigned char>(in[i]));
    out += text;
  }
  return out;
}
