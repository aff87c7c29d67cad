// Allocators of the IEEE-695 side: expression cells in blocks of 512 and
// MUFOM variable records (of the size the library's user sets) in blocks of
// 512, each with a free list. Blocks are kept until i3e_reset. A block that
// cannot be obtained calls the out-of-memory hook and the allocation gives
// null; callers of the library install a hook that ends the program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objlib/ut_pool.h"

struct EXPR;
struct MUFOM;

// A zero-filled cell, or null after the out-of-memory hook.
EXPR* i3e_cell_alloc();
void i3e_cell_free(EXPR* cell);

// A record zero-filled over the whole record size, or null after the hook.
MUFOM* i3e_mufom_alloc();
void i3e_mufom_free(MUFOM* record);

// Sets the size of every MUFOM record (the library's header plus the user's
// part; at least sizeof(MUFOM)) and the out-of-memory hook with its user
// value, which the MUFOM records, the cells and the tables share.
void i3e_set_mufom_size(size_t size, ut_pool_hook hook, intptr_t user);
size_t i3e_mufom_size();
// Calls the out-of-memory hook with its user value.
void i3e_out_of_memory();

// Bytes obtained from the heap so far for cells and for MUFOM records.
size_t i3e_cell_bytes();
size_t i3e_mufom_bytes();

// A heap copy of text through the library's block allocator (the hook runs
// on failure); null text gives null. Freed with i3e_str_free.
char* i3e_strdup(const char* text);
void i3e_str_free(char* text);

// Returns every block to the heap and forgets the hook (part of i3e_reset).
void i3e_alloc_reset();
