// The locator's own records, taken from fixed-size pools of the library so
// that the many small nodes of a large program cost one allocation per
// block. Every pool reports F411 "Out of memory." when it cannot grow,
// which ends the run; a record never comes back null.
#pragma once

#include <cstdint>

#include "objlib/ut_pool.h"

// Input file flag word: the debug mark.
constexpr uint16_t LC_DEBUG_MARK = 0x8000;

// Input file kinds by the name's ending.
enum LcFileKind : uint32_t { LC_KIND_OBJECT = 1, LC_KIND_LIBRARY = 2, LC_KIND_OTHER = 3 };

struct LcInputFile {
  LcInputFile* next;
  void* load_module;   // the description's load module the file is bound to
  char* name;          // null once the file failed to open
  uint16_t flags;      // LC_DEBUG_MARK
  uint32_t kind;       // LcFileKind; the passes skip 0 and 8
  void* module;        // MUFOM record named after the load module
  void* externals;     // the file's list of external references
  struct LcSymbol* symbols;  // the publics the file defines, newest first
};

struct LcModuleData {
  LcModuleData* next;
  uint16_t word;
};

struct LcChipData {
  uint16_t word;
};

struct LcClusterData {
  LcClusterData* next;
  struct LcSection* sections;  // the cluster's list of section nodes
  uint64_t size;               // its running size
};

// Section node flag byte.
enum : uint8_t {
  LC_SF_RESERVED = 0x08,      // a reserved area
  LC_SF_MODE_MAU = 0x10,      // takes the MAU width of its addressing mode when finer
  LC_SF_QUIET = 0x20,         // a failed placement is not reported
  LC_SF_GAP = 0xC0,           // a gap entry inserted before a section
};

// Section node state word.
enum : uint16_t {
  LC_SS_DONE = 0x0008,
  LC_SS_PLACED = 0x0010,
};

struct LcSection {
  LcSection* next;           // placement order
  LcSection* next_in_cluster;
  char* name;                // "<reserved>" for a reserved area
  void* description;         // the description section, or its reserved entry
  uintptr_t words[2];
  uint64_t* addresses;       // one per copy
  uint32_t size;
  uint16_t alignment;
  uint16_t second;
  uint16_t mau_bits;         // 8 at creation
  uint16_t value;
  uint8_t flags;
  uint16_t state;            // 1 at creation
  uint8_t (*cells)[9];       // the addresses as 9-byte numbers, one per copy
  uint16_t* copy_values;     // one per copy
  uint32_t copies;
  // Fields of the section table.
  LcSection* companion;
  LcInputFile* file;
  uint16_t index;
  uint16_t type_bits;
  uint16_t amode;
};

// Address pair kinds.
enum : uint8_t { LC_PAIR_BEGIN = 1, LC_PAIR_END = 3 };

struct LcAddrPair {
  LcAddrPair* next;
  uint8_t kind;              // 1 at creation
  uint64_t address;
  uint32_t extra32;
  uint16_t extra16;
};

struct LcRun {
  LcRun* next;
  uint32_t memory_index;     // its piece of memory in the memory table
  void* owner;               // the owning object of the description
  void* map_entry;
  uint64_t begin;
  uint64_t end;
};

// Creates the pools (the cluster pool waits for its first use).
void lc_alloc_init();

// Gives every block of every pool back (the end of a run, or a test).
void lc_alloc_release();

LcInputFile* lc_new_input_file();
LcSection* lc_new_section_node(uint32_t copies);
LcAddrPair* lc_new_address_pair();
void lc_free_address_pair(LcAddrPair* pair);
LcRun* lc_new_run();

// Constructors given to the description model.
void* lc_new_module_data();
void* lc_new_chip_data();
void* lc_new_cluster_data();

// The map writer's pool of 155-byte lines, 10 to a block.
UT_POOL* lc_map_line_pool();

// Zeroed memory owned by the job (freed at lc_alloc_release); F411 when
// it cannot be had.
void* lc_zalloc(size_t bytes);
