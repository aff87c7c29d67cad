// Our MCS51-mode disassembly against SDCC's assembler: tests/sim/disasm/
// all51.asm holds every 8051 opcode but A5; all51.rst is the listing with
// the linked bytes (sdas8051 -plosgff, sdld -u) and all51.sym the symbol
// table with the assembler's SFR and bit names. Each listed line's bytes
// are disassembled and both texts are normalised: case and blanks go,
// numbers, SFR, bit and label names become their values (the assembler's
// from its symbol table, ours from the register description), and every
// value is taken to 16 bits, so that code targets compare as offsets.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sim/disasm.h"
#include "sim/ee.h"
#include "sim/regfile.h"

namespace sdas {

inline std::string corpus_dir() { return std::string(TARN_SOURCE_DIR) + "/tests/sim/disasm"; }

inline std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

using Names = std::map<std::string, uint32_t>;

// The assembler's names: its predefined SFRs and bits, and the labels.
inline Names sym_names(const std::string& text) {
  Names names;
  std::regex defined(R"(([A-Za-z_][\w.]*)\s*=\s+([0-9A-F]{6}) )");
  std::regex label(R"(\d+ (\w+)\s+([0-9A-F]{6}) R)");
  for (const std::regex* r : {&defined, &label})
    for (auto it = std::sregex_iterator(text.begin(), text.end(), *r); it != std::sregex_iterator(); ++it)
      names[lower((*it)[1])] = uint32_t(std::stoul((*it)[2], nullptr, 16));
  return names;
}

// Ours: byte registers by their sfr offset, bit registers by their 8051
// bit address.
inline Names register_names() {
  Names names;
  const RegTable& r = Regs();
  for (size_t k = 0; k < r.count; ++k) {
    const RegEntry& e = r.entries[k];
    if (!(e.flags & kRegHasAddr) || (e.addr >> 27) != 11) continue;
    uint32_t off = e.addr & 0x7FFFFFF;
    names[lower(r.bare[k])] = e.flags & kRegBit ? (off >> 3) + (off & 7) : off & 0xFF;
  }
  return names;
}

inline bool number(const std::string& t, uint32_t* v) {
  static const std::regex hex0x("0x([0-9a-f]+)"), hexh("([0-9][0-9a-f]*)h"), dec("[0-9]+");
  std::smatch m;
  if (std::regex_match(t, m, hex0x)) *v = uint32_t(std::stoul(m[1], nullptr, 16));
  else if (std::regex_match(t, m, hexh)) *v = uint32_t(std::stoul(m[1], nullptr, 16));
  else if (std::regex_match(t, dec)) *v = uint32_t(std::stoul(t));
  else return false;
  return true;
}

// One operand: its prefix marks (#, /, @) kept, a value as "=hex".
inline std::string operand(std::string t, const Names& names) {
  std::string marks;
  while (!t.empty() && (t[0] == '#' || t[0] == '/' || t[0] == '@')) {
    marks += t[0];
    t.erase(0, 1);
  }
  if (t.rfind("sfr:", 0) == 0) t.erase(0, 4);  // ours: an SFR without a name
  static const std::regex fixed("a|c|ab|dptr|a\\+dptr|a\\+pc|r[0-7]");
  if (std::regex_match(t, fixed)) return marks + t;
  uint32_t v = 0;
  auto value = [&](const std::string& s, uint32_t* out) {
    if (number(s, out)) return true;
    auto it = names.find(s);
    if (it == names.end()) return false;
    *out = it->second;
    return true;
  };
  size_t dot = t.find('.');
  uint32_t byte = 0, bit = 0;
  if (value(t, &v)) {
  } else if (dot != std::string::npos && value(t.substr(0, dot), &byte) && number(t.substr(dot + 1), &bit)) {
    v = byte < 0x80 ? (byte - 0x20) * 8 + bit : byte + bit;
  } else {
    return marks + t;  // a register or a fixed text
  }
  char text[16];
  std::snprintf(text, sizeof text, "=%x", v & 0xFFFF);
  return marks + text;
}

inline std::string normalise(const std::string& line, const Names& names) {
  std::string s = lower(line);
  size_t blank = s.find_first_of(" \t");
  std::string mnemonic = s.substr(0, blank), rest = blank == std::string::npos ? "" : s.substr(blank);
  std::string ops;
  for (char c : rest)
    if (c != ' ' && c != '\t') ops += c;
  std::string out = mnemonic;
  size_t start = 0;
  while (start < ops.size()) {
    size_t comma = ops.find(',', start);
    if (comma == std::string::npos) comma = ops.size();
    out += (start == 0 ? " " : ",") + operand(ops.substr(start, comma - start), names);
    start = comma + 1;
  }
  return out;
}

struct Listed {
  uint32_t addr;
  std::vector<uint8_t> bytes;
  std::string source;
};

// The lines of a listing that hold an instruction, the label cut off.
inline std::vector<Listed> listed_lines(const std::string& rst) {
  std::vector<Listed> lines;
  std::regex row(R"(^\s+([0-9A-F]{6}) ((?:[0-9A-F]{2} )+)\s*\[\s*\d+\]\s+\d+ (?:\w+:)?\t(.*)$)");
  std::istringstream in(rst);
  std::string l;
  while (std::getline(in, l)) {
    std::smatch m;
    if (!std::regex_match(l, m, row)) continue;
    Listed x{uint32_t(std::stoul(m[1], nullptr, 16)), {}, m[3]};
    std::istringstream b(m[2]);
    std::string byte;
    while (b >> byte) x.bytes.push_back(uint8_t(std::stoul(byte, nullptr, 16)));
    lines.push_back(x);
  }
  return lines;
}

// Downloads each line's bytes at 0xFF0000 + its address (MCS51 mode must be
// on) and compares; gives the number of lines compared.
inline int compare_listing(const std::string& rst, const std::string& sym) {
  Names theirs = sym_names(sym), ours = register_names();
  std::vector<Listed> lines = listed_lines(rst);
  for (const Listed& x : lines)
    for (size_t i = 0; i < x.bytes.size(); ++i) ee_write_byte(0xFF0000 + x.addr + uint32_t(i), x.bytes[i]);
  for (const Listed& x : lines) {
    int length = 0;
    std::string text = DisasmText(0xFF0000 + x.addr, &length);
    EXPECT_EQ(size_t(length), x.bytes.size()) << x.source;
    EXPECT_EQ(normalise(text, ours), normalise(x.source, theirs)) << text << " | " << x.source;
  }
  return int(lines.size());
}

}  // namespace sdas
