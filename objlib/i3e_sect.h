// The section table: section records by index (0 is never a section), with
// a name hash of 37 chains. Records are of the size the user sets (the
// library's part first); the table doubles when full, so a record pointer is
// valid only until the next definition. An index past the table is refused
// with a library error.
#pragma once

#include <cstddef>
#include <cstdint>

struct I3E_SECT {
  char* name;        // heap copy, or null
  uint16_t next;     // index of the next section in the name chain, 0 at its end
  uint32_t value;    // the second number of the alignment record
  uint16_t align;    // alignment, initially 1
  uint16_t type;     // type bits (W 0x001, R 0x002, X 0x004, Z 0x008, A 0x010, ...)
  uint16_t access;   // access bits (E 0x01, M 0x02, U 0x04, C 0x08, S 0x10, O 0x20)
  int16_t flags;     // N 0x01, P 0x02; negative: the section is not written
  uint16_t number;   // the number given with Y
  uint16_t index;
  uint16_t context;  // MAU width of the section when it differs
};

// The section-type letters and the bits they stand for, in the order the
// emitter writes them. Z (type 0x008 with number 1) and Y<digits> (the
// number) are read apart; D, H, J, K, L, Q, T and V are read and ignored.
enum I3E_SECT_FIELD : uint8_t { SECT_TYPE, SECT_ACCESS, SECT_FLAGS };
struct I3E_SECT_LETTER {
  char letter;
  I3E_SECT_FIELD field;
  uint16_t bit;
};
inline constexpr I3E_SECT_LETTER i3e_sect_letters[] = {
    {'W', SECT_TYPE, 0x001},   {'R', SECT_TYPE, 0x002},   {'X', SECT_TYPE, 0x004},
    {'A', SECT_TYPE, 0x010},   {'G', SECT_TYPE, 0x020},   {'B', SECT_TYPE, 0x040},
    {'I', SECT_TYPE, 0x080},   {'F', SECT_TYPE, 0x100},   {'E', SECT_ACCESS, 0x01},
    {'M', SECT_ACCESS, 0x02},  {'U', SECT_ACCESS, 0x04},  {'C', SECT_ACCESS, 0x08},
    {'S', SECT_ACCESS, 0x10},  {'O', SECT_ACCESS, 0x20},  {'N', SECT_FLAGS, 0x01},
    {'P', SECT_FLAGS, 0x02},
};
constexpr uint16_t SECT_TYPE_Z = 0x008;

using i3e_sect_callback = void (*)(uint16_t index, intptr_t user);
// Record size (at least sizeof(I3E_SECT)), the callback run with each new
// index, and its user value. Empties the table.
void i3e_sect_setup(size_t size, i3e_sect_callback callback, intptr_t user);

// Reads section-type letters (case folded, digits skipped, Y takes a
// decimal number) and defines the section; out and check as for define.
int i3e_sect_attr(const char* name, const char* letters, int* out, int check);
// The index of the named section: a new one (out = 1), or the known one
// (out = 0, or 2 when check is set and its bits differ). A null name always
// makes a new unnamed section. 0 when the table cannot grow.
int i3e_sect_define(const char* name, uint16_t type, uint16_t number, uint16_t access,
                    int16_t flags, int* out, int check);
int i3e_sect_find(const char* name);  // 0 when unknown
int i3e_sect_count();                 // one more than the last index
// The record of an index, or null ("section index out of range").
I3E_SECT* i3e_sect_record(int index);

// Frees the table (part of i3e_reset).
void i3e_sect_reset();
