// Fetch and store of the objects that value records name: target memory
// by debugger address, registers, special variables, bit variables and
// bit-field members, frame slots, and objects the debugger holds itself
// (string literals). The target is reached through the execution
// environment's memory and register operations.
#pragma once

#include <cstdint>
#include <string_view>

#include "kernel/value.h"

// One value of 1, 2, 4 or 8 bytes between the target and a host buffer; a
// double moves as two longs placed by the target's byte order. Any other
// size is "Unknown data size".
void ReadTargetValue(uint8_t* out, uint32_t addr, int size);
void WriteTargetValue(uint32_t addr, const uint8_t* in, int size);

// A bit field of the 16-bit word whose first byte is the low one.
uint32_t BitExtract(uint32_t word, int shift, int width);
uint32_t BitInsert(uint32_t word, int shift, int width, uint32_t value);

// The bytes a pointer takes in target memory: 1 for pdat and idat, else 2.
int StoredPtrSize(const Se& ptr);

// Loads the value bytes of x by its storage class and type and copies them
// to out.
void FetchValue(uint8_t out[8], Se& x);

// Stores y (already of x's type) into the object x names, after the
// assignment checks; x then holds the new value.
void AssignValue(Se& x, Se& y);

// Objects the debugger holds (storage class 9) live in one host buffer;
// the record's value is an offset into it, so pointer arithmetic works on
// them. AddHostData copies data in (with a terminating NUL) and gives its
// offset; HostData is the buffer from an offset on. ReleaseHostData
// empties the buffer (at the start of each expression).
uint32_t AddHostData(std::string_view data);
std::string_view HostData(uint32_t offset);
void ReleaseHostData();
