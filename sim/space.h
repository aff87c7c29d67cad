// The MCS251 address spaces as the command language names them: keyword,
// space number and the base that turns an offset into a linear address.
#pragma once

#include <array>
#include <cstdint>

struct AddrSpace {
  const char* keyword;
  uint8_t number;
  uint32_t base;
};

inline constexpr std::array<AddrSpace, 13> vrgAddrSpace = {{
    {"linear", 0, 0},
    {"data", 1, 0},
    {"code", 2, 0xFF0000},
    {"xdat", 3, 0x10000},
    {"idat", 4, 0},
    {"datb", 5, 0},
    {"bit", 6, 0},
    {"edat", 7, 0},
    {"hdat", 8, 0},
    {"ebit", 9, 0},
    {"hcode", 10, 0},
    {"sfr", 11, 0x400000},
    {"mem", 4, 0},
}};

// True when the word is one of the keywords (the lexer's space token).
bool IsSpaceKeyword(const char* word);
