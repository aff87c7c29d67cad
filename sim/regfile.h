// The register description file ("vq", version 2) and the register table
// built from it: each register's number (its position in the file), its
// name, a flags byte and a debugger address. The table is read once at
// target initialisation and kept; every failure to read it is fatal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/value.h"

// Flags of a register entry.
enum : uint8_t {
  kRegKindMask = 0x03,  // 0 fixed, 1 bank, 2 memory-mapped, 3 none of these
  kRegKindFixed = 0,
  kRegKindBank = 1,
  kRegKindMemory = 2,
  kRegHasAddr = 0x02,  // the register has a memory address
  kRegBit = 0x08,      // the address is an sfr bit address (byte * 8 + bit)
  kRegWord = 0x10,
  kRegLong = 0x20,
  kRegMarkW = 0x40,  // with kRegMarkR clear: no write access
  kRegMarkR = 0x80,  // with kRegMarkW clear: no read access
};

struct RegEntry {
  uint8_t flags = 0;
  uint32_t addr = 0;
};

struct RegTable {
  RegTable() = default;
  RegTable(RegTable&&) = default;
  RegTable& operator=(RegTable&&) = default;
  RegTable(const RegTable&) = delete;  // bare points into names
  RegTable& operator=(const RegTable&) = delete;

  uint16_t count = 0;
  std::vector<char> names;          // the name block as read
  std::vector<const char*> bare;    // each name without its '$'
  std::vector<RegEntry> entries;
  std::vector<Se> values;           // one register value record each
};

// The messages of a failed read, in the order of the checks.
enum RegFileError {
  kRegFileOk = 0,
  kRegFileOpen,       // "Cannot open register file '%s' for reading"
  kRegFileMagic,      // "Bad magic number in register file '%s'"
  kRegFileVersion,    // "Register file '%s' has a bad version number"
  kRegFileMemory,     // "Not enough memory for initializing registers from '%s'"
  kRegFileEnd,        // "Unexpected end of register file '%s'"
  kRegFileRead,       // "Read error while reading register file '%s'"
  kRegFileBad,        // "Bad register file '%s'"
};
const char* RegFileMessage(RegFileError error);

// Reads a register description file from an open stream into table. Sizes
// are checked against the file's length before anything is allocated.
RegFileError ParseRegFile(FILE* stream, RegTable& table);

// Loads the description (quietly), opens the register file it names (as
// named, else in the support-file directory) and builds the register
// table; a failure is the fatal error box with the message.
void ReadRegFile();

// The register table in force (empty before ReadRegFile).
const RegTable& Regs();
// Replaces the table (tests).
void SetRegs(RegTable table);

// The register whose name (with '$') matches, case ignored unless
// searches are case sensitive; fills out with its value record.
bool RegFName(const char* name, Se& out);
// Iterates the value records: a non-zero restart starts at register 0;
// null after the last, with index 0.
const Se* RegNextSym(int restart, int* index);
