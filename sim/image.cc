// The image-file converter: one pipeline of exchangeable steps (read,
// classify, decode, encode, header, trailer) over three buffers (input
// line, decoded data, encoded output), chosen by the input and the output
// format. Unlike a plain buffer-size check, every Intel hex and S-record
// line is checked for its real length, its type and its checksum, and no
// address may pass 24 bits; a bad record ends the image with "Error:
// record %lu is invalid".
#include "sim/image.h"

#include <cstdio>
#include <cstring>

#include "kernel/host.h"
#include "kernel/output.h"
#include "program/ieee_read.h"
#include "program/ieee_scan.h"
#include "program/process.h"

namespace {

constexpr int kBufSize = 526;
constexpr uint64_t kAddrLimit = 0x1000000;  // 24 bits

enum State { kClosed = 0, kReading = 1, kFinished = 2, kOpened = 3, kEndSeen = 4 };

struct Buffer {
  uint8_t data[kBufSize];
  uint8_t* rd;
  int flags;
  int count;  // bytes held; 0 empty, -1 invalid
  uint32_t address;

  void Empty() {
    rd = data;
    count = 0;
  }
};

struct Converter {
  int state = kClosed;
  unsigned long record = 0;
  uint32_t start = 0;
  uint32_t base = 0;
  FILE* file = nullptr;
  char in_fmt = 'S', out_fmt = 'S';
  long start_off = 0, end_off = 0;
  int max = 255;
  void (*read)() = nullptr;
  void (*classify)() = nullptr;
  void (*decode)() = nullptr;
  void (*encode)() = nullptr;
  void (*header)() = nullptr;
  void (*trailer)() = nullptr;
  image_hook hook = nullptr;
  bool ieee = false;  // the absolute-file reader holds the stream
  Buffer in{}, data{}, out{};
};
Converter cv;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Two hex digits at p, or -1.
int Hex2(const char* p) {
  int hi = HexDigit(p[0]);
  int lo = hi < 0 ? -1 : HexDigit(p[1]);
  return lo < 0 ? -1 : hi * 16 + lo;
}

const char kHex[] = "0123456789ABCDEF";

void PutHex2(char*& p, unsigned v) {
  *p++ = kHex[(v >> 4) & 0xF];
  *p++ = kHex[v & 0xF];
}

// One record line taken apart: its bytes after the lead-in (count,
// address, type or data, checksum) with the sum over them.
struct Record {
  int bytes[262];
  int n = 0;
  unsigned sum = 0;
};

// The hex pairs from p on; false unless the line is an even run of hex
// digits of at most 262 bytes.
bool SplitHex(const char* p, Record* r) {
  size_t len = std::strlen(p);
  if (len % 2 || len / 2 > sizeof r->bytes / sizeof r->bytes[0]) return false;
  for (size_t i = 0; i < len; i += 2) {
    int v = Hex2(p + i);
    if (v < 0) return false;
    r->bytes[r->n++] = v;
    r->sum += unsigned(v);
  }
  return true;
}

int SrecAddressBytes(char type) {
  switch (type) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '6': case '8': return 3;
    case '3': case '7': return 4;
    default: return -1;
  }
}

bool InvalidLine() {
  cv.in.count = -1;
  cv.state = kEndSeen;
  return false;
}

// S-records: S0 (header), S1-S3 (data) and S7-S9 (start) must be whole,
// with a matching length byte and checksum; S7-S9 give the start address.
// S4-S6 end the input unchecked.
bool CheckSrecLine(const char* line) {
  char type = line[1];
  if (type < '0' || type > '9') return InvalidLine();
  if (type >= '4' && type <= '6') return true;
  Record r;
  int abytes = SrecAddressBytes(type);
  if (!SplitHex(line + 2, &r) || r.n < abytes + 2 || r.bytes[0] != r.n - 1 || (r.sum & 0xFF) != 0xFF)
    return InvalidLine();
  uint64_t addr = 0;
  for (int i = 0; i < abytes; ++i) addr = addr << 8 | unsigned(r.bytes[1 + i]);
  int data = r.n - 2 - abytes;
  if ((type >= '1' && type <= '3') && addr + uint64_t(data) > kAddrLimit) return InvalidLine();
  if (type >= '7') cv.start = uint32_t(addr);
  return true;
}

// Intel hex: data (00), extended segment (02), start segment (03), extended
// linear (04) and start linear (05) records must be whole with a matching
// count and checksum; 02-05 are acted on here. Type 01 and types above 05
// end the input unchecked.
bool CheckIntelLine(const char* line) {
  Record r;
  if (!SplitHex(line + 1, &r) || r.n < 5) return InvalidLine();
  int type = r.bytes[3];
  if (type == 1 || type > 5) return true;
  if (r.bytes[0] != r.n - 5 || (r.sum & 0xFF) != 0) return InvalidLine();
  int count = r.bytes[0];
  const int* d = r.bytes + 4;
  switch (type) {
    case 0: {
      uint64_t addr = uint64_t(cv.base) + unsigned(r.bytes[1] << 8 | r.bytes[2]);
      if (addr + unsigned(count) > kAddrLimit) return InvalidLine();
      return true;
    }
    case 2:
      if (count != 2) return InvalidLine();
      cv.base = uint32_t(d[0] << 8 | d[1]) * 16;
      return true;
    case 3:
      if (count != 4) return InvalidLine();
      cv.start = uint32_t(d[0] << 8 | d[1]) * 16 + uint32_t(d[2] << 8 | d[3]);
      return true;
    case 4:
      // The upper address word may not reach past 24 bits.
      if (count != 2 || d[0] != 0) return InvalidLine();
      cv.base = uint32_t(d[1]) << 16;
      return true;
    default:
      if (count != 4) return InvalidLine();
      cv.start = uint32_t(d[0]) << 24 | uint32_t(d[1]) << 16 | uint32_t(d[2]) << 8 | uint32_t(d[3]);
      return true;
  }
}

// Readers.

void ReadLine() {
  Buffer& b = cv.in;
  b.Empty();
  char* line = reinterpret_cast<char*>(b.data);
  if (!std::fgets(line, kBufSize, cv.file)) {
    b.count = std::ferror(cv.file) ? -1 : 0;
    cv.state = kEndSeen;
    return;
  }
  ++cv.record;
  char* cr = std::strchr(line, '\r');
  if (cr) *cr = '\0';
  char* lf = std::strchr(line, '\n');
  if (lf) *lf = '\0';
  if (!cr && !lf) {
    InvalidLine();
    return;
  }
  b.count = int(std::strlen(line));
  if (b.count == 0 || line[0] != cv.in_fmt) {
    InvalidLine();
    return;
  }
  if (cv.in_fmt == kImgSrec) CheckSrecLine(line);
  if (cv.in_fmt == kImgIntel) CheckIntelLine(line);
}

// The next load-data record of an IEEE-695 absolute file.
void ReadIeeeChunk() {
  Buffer& b = cv.in;
  b.Empty();
  uint32_t addr = 0;
  const uint8_t* bytes = nullptr;
  long n = ieee_next_image_chunk(&addr, &bytes);
  if (n == 0) {
    cv.state = kEndSeen;
    cv.start = CurProcess()->file_start == 0xFFFFFFFF ? 0 : CurProcess()->file_start;
    if (cv.hook) cv.hook(&cv.start);
    return;
  }
  ++cv.record;
  if (n < 0 || n > kBufSize || uint64_t(addr) + uint64_t(n) > kAddrLimit) {
    InvalidLine();
    return;
  }
  std::memcpy(b.data, bytes, size_t(n));
  b.count = int(n);
  b.address = addr;
  b.flags |= 6;
  if (cv.hook) cv.hook(&b.address);
}

void Nothing() {}

// Classifiers.

void ClassifySrec() {
  char type = char(cv.in.data[1]);
  if (type == '0') {
    cv.in.Empty();
  } else if (type < '1' || type > '3') {
    cv.in.Empty();
    cv.state = kEndSeen;
  }
}

void ClassifyIntel() {
  int type = Hex2(reinterpret_cast<const char*>(cv.in.data) + 7);
  if (type < 0) type = 1;
  if (type >= 2 && type <= 5) {
    cv.in.Empty();
  } else if (type != 0) {
    cv.in.Empty();
    cv.state = kEndSeen;
  }
}

// Decoders: the checked line's bytes and address into the data buffer.

void DecodeSrec() {
  const char* line = reinterpret_cast<const char*>(cv.in.data);
  int count = Hex2(line + 2);
  int abytes = SrecAddressBytes(line[1]);
  uint32_t addr = 0;
  for (int i = 0; i < abytes; ++i) addr = addr << 8 | unsigned(Hex2(line + 4 + 2 * i));
  int n = count - abytes - 1;
  for (int i = 0; i < n; ++i) cv.data.data[i] = uint8_t(Hex2(line + 4 + 2 * (abytes + i)));
  cv.data.rd = cv.data.data;
  cv.data.count = n;
  cv.data.address = addr;
  cv.in.Empty();
}

void DecodeIntel() {
  const char* line = reinterpret_cast<const char*>(cv.in.data);
  int count = Hex2(line + 1);
  uint32_t addr = uint32_t(Hex2(line + 3) << 8 | Hex2(line + 5)) + cv.base;
  for (int i = 0; i < count; ++i) cv.data.data[i] = uint8_t(Hex2(line + 9 + 2 * i));
  cv.data.rd = cv.data.data;
  cv.data.count = count;
  cv.data.address = addr;
  cv.in.Empty();
}

void DecodeCopy() {
  std::memcpy(cv.data.data, cv.in.rd, size_t(cv.in.count));
  cv.data.rd = cv.data.data;
  cv.data.count = cv.in.count;
  cv.data.address = cv.in.address;
  cv.in.Empty();
}

// Encoders: at most `max` data bytes a piece; the rest stays for the next.

int TakeBytes() {
  int t = cv.data.count < cv.max ? cv.data.count : cv.max;
  return t;
}

void Consume(int t) {
  cv.data.rd += t;
  cv.data.address += uint32_t(t);
  cv.data.count -= t;
}

void EncodeRaw() {
  int t = TakeBytes();
  std::memcpy(cv.out.data, cv.data.rd, size_t(t));
  cv.out.rd = cv.out.data;
  cv.out.count = t;
  cv.out.address = cv.data.address;
  Consume(t);
}

void SetText(const char* text) {
  size_t n = std::strlen(text);
  std::memcpy(cv.out.data, text, n + 1);
  cv.out.rd = cv.out.data;
  cv.out.count = int(n);
  cv.out.address = 0;
}

void EncodeSrec() {
  int t = TakeBytes();
  uint32_t addr = cv.data.address;
  int abytes = addr < 0x10000 ? 2 : addr < 0x1000000 ? 3 : 4;
  if (4 + 2 * (t + abytes + 1) + 1 > kBufSize) {
    CmdPrintf("Error: too large S-Record present\n");
    cv.data.count = -1;
    return;
  }
  char* p = reinterpret_cast<char*>(cv.out.data);
  *p++ = 'S';
  *p++ = char('1' + (abytes - 2));
  unsigned length = unsigned(t + abytes + 1), sum = length;
  PutHex2(p, length);
  for (int i = abytes - 1; i >= 0; --i) {
    unsigned b = (addr >> (8 * i)) & 0xFF;
    sum += b;
    PutHex2(p, b);
  }
  for (int i = 0; i < t; ++i) {
    sum += cv.data.rd[i];
    PutHex2(p, cv.data.rd[i]);
  }
  PutHex2(p, ~sum & 0xFF);
  *p = '\0';
  cv.out.rd = cv.out.data;
  cv.out.count = int(p - reinterpret_cast<char*>(cv.out.data));
  cv.out.address = addr;
  Consume(t);
}

void EncodeIntel() {
  int t = TakeBytes();
  uint32_t addr = cv.data.address;
  if (addr + uint32_t(t) - (t ? 1 : 0) > 0xFFFF) {
    CmdPrintf("Conversion to extended Intel Hex not yet supported\n");
    cv.data.count = -1;
    return;
  }
  if (11 + 2 * t + 1 > kBufSize) {
    CmdPrintf("Error: too large Intel Hex record present\n");
    cv.data.count = -1;
    return;
  }
  char* p = reinterpret_cast<char*>(cv.out.data);
  *p++ = ':';
  unsigned sum = unsigned(t) + (addr >> 8) + (addr & 0xFF);
  PutHex2(p, unsigned(t));
  PutHex2(p, addr >> 8);
  PutHex2(p, addr & 0xFF);
  PutHex2(p, 0);
  for (int i = 0; i < t; ++i) {
    sum += cv.data.rd[i];
    PutHex2(p, cv.data.rd[i]);
  }
  PutHex2(p, (0x100 - (sum & 0xFF)) & 0xFF);
  *p = '\0';
  cv.out.rd = cv.out.data;
  cv.out.count = int(p - reinterpret_cast<char*>(cv.out.data));
  cv.out.address = addr;
  Consume(t);
}

void SrecHeader() { SetText("S0030000FC"); }

void SrecTrailer() {
  uint32_t s = cv.start;
  int abytes = s < 0x10000 ? 2 : s < 0x1000000 ? 3 : 4;
  char text[16];
  char* p = text;
  *p++ = 'S';
  *p++ = char('9' - (abytes - 2));
  unsigned length = unsigned(abytes + 1), sum = length;
  PutHex2(p, length);
  for (int i = abytes - 1; i >= 0; --i) {
    unsigned b = (s >> (8 * i)) & 0xFF;
    sum += b;
    PutHex2(p, b);
  }
  PutHex2(p, ~sum & 0xFF);
  *p = '\0';
  SetText(text);
}

void IntelTrailer() { SetText(":00000001FF"); }

int Refuse(const char* format, const char* arg) {
  CmdPrintf(format, arg);
  image_close();
  return -1;
}

void ProcessRecord() {
  if (cv.data.count == 0 && cv.in.count == 0) cv.read();
  if (cv.in.count > 0) cv.classify();
  if (cv.in.count > 0) cv.decode();
  if (cv.data.count > 0) cv.encode();
  if (cv.data.count < 0 || cv.in.count < 0) {
    cv.out.count = -1;
    CmdPrintf("Error: record %lu is invalid\n", cv.record);
  }
}

}  // namespace

int image_open(const char* file, const char* targets, int max_bytes, image_hook hook) {
  return convert_image(file, targets, max_bytes, hook, 0);
}

int convert_image(const char* file, const char* targets, int max_bytes, image_hook hook, int search) {
  if (cv.state != kClosed) image_close();
  cv = Converter{};
  cv.in.Empty();
  cv.data.Empty();
  cv.out.Empty();
  cv.max = max_bytes < 1 || max_bytes > 255 ? 255 : max_bytes;
  cv.hook = hook;
  cv.read = cv.classify = cv.header = cv.trailer = Nothing;
  cv.decode = DecodeCopy;
  cv.encode = EncodeRaw;

  cv.file = search ? OpenLoadFileEtc(file) : OpenLoadFile(file);
  if (!cv.file) return Refuse("Error: can't open \"%s\"\n", file);
  if (IsAbsName(file)) {
    // The absolute-file reader opens the file itself.
    cv.in_fmt = kImgIeee;
    std::fclose(cv.file);
    cv.file = nullptr;
  } else {
    int c = std::fgetc(cv.file);
    if (c == EOF) return Refuse("Error: empty imagefile or read error\n", "");
    std::ungetc(c, cv.file);
    cv.in_fmt = char(c);
  }
  cv.state = kOpened;
  if (!std::strchr("S:/%I", cv.in_fmt) || cv.in_fmt == '\0')
    return Refuse("Error: invalid imagefile \"%s\"\n", file);

  targets = targets ? targets : "";
  if (std::strchr(targets, cv.in_fmt)) {
    cv.out_fmt = cv.in_fmt;
  } else if (std::strchr(targets, kImgRaw)) {
    cv.out_fmt = kImgRaw;
  } else if (std::strchr(targets, kImgSrec)) {
    cv.out_fmt = kImgSrec;
  } else if (std::strchr(targets, kImgIntel)) {
    cv.out_fmt = kImgIntel;
  } else {
    return Refuse("Error: no conversion for %s available\n", targets);
  }

  bool same = cv.out_fmt == cv.in_fmt;
  auto text_offsets = [] {
    cv.start_off = 0;
    cv.end_off = 0;
    long here = std::ftell(cv.file);
    if (here >= 0 && std::fseek(cv.file, 0, SEEK_END) == 0) {
      cv.end_off = std::ftell(cv.file);
      std::fseek(cv.file, here, SEEK_SET);
    }
    if (cv.end_off < 0) cv.end_off = 0;
  };
  switch (cv.in_fmt) {
    case kImgTekExt:
    case kImgTek:
      if (!same) return Refuse("Error: no conversion for %s available\n", "current input format");
      cv.read = ReadLine;
      text_offsets();
      break;
    case kImgIntel:
    case kImgSrec:
      cv.read = ReadLine;
      if (!same) {
        cv.classify = cv.in_fmt == kImgIntel ? ClassifyIntel : ClassifySrec;
        cv.decode = cv.in_fmt == kImgIntel ? DecodeIntel : DecodeSrec;
      }
      text_offsets();
      break;
    default: {
      Process image;
      image.abs_name = file;
      cv.state = kClosed;
      if (!ieee_open_image(&image, &cv.start_off, &cv.end_off)) return -1;
      cv.state = kOpened;
      cv.ieee = true;
      if (cv.end_off < 0) {
        FILE* f = std::fopen(file, "rb");
        if (f && std::fseek(f, 0, SEEK_END) == 0) cv.end_off = std::ftell(f);
        if (f) std::fclose(f);
      }
      cv.read = ReadIeeeChunk;
      break;
    }
  }

  switch (cv.out_fmt) {
    case kImgTekExt:
    case kImgTek:
      if (!same) return Refuse("Error: no conversion for %s available\n", "(Extended) Tektronix Hex formats");
      break;
    case kImgIntel:
      if (!same) {
        cv.encode = EncodeIntel;
        cv.trailer = IntelTrailer;
      }
      break;
    case kImgRaw:
    case kImgIeee:
      if (!same) cv.encode = EncodeRaw;
      break;
    case kImgSrec:
      if (!same) {
        cv.encode = EncodeSrec;
        cv.header = SrecHeader;
        cv.trailer = SrecTrailer;
      }
      break;
    default: break;
  }
  return cv.out_fmt;
}

long image_next_chunk(uint32_t* addr, const uint8_t** data) {
  while (cv.out.count == 0) {
    switch (cv.state) {
      case kClosed: return -1;
      case kFinished: return 0;
      case kOpened:
        cv.header();
        cv.state = kReading;
        break;
      case kEndSeen:
        cv.trailer();
        cv.state = kFinished;
        break;
      default: ProcessRecord(); break;
    }
  }
  if (addr) *addr = cv.out.address;
  if (data) *data = cv.out.rd;
  long n = cv.out.count;
  cv.out.Empty();
  return n;
}

int image_progress() {
  if (cv.start_off >= cv.end_off || (!cv.file && !cv.ieee)) return -1;
  long pos = cv.ieee ? ieee_tell() : std::ftell(cv.file);
  if (pos < 0) return -1;
  return int(double(pos - cv.start_off) / double(cv.end_off - cv.start_off) * 100.0);
}

uint32_t image_close() {
  if (cv.file) {
    if (std::ferror(cv.file)) CmdPrintf("Warning: error on image file has occured\n");
    std::fclose(cv.file);
  }
  cv.file = nullptr;
  if (cv.ieee) ieee_close_image();
  cv.ieee = false;
  cv.state = kClosed;
  return cv.start;
}
