// Fixed-size item pools: the library never takes its small records one by
// one from the heap. Items come from zero-filled blocks, freed items go on a
// free list, and a pool that cannot get a block calls its out-of-memory hook
// with the user value and returns null. Single-threaded, like the library.
#pragma once

#include <cstddef>
#include <cstdint>

using ut_pool_hook = void (*)(intptr_t user);

struct UT_POOL {
  void* blocks = nullptr;   // newest block; its first word links the next older
  void* free = nullptr;     // first free item; its first word links the next
  size_t size = 0;          // item size in bytes (at least a pointer)
  size_t left = 0;          // items left in the current block
  size_t count = 0;         // items per block
  intptr_t user = 0;        // passed back to the hook
  ut_pool_hook hook = nullptr;
};

// Fills the header: no blocks, no free items. Returns the pool.
UT_POOL* ut_plinit(UT_POOL* pool, size_t size, size_t count, ut_pool_hook hook, intptr_t user);

// An item (zero but for its first word when it comes from the free list),
// or null after calling the hook when no block can be obtained.
void* ut_plalloc(UT_POOL* pool);

// Puts the item back; every byte but the link word is cleared.
void ut_plfree(UT_POOL* pool, void* item);

// Returns every block to the heap and empties the header; size, count, hook
// and user value stay.
void ut_plmfree(UT_POOL* pool);

// Every zero-filled block the library obtains comes through this function,
// so tests can make allocation fail. nullptr restores calloc.
using ut_block_allocator = void* (*)(size_t bytes);
void ut_set_block_allocator(ut_block_allocator alloc);
void* ut_block_alloc(size_t bytes);
void ut_block_free(void* block);
