// The s51 differential harness: program generator, assembling with SDCC's
// tools, running s51 and our core, comparing and recording.
#include "tests/sim/s51_harness.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/files.h"
#include "platform/process.h"
#include "tests/sim/machine.h"

namespace s51diff {
namespace {

// Compared in every case: SP, DPL, DPH, P2, PSW, ACC, B and the plain
// registers that the generator uses as storage.
const std::vector<int> kSfrs = {0x81, 0x82, 0x83, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0xA0,
                                0xBD, 0xCA, 0xCB, 0xCC, 0xCD, 0xD0, 0xE0, 0xF0};
// Operands for random direct accesses. SP (0x81) and P2 (0xA0) are compared but not offered here:
// calls and pushes depend on SP, and MOVX @Ri takes its high address byte from P2. TCON (0x88) and
// T2CON (0xC8) are absent too, so no random write starts a timer and the timer registers hold
// still as storage.
const std::vector<int> kStorageSfrs = {0xE0, 0xF0, 0xD0, 0x82, 0x83, 0x89, 0x8A, 0x8B,
                                       0x8C, 0x8D, 0xBD, 0xCA, 0xCB, 0xCC, 0xCD};
// Bits of ACC, B and PSW that s51 treats as the 8051 does (not RS1, RS0, P).
const std::vector<int> kSfrBits = {0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xF0,
                                   0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xD1, 0xD2,
                                   0xD5, 0xD6, 0xD7};

// Plain unsigned arithmetic, so a seed gives the same number sequence on every platform. The
// memory fills depend on that.
struct Rng {  // splitmix64
  uint64_t x;
  explicit Rng(uint64_t seed) : x(seed) {}
  uint32_t next() {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
  }
  // `n` must be above 0, and so pick() needs a vector that is not empty. One call draws one
  // number, so adding or removing a call shifts all later draws of the same seed.
  int below(int n) { return int(next() % uint32_t(n)); }
  template <typename T>
  T pick(const std::vector<T>& v) {
    return v[size_t(below(int(v.size())))];
  }
};

std::string hex8(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "0x%02x", v & 0xFF);
  return b;
}

// FNV-1a over the name; assemble() seeds the fills with it, so renaming a case gives it other
// fills. The cast keeps the result the same whether char is signed or not.
uint32_t name_hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

// The generator: one random instruction per call, with fix-ups that keep
// s51 and the 8051 in step (see the comments in `psw_written`).
class Generator {
 public:
  // One object makes one program: text, label numbers and push depth are not reset.
  explicit Generator(uint32_t seed) : r_(seed) {}

  // Subroutines and table stand before `start`, behind the first LJMP, so execution does not fall
  // into them. The main code runs forwards to `done`; apart from calls and the counted DJNZ loops
  // no jump goes back, so the program comes to an end.
  std::string program() {
    int subs = 3;
    line("ljmp start");
    for (int i = 0; i < subs; ++i) {
      line("sub" + std::to_string(i) + ":");
      simple();
      line("ret");
    }
    line("tbl:");
    // MOVC A,@A+DPTR adds A to the table's address, so 256 bytes cover A from 0 to 255.
    data_bytes(256);
    line("start:");
    // The first push lands at 0xC0, in upper internal RAM that direct addressing cannot reach.
    // With at most 40 pushed bytes and a 2-byte return address the stack ends at 0xE9, so it does
    // not wrap.
    line("mov sp,#0xbf");
    for (int i = 0; i < 90; ++i) instruction(subs);
    // assemble() looks for this label to find the stop address.
    line("done: sjmp done");
    return out_;
  }

 private:
  void line(const std::string& s) { out_ += "\t" + s + "\n"; }
  void data_bytes(int n) {
    for (int i = 0; i < n; i += 16) {
      std::string l = ".db ";
      for (int j = 0; j < 16 && i + j < n; ++j) l += (j ? "," : "") + hex8(r_.below(256));
      line(l);
    }
  }
  std::string label() { return "L" + std::to_string(labels_++); }
  std::string imm() { return "#" + hex8(r_.below(256)); }
  std::string reg() { return "r" + std::to_string(r_.below(8)); }
  std::string ind() { return "@r" + std::to_string(r_.below(2)); }
  // Seven draws in ten give internal RAM below 0x80. That includes the register banks, so such a
  // write can also change R0 to R7.
  int dir_value() { return r_.below(10) < 7 ? r_.below(0x80) : r_.pick(kStorageSfrs); }
  int bit_value() { return r_.below(10) < 6 ? r_.below(0x80) : r_.pick(kSfrBits); }

  // s51 keeps the P bit of a byte written to PSW as written instead of the
  // parity of A, until A is next written: every PSW write is followed by a
  // write of A, so that both sides agree on P again.
  void psw_written(int addr) {
    // A number means different things as byte and as bit address: 0xD5 is a bit of PSW, but not
    // the PSW byte. INC A affects no flag but P, so the CY, AC and OV just written stay to be
    // compared.
    if (addr == 0xD0 || (addr >= 0xD0 && addr <= 0xD7 && bit_target_)) line("inc a");
  }
  void dir_write(const std::string& op, int d, const std::string& rest = "") {
    line(op + " " + hex8(d) + rest);
    // Has to come before psw_written(), which would otherwise judge this address by the kind of
    // the last write.
    bit_target_ = false;
    psw_written(d);
  }
  void bit_write(const std::string& op, int b, const std::string& rest = "") {
    line(op + " " + hex8(b) + rest);
    bit_target_ = true;
    psw_written(b);
  }

  // Instructions that are safe to skip or to place in a subroutine.
  void simple() {
    // None of these pushes, pops, or writes through @Ri, and the stores go below 0x80. A
    // subroutine made of one can therefore not overwrite its own return address, and `depth_`
    // stays right whether or not a jump skips it.
    switch (r_.below(14)) {
      case 0: line("add a," + imm()); break;
      case 1: line("addc a," + reg()); break;
      case 2: line("subb a," + ind()); break;
      case 3: line("orl a," + hex8(r_.below(0x80))); break;
      case 4: line("anl a," + reg()); break;
      case 5: line("xrl a," + imm()); break;
      case 6: line("inc " + reg()); break;
      case 7: line("dec a"); break;
      case 8: line("mov " + reg() + "," + imm()); break;
      case 9: line("rlc a"); break;
      case 10: line("cpl c"); break;
      case 11: line("da a"); break;
      case 12: line("swap a"); break;
      default: line("mov " + hex8(r_.below(0x80)) + ",a"); break;
    }
  }

  void arith(const std::string& op) {
    switch (r_.below(4)) {
      case 0: line(op + " a," + imm()); break;
      case 1: line(op + " a," + hex8(dir_value())); break;
      case 2: line(op + " a," + ind()); break;
      default: line(op + " a," + reg()); break;
    }
  }

  void instruction(int subs) {
    static const std::vector<std::string> kLogic = {"orl", "anl", "xrl"};
    // Draws 36 to 39 go to the default, so one in ten is a simple instruction.
    switch (r_.below(40)) {
      case 0: line("nop"); break;
      case 1: arith("add"); break;
      case 2: arith("addc"); break;
      case 3: arith("subb"); break;
      case 4: arith(r_.pick(kLogic)); break;
      case 5: {
        std::string op = r_.pick(kLogic);
        dir_write(op, dir_value(), r_.below(2) ? ",a" : "," + imm());
        break;
      }
      case 6: {
        static const std::vector<std::string> kIncDec = {"inc", "dec"};
        std::string op = r_.pick(kIncDec);
        switch (r_.below(4)) {
          case 0: line(op + " a"); break;
          case 1: dir_write(op, dir_value()); break;
          case 2: line(op + " " + ind()); break;
          default: line(op + " " + reg()); break;
        }
        break;
      }
      case 7: line("inc dptr"); break;
      case 8: arith("mov"); break;
      case 9:
        switch (r_.below(3)) {
          case 0: dir_write("mov", dir_value(), ",a"); break;
          case 1: line("mov " + ind() + ",a"); break;
          default: line("mov " + reg() + ",a"); break;
        }
        break;
      case 10:
        switch (r_.below(3)) {
          case 0: dir_write("mov", dir_value(), "," + imm()); break;
          case 1: line("mov " + ind() + "," + imm()); break;
          default: line("mov " + reg() + "," + imm()); break;
        }
        break;
      case 11:
        switch (r_.below(3)) {
          case 0: dir_write("mov", dir_value(), "," + hex8(dir_value())); break;
          case 1: dir_write("mov", dir_value(), "," + ind()); break;
          default: dir_write("mov", dir_value(), "," + reg()); break;
        }
        break;
      case 12:
        if (r_.below(2)) line("mov " + ind() + "," + hex8(dir_value()));
        else line("mov " + reg() + "," + hex8(dir_value()));
        break;
      case 13: line("mov dptr,#" + std::to_string(r_.below(0x10000))); break;
      case 14: {
        static const std::vector<std::string> kAcc = {"rl a",   "rlc a", "rr a",  "rrc a",
                                                      "swap a", "da a",  "clr a", "cpl a"};
        line(r_.pick(kAcc));
        break;
      }
      case 15: line("mul ab"); break;
      case 16:
        if (r_.below(4) == 0) line("mov b,#0");  // division by zero now and then
        line("div ab");
        break;
      case 17:
        switch (r_.below(4)) {
          // XCH writes the direct byte as well as A, so it counts as a direct write and PSW gets
          // its follow-up.
          case 0: dir_write("xch a,", dir_value()); break;
          case 1: line("xch a," + ind()); break;
          case 2: line("xchd a," + ind()); break;
          default: line("xch a," + reg()); break;
        }
        break;
      case 18: {
        static const std::vector<std::string> kCarry = {"clr c", "setb c", "cpl c"};
        line(r_.pick(kCarry));
        break;
      }
      case 19: {
        static const std::vector<std::string> kBit = {"clr", "setb", "cpl"};
        bit_write(r_.pick(kBit), bit_value());
        break;
      }
      case 20: line("mov c," + hex8(bit_value())); break;
      case 21: bit_write("mov", bit_value(), ",c"); break;
      case 22: {
        static const std::vector<std::string> kCarryBit = {"anl c,", "anl c,/", "orl c,",
                                                           "orl c,/"};
        line(r_.pick(kCarryBit) + hex8(bit_value()));
        break;
      }
      case 23:
        // Pushes and pops are not placed behind a skipping jump, so the depth counted while
        // generating is also the depth at run time.
        if (depth_ < 40) {
          line("push " + hex8(dir_value()));
          ++depth_;
        }
        break;
      case 24:
        if (depth_ > 0) {
          dir_write("pop", dir_value());
          --depth_;
        }
        break;
      case 25:
        // Picks 0x0000-0x00FF or 0xFF00-0xFFFF, the two windows that assemble() always sets up. A
        // store elsewhere would not be compared.
        line("mov dptr,#" + std::to_string(r_.below(2) ? r_.below(0x100) : 0xFF00 + r_.below(0x100)));
        line(r_.below(2) ? "movx a,@dptr" : "movx @dptr,a");
        break;
      case 26:
        // P2 is the high address byte, so these two values keep the access in the same windows
        // whatever R0 or R1 holds.
        line(std::string("mov p2,#") + (r_.below(2) ? "0x00" : "0xff"));
        line(r_.below(2) ? "movx a," + ind() : "movx " + ind() + ",a");
        break;
      case 27:
        line("mov dptr,#tbl");
        line("movc a,@a+dptr");
        break;
      case 28: {
        std::string l = label();
        line("movc a,@a+pc");  // reads one of the next 256 bytes
        // This LJMP's 3 bytes and the 253 data bytes make up the 256 that A can reach: A = 0 reads
        // the LJMP opcode, A = 255 the last data byte. A relative jump could not cross that
        // distance.
        line("ljmp " + l);
        data_bytes(253);
        line(l + ":");
        break;
      }
      case 29: {
        static const std::vector<std::string> kJump = {"sjmp", "ajmp", "ljmp"};
        skip(r_.pick(kJump) + " ");
        break;
      }
      case 30: {
        static const std::vector<std::string> kCond = {"jc", "jnc", "jz", "jnz"};
        // Taken or not, both paths meet at the label one instruction later, so the code that
        // follows is the same for both.
        skip(r_.pick(kCond) + " ");
        break;
      }
      case 31: {
        static const std::vector<std::string> kBitJump = {"jb", "jnb", "jbc"};
        std::string op = r_.pick(kBitJump);
        int b = bit_value();
        std::string l = label();
        line(op + " " + hex8(b) + "," + l);
        if (op == "jbc") {
          bit_target_ = true;
          psw_written(b);
        }
        simple();
        line(l + ":");
        break;
      }
      case 32:
        switch (r_.below(4)) {
          case 0: skip("cjne a," + imm() + ","); break;
          case 1: skip("cjne a," + hex8(dir_value()) + ","); break;
          case 2: skip("cjne " + ind() + "," + imm() + ","); break;
          default: skip("cjne " + reg() + "," + imm() + ","); break;
        }
        break;
      case 33: {
        int d = dir_value();
        if (r_.below(2)) {
          std::string l = label();
          line("djnz " + hex8(d) + "," + l);
          bit_target_ = false;
          psw_written(d);
          simple();
          line(l + ":");
        } else {
          // The jump goes forwards, so the register is counted down just once; even one at 0,
          // which wraps to 0xFF, starts no long loop.
          skip("djnz " + reg() + ",");
        }
        break;
      }
      case 34:
        line((r_.below(2) ? "acall sub" : "lcall sub") + std::to_string(r_.below(subs)));
        break;
      case 35: {  // a short counted loop
        std::string l = label();
        std::string rn = "r" + std::to_string(2 + r_.below(2));
        // Gives 1 to 6 rounds; a start value of 0 would give 256. The body changes only A and
        // flags, so nothing but DJNZ touches the counter.
        line("mov " + rn + ",#" + std::to_string(1 + r_.below(6)));
        line(l + ":");
        line("add a," + imm());
        line("djnz " + rn + "," + l);
        break;
      }
      default: simple(); break;
    }
  }

  // A jump over one simple instruction.
  void skip(const std::string& head) {
    std::string l = label();
    line(head + l);
    simple();
    line(l + ":");
  }

  Rng r_;
  std::string out_;
  int labels_ = 0;
  // Bytes pushed and not yet popped at this point of the program. Calls are not counted, as they
  // have returned by then.
  int depth_ = 0;
  bool bit_target_ = false;
};

// A file that cannot be opened gives an empty string, not an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Reads Intel HEX into an image that starts at address 0. ":03000000020123D7" announces 3 bytes
// for address 0 and puts 0x02, 0x01 and 0x23 there. Record types other than data and end make it
// fail.
bool parse_hex(const std::string& text, std::vector<uint8_t>& image) {
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) continue;
    if (l[0] != ':' || l.size() < 11) return false;
    // Pair `i` behind the colon: 0 is the count, 1 and 2 the address, 3 the type, and the data
    // begin at 4.
    auto byte = [&](size_t i) { return std::stoi(l.substr(1 + 2 * i, 2), nullptr, 16); };
    int n = byte(0), addr = byte(1) << 8 | byte(2), type = byte(3);
    if (type == 1) break;
    if (type != 0 || l.size() < size_t(11 + 2 * n)) return false;
    // Records may come in any order and leave gaps. Bytes that no record sets stay 0xFF and are
    // loaded into both simulators like the rest.
    if (image.size() < size_t(addr + n)) image.resize(size_t(addr + n), 0xFF);
    for (int i = 0; i < n; ++i) image[size_t(addr + i)] = uint8_t(byte(size_t(4 + i)));
  }
  return true;
}

std::string bytes_hex(const std::vector<uint8_t>& v) {
  std::string s;
  char b[4];
  for (uint8_t x : v) {
    std::snprintf(b, sizeof b, "%02x", x);
    s += b;
  }
  return s;
}
// The reverse of bytes_hex(). An odd number of digits fails before `v` is touched; no digits give
// an empty vector and success.
bool hex_bytes(const std::string& s, std::vector<uint8_t>& v) {
  if (s.size() % 2) return false;
  v.clear();
  for (size_t i = 0; i < s.size(); i += 2) v.push_back(uint8_t(std::stoi(s.substr(i, 2), nullptr, 16)));
  return true;
}

std::string quote(const std::string& s) { return "'" + s + "'"; }

// Reserves one temporary name, from which the tools' files get theirs by suffix. The destructor
// deletes them, so the early returns in assemble() and run_s51() need no cleanup. An empty `base`
// means that no file could be made.
struct TempBase {
  std::string base;
  TempBase() : base(platform::make_temp_file("tarn-s51-")) {}
  ~TempBase() {
    if (std::getenv("TARN_S51_KEEP")) return;  // for debugging the harness
    // A suffix that one of the tools writes must be listed here to be deleted.
    for (const char* ext : {"", ".asm", ".rel", ".lst", ".ihx", ".cmd", ".out", ".sym", ".rst",
                            ".map", ".hlr"})
      std::remove((base + ext).c_str());
  }
};

}  // namespace

// The absolute area at 0 puts the first LJMP at the reset vector and makes the listing's addresses
// the final ones, which assemble() relies on for `stop`.
std::string random_program(uint32_t seed) {
  return "; generated, seed " + std::to_string(seed) + "\n\t.area CODE (ABS)\n\t.org 0\n" +
         Generator(seed).program();
}

bool have_assembler() {
  return !platform::find_on_path("sdas8051").empty() && !platform::find_on_path("sdld").empty();
}
bool have_s51() { return !platform::find_on_path("s51").empty(); }

// Turns `c.source` into what a run needs: image, stop address, fills and the list of SFRs to
// compare. Returns an empty string on success and otherwise the reason, with `c` possibly half
// filled.
std::string assemble(Case& c) {
  TempBase t;
  if (t.base.empty()) return "no temporary file";
  {
    // The inner block closes the file, so that the assembler finds all of it on disk.
    std::ofstream out(t.base + ".asm");
    out << c.source;
  }
  std::string q = quote(t.base);
  if (platform::run_shell("sdas8051 -plosgff " + quote(t.base + ".rel") + " " +
                          quote(t.base + ".asm") + " >" + quote(t.base + ".out") + " 2>&1") != 0)
    return "sdas8051 failed: " + read_file(t.base + ".out");
  if (platform::run_shell("sdld -i " + quote(t.base + ".ihx") + " " + quote(t.base + ".rel") +
                          " >" + quote(t.base + ".out") + " 2>&1") != 0)
    return "sdld failed: " + read_file(t.base + ".out");
  c.image.clear();
  if (!parse_hex(read_file(t.base + ".ihx"), c.image)) return "bad hex from sdld";
  std::smatch m;
  // The hex file holds no labels, so the address of `done` comes from the six hex digits in front
  // of it in the listing.
  std::string lst = read_file(t.base + ".lst");
  if (!std::regex_search(lst, m, std::regex(R"(\n\s*([0-9A-Fa-f]{6})\s[^\n]*\bdone:)")))
    return "no label done";
  c.stop = uint32_t(std::stoul(m[1].str(), nullptr, 16));

  // Fills from the name; windows and SFRs from ";!" lines.
  Rng r(name_hash(c.name));
  // The draws have a fixed order: 256 bytes of internal RAM, then the windows one by one. Windows
  // from the source come last, so appending one leaves the earlier fills unchanged.
  c.iram_fill.resize(256);
  for (auto& b : c.iram_fill) b = uint8_t(r.below(256));
  std::vector<std::pair<uint32_t, uint32_t>> windows = {{0x0000, 0x00FF}, {0xFF00, 0xFFFF}};
  c.sfrs = kSfrs;
  std::istringstream in(c.source);
  std::string l;
  // ";! xram 1000 10ff" adds a window of 256 bytes and ";! sfr 98" one more register, all in hex.
  // Values out of range and registers already listed are passed over.
  while (std::getline(in, l)) {
    unsigned a = 0, b = 0;
    if (std::sscanf(l.c_str(), ";! xram %x %x", &a, &b) == 2 && a <= b && b <= 0xFFFF)
      windows.push_back({a, b});
    else if (std::sscanf(l.c_str(), ";! sfr %x", &a) == 1 && a >= 0x80 && a <= 0xFF &&
             std::find(c.sfrs.begin(), c.sfrs.end(), int(a)) == c.sfrs.end())
      c.sfrs.push_back(int(a));
  }
  c.xram_fill.clear();
  for (auto [a, b] : windows) {
    Window w{a, {}};
    // `b` is inclusive, and the 32-bit counter can go past 0xFFFF, so the last window ends after
    // its 256 bytes.
    for (uint32_t i = a; i <= b; ++i) w.bytes.push_back(uint8_t(r.below(256)));
    c.xram_fill.push_back(w);
  }
  return "";
}

// Drives s51 with a command file on its standard input and reads the results from the text it
// prints. Returns an empty string on success; after a failure `out` may be partly filled.
std::string run_s51(const Case& c, Result& out) {
  TempBase t;
  if (t.base.empty()) return "no temporary file";
  {
    std::ofstream hex(t.base + ".ihx");
    // The image is written out again as Intel HEX, so a case read from a record, which has no
    // source, can run like an assembled one.
    for (size_t a = 0; a < c.image.size(); a += 16) {
      size_t n = std::min<size_t>(16, c.image.size() - a);
      // The checksum covers the count, both address bytes and the data; the type is 0 and adds
      // nothing. A 16-byte record at 0x0120 starts from 0x10 + 0x01 + 0x20 = 0x31.
      int sum = int(n) + int(a >> 8) + int(a & 0xFF);
      char b[16];
      hex << ":";
      std::snprintf(b, sizeof b, "%02X%04X00", unsigned(n), unsigned(a));
      hex << b;
      for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", c.image[a + i]);
        hex << b;
        sum += c.image[a + i];
      }
      std::snprintf(b, sizeof b, "%02X", (-sum) & 0xFF);
      hex << b << "\n";
    }
    hex << ":00000001FF\n";
    // The order of commands matters: fills first, then breakpoint and run, then the dumps in the
    // order in which take() reads them below.
    std::ofstream cmd(t.base + ".cmd");
    cmd << "set mem iram 0";
    for (uint8_t b : c.iram_fill) cmd << " " << int(b);
    cmd << "\n";
    for (const Window& w : c.xram_fill) {
      for (size_t i = 0; i < w.bytes.size(); i += 64) {
        cmd << "set mem xram " << (w.first + i);
        for (size_t j = i; j < std::min(w.bytes.size(), i + 64); ++j) cmd << " " << int(w.bytes[j]);
        cmd << "\n";
      }
    }
    cmd << "break " << c.stop << "\nrun\n";
    cmd << "dump /h iram 0 0xff 16\n";
    cmd << "dump /h sfr 0x80 0xff 16\n";
    for (const Window& w : c.xram_fill)
      cmd << "dump /h xram " << w.first << " " << (w.first + w.bytes.size() - 1) << " 16\n";
    cmd << "state\nquit\n";
  }
  // The 8052 type has the 256 bytes of internal RAM that a stack at 0xC0 needs. The timeout turns
  // a hang into a nonzero status.
  int rc = platform::run_shell("timeout 30 s51 -t 8052 -q " + quote(t.base + ".ihx") + " <" +
                               quote(t.base + ".cmd") + " >" + quote(t.base + ".out") + " 2>&1");
  std::string text = read_file(t.base + ".out");
  if (rc != 0) return "s51 failed (" + std::to_string(rc) + ")";
  if (text.find("Breakpoint") == std::string::npos || text.find("Stop at") == std::string::npos)
    return "s51 did not reach done:\n" + text.substr(0, 2000);

  // Dump lines: the address, one blank and 16 bytes.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> lines;
  // Needs an address and byte pairs at the start of the line, so other messages between the dumps
  // drop out.
  std::regex row(R"(^0x([0-9a-f]+) ((?:[0-9a-f]{2} ){1,16}))");
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    std::smatch m;
    if (!std::regex_search(l, m, row)) continue;
    std::vector<uint8_t> bytes;
    std::istringstream bs(m[2].str());
    std::string b;
    while (bs >> b) bytes.push_back(uint8_t(std::stoi(b, nullptr, 16)));
    lines.push_back({uint32_t(std::stoul(m[1].str(), nullptr, 16)), bytes});
  }
  size_t i = 0;
  // Collects whole lines until `n` bytes are there and fails on an address that does not follow
  // on. For 256 bytes from 0 it wants 16 lines, at 0x00, 0x10 and so on to 0xF0. `i` is shared, so
  // the next call goes on where this one stopped.
  auto take = [&](uint32_t first, size_t n, std::vector<uint8_t>& into) {
    into.clear();
    while (into.size() < n && i < lines.size()) {
      if (lines[i].first != first + into.size()) return false;
      into.insert(into.end(), lines[i].second.begin(), lines[i].second.end());
      ++i;
    }
    return into.size() == n;
  };
  std::vector<uint8_t> sfr;
  if (!take(0, 256, out.iram) || !take(0x80, 128, sfr)) return "cannot read s51's dumps";
  out.sfr.clear();
  // The dump starts at 0x80, so ACC (0xE0) is found at index 0x60.
  for (int a : c.sfrs) out.sfr[a] = sfr[size_t(a - 0x80)];
  out.xram.clear();
  for (const Window& w : c.xram_fill) {
    Window got{w.first, {}};
    if (!take(w.first, w.bytes.size(), got.bytes)) return "cannot read s51's xram dump";
    out.xram.push_back(got);
  }
  std::smatch m;
  if (!std::regex_search(text, m, std::regex(R"(Total time since last reset=[^(]*\((\d+) clks\))")))
    return "no clock count from s51";
  out.clocks = std::stoull(m[1].str());
  return "";
}

// Runs the case on our core in MCS51 mode and gathers the same fields as run_s51(), in the same
// window order, for compare(). If `opcodes` is given, the traced opcodes are added to it, so one
// set can collect over many cases.
Result run_ours(const Case& c, std::bitset<256>* opcodes) {
  simtest::Machine m(0, simtest::kConfigBinary, simtest::kConfig1, opcodes ? 1 << 20 : 0);
  m.poke(0xFF0000, c.image);
  // The reset comes before the fills, so that it cannot alter them.
  sim_core_reset(m.s);
  sim_write_bytes(m.s, 0, c.iram_fill.data(), 256);
  // External data lies at 0x010000 in the linear map: xram address 0xFF00 of s51 is 0x01FF00 here.
  for (const Window& w : c.xram_fill) m.poke(0x10000 + w.first, w.bytes);
  // Taken off at the end, so that only the program's own states count. Ten machine cycles are 60
  // states, and doubled they give the 120 clocks that s51 reports.
  uint32_t start = m.s->states;
  m.run_to(0xFF0000 + c.stop, 100000000);
  if (opcodes) {
    // After a wrap the whole buffer holds entries, otherwise only the part before the write
    // position. Their order does not matter, as just the set of opcodes is kept.
    size_t n = m.s->trace_wraps ? m.trace.size() : size_t(m.s->trace_pos - m.s->trace_begin);
    for (size_t i = 0; i < n; ++i) opcodes->set(m.peek(m.trace[i]));
  }
  Result r;
  r.iram.resize(256);
  sim_read_bytes(m.s, 0, r.iram.data(), 256);
  for (int a : c.sfrs) r.sfr[a] = m.sfr(uint8_t(a));
  for (const Window& w : c.xram_fill) {
    Window got{w.first, std::vector<uint8_t>(w.bytes.size())};
    sim_read_bytes(m.s, 0x10000 + w.first, got.bytes.data(), uint32_t(got.bytes.size()));
    r.xram.push_back(got);
  }
  // 6 states per 8051 machine cycle, 12 s51 clocks per machine cycle.
  r.clocks = m.s->stop == SIM_STOPPED && m.s->pc == 0xFF0000 + c.stop
                 ? uint64_t(m.s->states - start) * 2
                 : ~uint64_t(0);
  // A run that did not stop at `done` has all bits of `clocks` set, which no real count reaches,
  // so compare() reports it even where memory happens to agree.
  return r;
}

// `e` is s51's result and `a` ours. The differences are collected rather than ending at the first;
// an empty string means that none was found.
std::string compare(const Result& e, const Result& a) {
  std::ostringstream d;
  char b[96];
  for (size_t i = 0; i < e.iram.size() && i < a.iram.size(); ++i)
    if (e.iram[i] != a.iram[i]) {
      std::snprintf(b, sizeof b, "iram %02zx: s51 %02x, ours %02x\n", i, e.iram[i], a.iram[i]);
      d << b;
    }
  for (auto [addr, v] : e.sfr) {
    // A register missing from our result counts as a difference and is printed as 00.
    auto it = a.sfr.find(addr);
    if (it == a.sfr.end() || it->second != v) {
      std::snprintf(b, sizeof b, "sfr %02x: s51 %02x, ours %02x\n", addr, v,
                    it == a.sfr.end() ? 0 : it->second);
      d << b;
    }
  }
  for (size_t w = 0; w < e.xram.size() && w < a.xram.size(); ++w)
    for (size_t i = 0; i < e.xram[w].bytes.size() && i < a.xram[w].bytes.size(); ++i)
      if (e.xram[w].bytes[i] != a.xram[w].bytes[i]) {
        std::snprintf(b, sizeof b, "xram %04zx: s51 %02x, ours %02x\n", e.xram[w].first + i,
                      e.xram[w].bytes[i], a.xram[w].bytes[i]);
        d << b;
      }
  if (e.clocks != a.clocks) d << "clocks: s51 " << e.clocks << ", ours " << a.clocks << "\n";
  return d.str();
}

// Bytes are written in hex, other numbers in decimal. read_record() splits each line at blanks, so
// a case name must not contain any.
std::string write_record(const Case& c, const Result& r) {
  std::ostringstream o;
  o << "# s51 -t 8052 on " << c.name << ": program image, fills and s51's results\n";
  o << "name " << c.name << "\nstop " << c.stop << "\nimage " << bytes_hex(c.image) << "\n";
  o << "iram-fill " << bytes_hex(c.iram_fill) << "\n";
  for (const Window& w : c.xram_fill) o << "xram-fill " << w.first << " " << bytes_hex(w.bytes) << "\n";
  o << "iram " << bytes_hex(r.iram) << "\n";
  for (auto [a, v] : r.sfr) o << "sfr " << a << " " << int(v) << "\n";
  for (const Window& w : r.xram) o << "xram " << w.first << " " << bytes_hex(w.bytes) << "\n";
  o << "clocks " << r.clocks << "\n";
  return o.str();
}

// The reverse of write_record(), except that the source is not recorded: the case can be run again
// but not assembled. Unknown keys are errors, so a new key in write_record() needs a branch here.
bool read_record(const std::string& text, Case& c, Result& r, std::string& error) {
  std::istringstream in(text);
  std::string l;
  c = Case{};
  r = Result{};
  while (std::getline(in, l)) {
    if (l.empty() || l[0] == '#') continue;
    std::istringstream f(l);
    std::string key, a, b;
    f >> key >> a >> b;
    bool ok = true;
    if (key == "name") c.name = a;
    else if (key == "stop") c.stop = uint32_t(std::stoul(a));
    else if (key == "image") ok = hex_bytes(a, c.image);
    else if (key == "iram-fill") ok = hex_bytes(a, c.iram_fill) && c.iram_fill.size() == 256;
    else if (key == "xram-fill" || key == "xram") {
      // Fills and results share one format; the key decides which list gets the window.
      Window w{uint32_t(std::stoul(a)), {}};
      ok = hex_bytes(b, w.bytes);
      (key == "xram" ? r.xram : c.xram_fill).push_back(w);
    } else if (key == "iram") ok = hex_bytes(a, r.iram) && r.iram.size() == 256;
    else if (key == "sfr") {
      // One line serves both sides: the address goes to the case, so that run_ours() reads that
      // register, and the value to the expected result.
      c.sfrs.push_back(std::stoi(a));
      r.sfr[std::stoi(a)] = uint8_t(std::stoi(b));
    } else if (key == "clocks") r.clocks = std::stoull(a);
    else ok = false;
    if (!ok) {
      error = "bad line: " + l.substr(0, 60);
      return false;
    }
  }
  // A field missing altogether shows only once all lines are read.
  if (c.name.empty() || c.image.empty() || r.iram.size() != 256) {
    error = "incomplete record";
    return false;
  }
  return true;
}

std::string corpus_dir() { return std::string(TARN_SOURCE_DIR) + "/tests/sim/s51"; }

std::vector<std::string> hand_programs() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(corpus_dir() + "/programs"))
    if (e.path().extension() == ".asm") names.push_back(e.path().stem().string());
  // Directory iteration has no fixed order, so the names are sorted to give the same list on each
  // machine.
  std::sort(names.begin(), names.end());
  return names;
}

// The name also seeds the fills through name_hash(), so changing its format changes the case and
// not just its label.
std::string random_name(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "random-%02d", i);
  return b;
}
// Program 5 is made from seed 1005; another offset would put other programs under the same names.
uint32_t random_seed(int i) { return 1000u + uint32_t(i); }

}  // namespace s51diff
