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

struct LcSection;

// Load-module data word bits.
enum : uint16_t {
  LC_LM_BOUND = 0x0001,       // an object is bound to it
  LC_LM_COPY_TABLE = 0x0002,  // __lc_cp seen
  LC_LM_TABLES = 0x0004,      // __lc_pm seen: it holds the system tables
};

struct LcModuleData {
  LcModuleData* next;
  uint16_t word;
  LcSection* sections;        // its section nodes, in definition order
  LcSection* table;           // the table area, the stack and the heap
  LcSection* stack;
  LcSection* heap;
  uint32_t label_count;       // counted labels: slots in the table area
  bool table_written;         // pass 2: the table area went to the output
};

struct LcChipData {
  uint16_t word;
};

struct LcRun;

struct LcClusterData {
  LcClusterData* next;
  struct LcSection* sections;  // the cluster's list of section nodes
  uint64_t size;               // its running size, in chip units
  LcRun* runs;                 // its stretches of contiguous memory
  uint64_t base;               // chip address its placement starts from
  uint64_t position;           // where the next prioritised section starts
  uint16_t section;            // its section number in the output
  uint8_t marks;               // the map and the proposal write it once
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
  LC_SS_PER_PROCESS = 0x0001,  // one copy per process of its load module
  LC_SS_DONE = 0x0008,         // placed or given up
  LC_SS_PLACED = 0x0010,
  LC_SS_STACK = 0x0080,
  LC_SS_HEAP = 0x0100,
  LC_SS_USER = 0x0200,
  LC_SS_TABLE = 0x0400,
  LC_SS_ABSOLUTE = 0x0800,
  LC_SS_COMPANION = 0x1000,
  LC_SS_AREA = 0x4000,         // an area the locator made, or a fixed one
  LC_SS_MADE = 0x1780,         // sizes that no S variable gives
};

// Section type bits (of the object's letters, later the description's).
enum : uint16_t {
  LC_ST_WRITE = 0x01, LC_ST_READ = 0x02, LC_ST_BLANK = 0x08, LC_ST_EXEC = 0x10,
  LC_ST_G = 0x20, LC_ST_INIT = 0x40, LC_ST_F = 0x80,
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
  // Placement: the cluster, and per copy the run it went into.
  void* cluster;             // the description's layout entry
  LcRun** runs;
  uint64_t length;           // placed length, in chip units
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
  uint64_t begin;            // chip addresses
  uint64_t end;
  uint64_t space_begin;      // the logical-space address of begin
  int space_shift;           // log2 of the space MAU less log2 of the chip width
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

// A copy of a name in such memory.
char* lc_keep_name(const char* name);
