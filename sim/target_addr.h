// Debugger addresses: one 32-bit value naming a location in an MCS251
// address space. Bits 31-27 are the space number, bits 26-0 the offset;
// only the bit, ebit and sfr spaces keep their number, every other space
// is held as a linear address (space 0) with the space's base added. The
// text forms follow the address format that the 'f' command sets.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/cmdarg.h"

using DbgAddr = uint32_t;

// Space numbers (the index of the space's row in vrgAddrSpace).
enum : int {
  kSpaceLinear = 0,
  kSpaceData = 1,
  kSpaceCode = 2,
  kSpaceXdat = 3,
  kSpaceIdat = 4,
  kSpaceDatb = 5,
  kSpaceBit = 6,
  kSpaceEdat = 7,
  kSpaceHdat = 8,
  kSpaceEbit = 9,
  kSpaceHcode = 10,
  kSpaceSfr = 11,
  kSpaceMem = 12,  // keyword index only: a second name of idat
};

constexpr uint32_t kAddrOffsetMask = 0x07FFFFFF;
constexpr uint32_t kCodeBase = 0xFF0000;
constexpr uint32_t kXdatBase = 0x10000;

inline int SpaceFAddr(DbgAddr addr) { return int(addr >> 27); }
inline uint32_t OffsetFAddr(DbgAddr addr) { return addr & kAddrOffsetMask; }

// The text forms. Each returns one of a few rotating static buffers, valid
// until several further calls.
// The address in the current format: bit and sfr spaces as "sfr:0e0h",
// every other space as its linear address ("0ff0010h"); in the "segm:"
// format every space by name.
const char* SzFAddr(DbgAddr addr);
// "%s:0x%lx": the space's name ("??" from 12 on) and the offset.
const char* SzFAddrHex(DbgAddr addr);
// A plain number in the current format (the number part of "segm:").
const char* SzFAddrNum(uint32_t number);

// The simulator's linear address: bit, ebit and sfr addresses unchanged,
// every other one its offset plus its space's base.
uint32_t LinFAddr(DbgAddr addr);
// The address of a number in the space of keyword index 0-12.
DbgAddr AddrFSpace(int keyword, uint32_t number);
// The keyword index 0-12 of a space word; any other word is the user error
// "CPU keyword \"%s\" lookup failed".
int IspaceFName(const char* word);

// The address format: empty means the default "0%lxh". SetAddrFormat takes
// the user's text (at most 20 characters are used) and returns the format
// in force, which holds exactly one integer conversion of the 32-bit value;
// adjusted is set when that differs from the text.
const std::string& AddrFormat();
const std::string& SetAddrFormat(const std::string& text, bool* adjusted);
