// Nine-byte numbers: the library's form of every address, length and
// constant of the object format and of the memory description. A code byte
// (0x80 + length, or 0x8F for a single byte below 0x80, as IEEE-695 writes a
// number) and eight value bytes, big-endian and right-aligned. Arithmetic is
// two's complement on 64 bits; results may alias operands.
#pragma once

#include <cstdint>

struct I3E_NUM {
  uint8_t code;  // 0x80 + n for n value bytes, 0x8F for one byte below 0x80
  uint8_t v[8];  // value bytes; v[7] is the least significant
};
static_assert(sizeof(I3E_NUM) == 9);

constexpr uint8_t I3E_NUM_SHORT = 0x8F;  // one byte below 0x80

// True for the codes 0x80..0x88 and 0x8F.
bool i3e_is_num(uint8_t code);
// 1 for code 0x8F, else the low four bits of the code.
int i3e_num_len(const I3E_NUM* a);
// Only an 8-byte value with its top bit set is negative.
bool i3e_num_negative(const I3E_NUM* a);

// r = a + b: not reduced; the result keeps the bytes the addition produced
// (so -1 + 2 is the 8-byte form of 1).
void i3e_num_add(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b);
// The rest give their result in normal form (no leading zero bytes).
void i3e_num_sub(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b);
void i3e_num_and(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b);
void i3e_num_or(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b);
void i3e_num_xor(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b);
void i3e_num_not(I3E_NUM* r, const I3E_NUM* a);
void i3e_num_neg(I3E_NUM* r, const I3E_NUM* a);
// Logical shifts; a negative count shifts the other way.
void i3e_num_shl(I3E_NUM* r, const I3E_NUM* a, int16_t n);
void i3e_num_shr(I3E_NUM* r, const I3E_NUM* a, int16_t n);

// 1 or 0; r (when given) receives the result as a number.
int i3e_num_gt(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b);
int i3e_num_lt(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b);
int i3e_num_eq(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b);

// The low 32 (16) bits of the value.
uint32_t i3e_num_to_ulong(const I3E_NUM* a);
uint16_t i3e_num_to_short(const I3E_NUM* a);
// The value as it lies in the cell, 64 bits (masked to its length).
uint64_t i3e_num_value(const I3E_NUM* a);

// Each fills the whole cell and returns it. Negative signed values take
// all 8 bytes (code 0x88).
I3E_NUM* i3e_ulong_to_num(uint32_t v, I3E_NUM* r);
I3E_NUM* i3e_long_to_num(int32_t v, I3E_NUM* r);
I3E_NUM* i3e_ushort_to_num(uint16_t v, I3E_NUM* r);
I3E_NUM* i3e_short_to_num(int16_t v, I3E_NUM* r);
// Any 64-bit value in normal form.
I3E_NUM* i3e_u64_to_num(uint64_t v, I3E_NUM* r);

// Writes count bytes, most significant first: zeros above the number's
// length, then its low bytes. Returns the position after the last byte.
uint8_t* i3e_num_to_bytes(const I3E_NUM* a, uint8_t* dst, int count);

// Gives a number the fixed width w (1..7 bytes): 0, or 2 when w is below the
// old length (only the low w bytes stay); 1 when the cell is no number;
// -1 (with the library error "w < 8 && w > 0") for a width out of range.
int i3e_num_set_width(I3E_NUM* a, int w);
