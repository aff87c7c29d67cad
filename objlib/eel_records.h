// The records of the memory-description model and their allocation. Only
// the description library's own modules (and their tests) see the fields;
// users walk the model through the queries of eel_model.h. Every record
// comes from its kind's pool, names and lists of numbers from the string
// pool; eel_free_model empties everything at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objlib/eel_model.h"

// A list cell of the reader: names in the order written. A chip list is a
// chain of groups through `next`, each group a chain of chips through
// `link2`.
struct EE_CELL {
  EE_CELL* next;
  void* value;
  EE_CELL* link2;
};

struct EE_MAP {
  EE_MAP* map_next;
  EE_MAP* map_chain;  // the entry one level further down, once flattened
  EE_MAP* map_link2;
  char* map_name;     // mapping name ("label")
  uint8_t map_dknd;   // destination kind, EE_MAP_AMODE .. EE_MAP_CHIPS
  uint8_t map_okind;  // kind of the owner of this entry (1 amode, 3 space, 5 bus)
  union {
    void* any;
    char* name;      // as written, until resolved
    EE_CELL* list;   // chip list of a memory entry, until resolved
    EE_AMODE* amode;
    EE_SPACE* space;
    EE_BUS* bus;
    EE_CHIP* chips;  // first chip of the group
  } map_dst;
  uint16_t map_smau;  // MAU of the source, in bits
  uint16_t map_dmau;  // MAU of the destination, in bits
  uint8_t map_flags;  // EE_MAP_RESOLVED
  int map_line;       // line of the definition
  I3E_NUM map_daddr;
  I3E_NUM map_saddr;
  I3E_NUM map_len;
};
constexpr uint8_t EE_MAP_RESOLVED = 1;

struct EE_AMODE {
  char* am_name;
  EE_AMODE* am_next;
  EE_MAP* am_maps;
  int16_t am_id;
  uint16_t am_mau;
  uint16_t am_state;  // flattening: 1 in progress, 2 done
};

struct EE_SPACE {
  char* sp_name;
  EE_SPACE* sp_next;
  EE_MAP* sp_maps;
  uint16_t sp_mau;
  uint16_t sp_page;
  uint16_t sp_state;
};

struct EE_BUS {
  char* bus_name;
  EE_BUS* bus_next;
  EE_MAP* bus_maps;  // onto other buses ("map")
  EE_MAP* bus_mems;  // onto chips ("mem")
  uint16_t bus_mau;
  uint16_t bus_state;
};

struct EE_CHIP {
  void* ch_user;
  char* ch_name;
  EE_CHIP* ch_next;  // global chip list
  void* ch_link[3];
  EE_CHIP* ch_series;  // first chip of the following group
  EE_CHIP* ch_beside;  // next chip in parallel
  I3E_NUM ch_start;
  uint16_t ch_attr;
  uint16_t ch_width;
  uint32_t ch_size;
};

// Chip attribute bits.
constexpr uint16_t EE_CHIP_WRITE = 1, EE_CHIP_READ = 2, EE_CHIP_SPECIAL = 4;

struct EE_LAYOUT {
  void* lay_user;
  EE_LAYOUT* lay_next;
  char* lay_name;
  uint8_t lay_kind;
  uint8_t lay_flags;  // EE_LAY_SPACE starts a space, EE_LAY_BLOCK a block (selectable)
  EE_LAYOUT* lay_parent;
  EE_LAYOUT* lay_link;  // next entry of the same block
  EE_MAP* lay_memory;   // first map entry of the memory the entry covers
  int16_t* lay_amodes;
  uint16_t lay_namodes;
  uint16_t lay_attr;   // attribute selection
  uint16_t lay_class;  // largest class word of the cluster
  I3E_NUM lay_value;   // gap size, fixed address, reserved or pool length
  // Kept by the reader for the resolution passes.
  char* lay_space_name;
  char* lay_block_name;
  EE_CELL* lay_amode_names;
  EE_SPACE* lay_space;
  int lay_line;
};
constexpr uint8_t EE_LAY_SPACE = 1, EE_LAY_BLOCK = 2;

// The translation record lives in eel_model.h (callers keep them on the
// stack).

struct EE_SECTION {
  void* sec_user;
  EE_SECTION* sec_next;
  EE_SECTION* sec_companion;
  char* sec_name;
  uint16_t* sec_amodes;
  uint16_t sec_namodes;
  uint16_t sec_attr;
  uint16_t sec_allowed;
  uint16_t sec_added;
  uint16_t sec_kept;
  uint16_t sec_class;
  uint8_t sec_flags;
  I3E_NUM sec_addr;
  I3E_NUM sec_len;
  uint16_t sec_prio;
  EE_AMODE* sec_amode;
  EE_SPACE* sec_space;
  EE_MAP* sec_map;     // entry remembered by the fit
  EE_MAP* sec_block;   // the address mode's map entry that fits
  EE_LAYOUT* sec_segm; // cluster
  EE_XLATE sec_x0;     // first address record
  EE_XLATE sec_x1;     // destination record
  int16_t sec_sshift;
  int16_t sec_dshift;
  // Kept by the reader for the resolution passes.
  char* sec_cluster_name;
  char* sec_space_name;
  EE_CELL* sec_amode_names;
  int sec_line;
};

// Section flag bits.
constexpr uint8_t EE_SEC_COPY = 0x01, EE_SEC_FLAG2 = 0x02, EE_SEC_PLACED = 0x04,
                  EE_SEC_FIXED8 = 0x08, EE_SEC_FIXED = 0x10, EE_SEC_GAP = 0x20,
                  EE_SEC_RESERVED = 0x40;

struct EE_LOADMOD {
  void* lm_user;
  EE_LOADMOD* lm_next;
  char* lm_name;  // null for the unnamed default
  char* lm_start;
  void* lm_other;
  uint32_t lm_npids;
  uint32_t* lm_pids;
  uint16_t lm_flags;
  int lm_line;
};

// The lists of the model.
struct EEL_MODEL {
  EE_AMODE* amodes;
  EE_SPACE* spaces;
  EE_BUS* buses;
  EE_CHIP* chips;
  EE_LAYOUT* layouts;
  EE_SECTION* sections;
  EE_LOADMOD* lms;
};
extern EEL_MODEL eel_model;

// Allocation. While a load is running, a pool that cannot grow abandons it
// with result 3 (eel_abandon); otherwise the constructors return null.
EE_AMODE* eel_new_amode();
void eel_free_amode(EE_AMODE* p);
EE_SPACE* eel_new_space();
void eel_free_space(EE_SPACE* p);  // with every map entry of its list
EE_BUS* eel_new_bus();
void eel_free_bus(EE_BUS* p);      // with every map entry of both lists
EE_CHIP* eel_new_chip();
void eel_free_chip(EE_CHIP* p);
EE_LAYOUT* eel_new_layout(int kind);
void eel_free_layout(EE_LAYOUT* p);
EE_SECTION* eel_new_section();
void eel_free_section(EE_SECTION* p);
EE_LOADMOD* eel_new_loadmod();
void eel_free_loadmod(EE_LOADMOD* p);
EE_MAP* eel_new_map();
void eel_free_map(EE_MAP* p);
EE_CELL* eel_new_cell();
void eel_free_cell(EE_CELL* p);  // the live count stays: cells go together
void eel_free_cells();

// The string pool: len bytes (at most EEL_VAR_POOL_SIZE) at an offset that
// is a multiple of 8, valid until eel_free_model. Null outside a load when
// no item can be had.
constexpr size_t EEL_VAR_POOL_SIZE = 1024;
void* eel_var_pool(size_t len);
// A copy of text in the string pool.
char* eel_strdup(const char* text);

// Live records of a kind, in the order EE_AMODE .. EE_CELL (for tests).
enum eel_kind { EEL_AMODE, EEL_SPACE, EEL_BUS, EEL_CHIP, EEL_LAYOUT, EEL_SECTION, EEL_LOADMOD, EEL_MAP, EEL_CELL, EEL_KINDS };
int eel_live_count(eel_kind kind);

// How a load is abandoned (out of memory 3, file not found 2): thrown by
// the pools and the include code, caught by eel_load_description.
struct eel_abandon {
  int code;
};
// True while eel_load_description runs.
extern bool eel_loading;

// The reader's state that eel_free_model resets (eel_lex.cc).
void eel_dsc_reset_reader();

// Hooks installed by eel_set_*_hooks.
extern eel_ctor eel_chip_ctor, eel_layout_ctor;
extern eel_lm_ctor_t eel_lm_ctor;
extern eel_dtor eel_chip_dtor, eel_layout_dtor, eel_lm_dtor;

// Loader state shared with the reader (eel_load.cc).
extern int eel_msg_count;
void eel_set_reg_file_name(char* name);
void eel_note_missing_file(const char* name);

// The grammar (eel_parse.y): 0 accepted, 1 given up.
int eel_dsc_parse();

// The resolution passes after the parse (eel_resolve.cc).
void eel_resolve_model();

// An error reported with no context, counted.
void eel_report_plain(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Placement of a described section again in each of its address modes
// (eel_place.cc); returns the number of address modes tried.
int eel_refit_section(EE_SECTION* s);
