// mkregs: turns the readable register table (251regs.txt) into the binary
// register description file that the debugger reads at start-up: "vq",
// version 2, the register count and the name-block size, the names ("$"
// and the name, NUL-terminated) and one flags byte and 32-bit debugger
// address per register, all numbers big-endian. Run by the build.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Must stay equal to kSpaceSfr << 27 in sim/target_addr.h, or SpaceFAddr would read these
// addresses as another space.
constexpr uint32_t kSfrSpace = 11u << 27;

// One register; its index in the vector is its number. The flags combine 0x01 bank, 0x02 has an
// address, 0x08 bit, 0x10 or 0x20 for 16 or 32 bits wide, 0x40 ro and 0x80 wo. The address stays 0
// for fixed and bank registers.
struct Row {
  std::string name;
  uint8_t flags;
  uint32_t addr;
};

[[noreturn]] void Fail(const std::string& table, int line, const std::string& why) {
  std::fprintf(stderr, "%s:%d: %s\n", table.c_str(), line, why.c_str());
  std::exit(1);
}

// Base 0 lets the prefix choose the radix: "0x10" is 16, "010" is 8. Text left after the number
// fails, and *out is written only on success.
bool ParseNumber(const std::string& text, uint32_t* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(text.c_str(), &end, 0);
  if (*end || v > 0xFFFFFFFFul) return false;
  *out = uint32_t(v);
  return true;
}

// "sfr:0xE0", "sfr:0xD0.5" (a bit) or a linear address "0xFF0080".
bool ParseAddress(const std::string& text, bool bit, uint32_t* out) {
  std::string rest = text;
  bool sfr = rest.rfind("sfr:", 0) == 0;
  if (sfr) rest = rest.substr(4);
  uint32_t number = 0, bitno = 0;
  // A bit address counts bits from the start of the space: "sfr:0xD0.5" is 0xD0 * 8 + 5 = 0x685,
  // stored as 0x58000685.
  if (bit) {
    size_t dot = rest.find('.');
    if (!sfr || dot == std::string::npos || !ParseNumber(rest.substr(dot + 1), &bitno) || bitno > 7)
      return false;
    rest = rest.substr(0, dot);
  }
  if (!ParseNumber(rest, &number)) return false;
  if (sfr) {
    if (number > 0xFF) return false;
    *out = kSfrSpace | (bit ? number * 8 + bitno : number);
  } else {
    // The 24-bit limit keeps the space number in bits 31-27 at zero, which marks a linear address.
    if (number > 0xFFFFFF) return false;
    *out = number;
  }
  return true;
}

uint8_t WidthFlags(const std::string& width, const std::string& table, int line) {
  if (width == "8" || width == "1") return 0x00;
  if (width == "16") return 0x10;
  if (width == "32") return 0x20;
  Fail(table, line, "width must be 1, 8, 16 or 32");
}

// Shifting from the top byte down gives big-endian order on any host: 0xFF0080 becomes 00 FF 00
// 80.
void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkregs TABLE OUTPUT\n");
    return 2;
  }
  std::string table = argv[1];
  std::ifstream in(table);
  if (!in) {
    std::fprintf(stderr, "mkregs: cannot open %s\n", table.c_str());
    return 1;
  }
  std::vector<Row> rows;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    size_t hash = text.find('#');
    if (hash != std::string::npos) text.resize(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    if (w.size() < 3) Fail(table, line, "expected number, name and kind");
    uint32_t number = 0;
    // The output stores no register numbers, so the rows must run 0, 1, 2 and so on without a gap.
    if (!ParseNumber(w[0], &number) || number != rows.size())
      Fail(table, line, "register number out of sequence (expected " + std::to_string(rows.size()) + ")");
    Row row{w[1], 0, 0};
    for (const Row& r : rows)
      if (r.name == row.name) Fail(table, line, "register name used twice: " + row.name);
    const std::string& kind = w[2];
    // Index of the first column not yet used: 4 after the width, 5 when an address follows it.
    size_t next = 4;
    if (kind == "fixed" || kind == "bank") {
      if (w.size() < 4) Fail(table, line, "missing width");
      row.flags = uint8_t((kind == "bank" ? 0x01 : 0x00) | WidthFlags(w[3], table, line));
    } else if (kind == "mem" || kind == "bit") {
      bool bit = kind == "bit";
      if (w.size() < 5) Fail(table, line, "missing width or address");
      if (bit && w[3] != "1") Fail(table, line, "a bit register is 1 bit wide");
      if (!ParseAddress(w[4], bit, &row.addr)) Fail(table, line, "bad address " + w[4]);
      // A read-only 16-bit mem register ends up as 0x02 | 0x10 | 0x40 = 0x52.
      row.flags = uint8_t(0x02 | (bit ? 0x08 : WidthFlags(w[3], table, line)));
      next = 5;
    } else {
      Fail(table, line, "unknown kind " + kind);
    }
    if (w.size() > next) {
      if (w[next] == "ro")
        row.flags |= 0x40;
      else if (w[next] == "wo")
        row.flags |= 0x80;
      else
        Fail(table, line, "unknown access mark " + w[next]);
      ++next;
    }
    if (w.size() > next) Fail(table, line, "too many columns");
    rows.push_back(row);
  }

  // Both blocks are filled in the same order, so the n-th name belongs to the n-th five-byte
  // entry.
  std::string names, entries;
  for (const Row& r : rows) {
    names += '$';
    names += r.name;
    names += '\0';
    entries += char(r.flags);
    Put32(entries, r.addr);
  }
  std::string out = "vq";
  out += char(2);
  Put32(out, uint32_t(rows.size()));
  Put32(out, uint32_t(names.size()));
  out += names;
  out += entries;
  // Opened only after every row has passed, so a bad table leaves an earlier output file as it
  // was.
  std::ofstream file(argv[2], std::ios::binary);
  if (!file.write(out.data(), std::streamsize(out.size()))) {
    std::fprintf(stderr, "mkregs: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
