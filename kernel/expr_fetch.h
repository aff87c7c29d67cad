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

// A bit field of the word made of the bytes it spans (two, or more for a
// field they do not hold), the first byte the low one.
uint64_t BitExtract(uint64_t word, int shift, int width);
uint64_t BitInsert(uint64_t word, int shift, int width, uint64_t value);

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

// The program's area for debugger-held data in target memory, [start,
// limit); a start of all ones: the program was not linked with the end
// object. Set at each load.
void SetTargetDataArea(uint32_t start, uint32_t limit);
// Copies n bytes into the area and gives their target address. The area
// starts again from its start for an expression's first string that does
// not fit; "Program not linked with \"end.obj\"", "Too much data for
// target memory".
uint32_t AllocTargetString(const void* data, uint32_t n);
