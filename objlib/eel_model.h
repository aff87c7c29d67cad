// The memory-description model: address modes, logical spaces, physical
// buses, chips, map entries, layout entries (clusters and their kin),
// sections and load modules, as eel_load_description builds them. Users walk
// lists and read values only through these queries. A name query copies the
// name into its kind's static buffer of 79 characters (cut there) valid until
// the next call for that kind; a query giving a 9-byte number copies it into
// its module's static cell. A missing element gives null or 0.
#pragma once

#include <cstdint>

#include "objlib/i3e_num.h"

struct EE_AMODE;
struct EE_SPACE;
struct EE_BUS;
struct EE_CHIP;
struct EE_MAP;
struct EE_LAYOUT;
struct EE_SECTION;
struct EE_LOADMOD;
struct EE_CELL;

// Destination kinds of a map entry. Kinds 2 (with an alignment) and 4 (with
// a page size) become 1 and 3 when the maps are flattened.
enum : uint8_t {
  EE_MAP_AMODE = 1,
  EE_MAP_AMODE_ALIGN = 2,
  EE_MAP_SPACE = 3,
  EE_MAP_SPACE_PAGE = 4,
  EE_MAP_BUS = 5,
  EE_MAP_CHIPS = 6,
};

// An address translation between two units: source start and length in
// source units, destination start in destination units; shift is log2 of
// the source MAU minus log2 of the destination MAU, sshift log2 of the
// source MAU.
struct EE_XLATE {
  I3E_NUM xl_src;
  I3E_NUM xl_len;
  I3E_NUM xl_dst;
  int16_t xl_shift;
  int16_t xl_sshift;
};

// Hooks. A constructor's result is kept as the record's user data; the
// destructor gets it and the record just before the record is freed
// (eel_free_model calls no destructors). Install before loading.
using eel_ctor = void* (*)();
using eel_lm_ctor_t = void* (*)(EE_LOADMOD* lm);
using eel_dtor = void (*)(void* user, void* record);
void eel_set_layout_hooks(eel_ctor ctor, eel_dtor dtor);
void eel_set_chip_hooks(eel_ctor ctor, eel_dtor dtor);
void eel_set_lm_hooks(eel_lm_ctor_t ctor, eel_dtor dtor);

// Discards the whole model and resets the reader. Returns 0.
int eel_free_model();

// Address modes, in name order.
EE_AMODE* eel_first_amode();
EE_AMODE* eel_next_amode(const EE_AMODE* a);
EE_AMODE* eel_find_amode(int id);  // by number
EE_AMODE* eel_find_amode_name(const char* name);
char* eel_amode_name(const EE_AMODE* a);
int eel_amode_id(const EE_AMODE* a);
int eel_amode_mau(const EE_AMODE* a);
EE_MAP* eel_amode_maps(const EE_AMODE* a);
I3E_NUM* eel_amode_start(const EE_AMODE* a);  // source start of the first entry
int eel_amode_map3(const EE_AMODE* a);         // source MAU of the first entry into a space

// Logical spaces, in name order.
EE_SPACE* eel_first_space();
EE_SPACE* eel_next_space(const EE_SPACE* s);
EE_SPACE* eel_find_space(const char* name);
char* eel_space_name(const EE_SPACE* s);
int eel_space_mau(const EE_SPACE* s);
EE_MAP* eel_space_maps(const EE_SPACE* s);
I3E_NUM* eel_space_start(const EE_SPACE* s);

// Physical buses, in name order.
EE_BUS* eel_first_bus();
EE_BUS* eel_next_bus(const EE_BUS* b);
EE_BUS* eel_find_bus(const char* name);
char* eel_bus_name(const EE_BUS* b);
int eel_bus_mau(const EE_BUS* b);
EE_MAP* eel_bus_maps(const EE_BUS* b);      // memory list ("mem")
EE_MAP* eel_bus_map_list(const EE_BUS* b);  // onto other buses ("map")
I3E_NUM* eel_bus_start(const EE_BUS* b);    // source start of the first memory entry

// Chips, in the order written. A chip group is its first chip; the chips of
// a group lie beside one another (widening the data path).
EE_CHIP* eel_first_chip();
EE_CHIP* eel_next_chip(const EE_CHIP* c);
EE_CHIP* eel_find_chip(const char* name);
EE_CHIP* eel_find_chip_attr(int bits);
char* eel_chip_name(const EE_CHIP* c);
int eel_chip_attr(const EE_CHIP* c);  // 1 writable, 2 read-only, 4 no memory
int eel_chip_width(const EE_CHIP* c);  // with every chip beside it, in bits
int eel_chip_width1(const EE_CHIP* c);
uint32_t eel_chip_length(const EE_CHIP* c);  // its own size, in chip units
uint32_t eel_chip_size(const EE_CHIP* c);    // with every group after it in series
EE_CHIP* eel_chip_next(const EE_CHIP* c);    // the following group in series
EE_CHIP* eel_chip_beside(const EE_CHIP* c);
I3E_NUM* eel_chip_start(const EE_CHIP* c);
void* eel_chip_user(const EE_CHIP* c);

// Map entries. After a load every list is flattened: each entry of an
// address mode, space or bus leads through its chain to one memory entry
// (kind EE_MAP_CHIPS) of a bus, which ends in a chip group.
EE_MAP* eel_map_next(const EE_MAP* m);
EE_MAP* eel_map_next2(const EE_MAP* m);
EE_MAP* eel_map_last(const EE_MAP* m);  // the lowest entry of the chain
int eel_map_kind(const EE_MAP* m);
EE_AMODE* eel_map_dst_amode(const EE_MAP* m);
EE_SPACE* eel_map_dst_space(const EE_MAP* m);
EE_BUS* eel_map_dst_bus(const EE_MAP* m);
EE_CHIP* eel_map_chips(const EE_MAP* m);
int eel_map_mau(const EE_MAP* m);  // MAU of the source, in bits
I3E_NUM* eel_map_src_addr(const EE_MAP* m);
I3E_NUM* eel_map_start(const EE_MAP* m);
I3E_NUM* eel_map_length(const EE_MAP* m);  // in source units
I3E_NUM* eel_map_dst_addr(const EE_MAP* m);
// The mapping name along the chain, else the name of the first chip.
char* eel_map_chip_name(const EE_MAP* m);
// The chip group the entry ends in; chip_addr is where the entry's source
// start lies in the group and length how much of it the entry covers (both
// in chip units); chip_sizes the size of the group.
EE_CHIP* eel_map_to_chips(const EE_MAP* m, uint32_t* chip_addr, uint32_t* length, uint32_t* chip_sizes);

// Layout entries, in the order written. Kinds: 0 cluster, 1 gap, 2 fixed
// address, 3 reserved, 4 label, 5 skip, 6 pool. An entry that starts a
// block is selectable and holds the block's memory; the others take it from
// their parent.
EE_LAYOUT* eel_first_layout();
EE_LAYOUT* eel_next_layout(const EE_LAYOUT* l);
EE_LAYOUT* eel_next_cluster(const EE_LAYOUT* l);
EE_LAYOUT* eel_next_sel_cluster(const EE_LAYOUT* l);
EE_LAYOUT* eel_find_layout_attr(int bits);
EE_LAYOUT* eel_find_cluster(const char* name);
char* eel_layout_name(const EE_LAYOUT* l);
int eel_layout_attr(const EE_LAYOUT* l);
int eel_layout_kind(const EE_LAYOUT* l);
EE_MAP* eel_layout_memory(const EE_LAYOUT* l);
int eel_layout_mau(const EE_LAYOUT* l);
I3E_NUM* eel_layout_value(const EE_LAYOUT* l);  // gap size, fixed address, length
int eel_layout_amodes(const EE_LAYOUT* l, const int16_t** ids);
void* eel_layout_user(const EE_LAYOUT* l);

// Sections: those the description defines and those placement made.
EE_SECTION* eel_first_section();
EE_SECTION* eel_next_section(const EE_SECTION* s);
char* eel_sec_name(const EE_SECTION* s);
EE_SECTION* eel_sec_companion(const EE_SECTION* s);
// 0, or 1 (2 when it has flag 8) with the fixed address in *out.
int eel_sec_fixed_addr(const EE_SECTION* s, uint32_t* out);
int eel_sec_kind(const EE_SECTION* s);  // 1 not placed, 2 gap, 3 fixed, 4 reserved
I3E_NUM* eel_sec_length(const EE_SECTION* s);
I3E_NUM* eel_sec_address(const EE_SECTION* s);  // code 0x80 when none was given
EE_AMODE* eel_sec_amode(const EE_SECTION* s);
int eel_sec_class(const EE_SECTION* s);
EE_MAP* eel_sec_block(const EE_SECTION* s);
EE_LAYOUT* eel_sec_cluster(const EE_SECTION* s);
int eel_sec_amode_mau(const EE_SECTION* s);
int eel_sec_mau_ratio(const EE_SECTION* s);
int eel_sec_src_ratio(const EE_SECTION* s);
I3E_NUM* eel_sec_dst_addr(const EE_SECTION* s);   // destination start, destination record
I3E_NUM* eel_sec_src_addr(const EE_SECTION* s);   // first record's start, translated
I3E_NUM* eel_sec_dst_start(const EE_SECTION* s);  // destination start, first record
I3E_NUM* eel_sec_amode_size(const EE_SECTION* s);
int eel_sec_priority(const EE_SECTION* s);
int eel_sec_attr(const EE_SECTION* s);
int eel_sec_flag2(const EE_SECTION* s);
// Translations through the section's records, with sub-unit bits in and the
// remaining bits out: an address forward through the first record, an
// offset (a length) through the destination record, and back.
int eel_sec_xlate(const EE_SECTION* s, int bits, I3E_NUM* addr);
int eel_sec_xlate_dst(const EE_SECTION* s, int bits, I3E_NUM* offset);
int eel_sec_xlate_back(const EE_SECTION* s, int bits, I3E_NUM* offset);

// Load modules in the order created; first and next skip the unnamed
// default, which eel_lm_start(nullptr) reads.
EE_LOADMOD* eel_first_lm();
EE_LOADMOD* eel_next_lm(const EE_LOADMOD* lm);
EE_LOADMOD* eel_find_lm(const char* name);  // whole name, else up to its '.'
char* eel_lm_name(const EE_LOADMOD* lm);
char* eel_lm_start(const EE_LOADMOD* lm);
uint32_t eel_lm_npids(const EE_LOADMOD* lm);
uint32_t eel_lm_pids(const EE_LOADMOD* lm, uint32_t* out);
uint32_t eel_lm_pid(const EE_LOADMOD* lm, uint32_t i);
uint32_t eel_lm_total_pids();
int eel_lm_flags(const EE_LOADMOD* lm);
void* eel_lm_user(const EE_LOADMOD* lm);
// A load module named name with n zero process ids, the default's start
// label and flag 1; null when it cannot be had.
EE_LOADMOD* eel_make_lm(const char* name, uint32_t n);
