// @(#)ut_pool.cc	1.1
#include "objlib/ut_pool.h"

#include <cstdlib>
#include <cstring>

static ut_block_allocator block_allocator = nullptr;

void ut_set_block_allocator(ut_block_allocator alloc) { block_allocator = alloc; }

void* ut_block_alloc(size_t bytes) {
  // Blocks must be zero-filled, because ut_plalloc hands out their items without clearing them.
  return block_allocator ? block_allocator(bytes) : std::calloc(1, bytes);
}

void ut_block_free(void* block) { std::free(block); }

UT_POOL* ut_plinit(UT_POOL* pool, size_t size, size_t count, ut_pool_hook hook, intptr_t user) {
  pool->blocks = nullptr;
  pool->free = nullptr;
  // A free item keeps the free-list link in its first word, so it must have room for a pointer.
  pool->size = size < sizeof(void*) ? sizeof(void*) : size;
  pool->left = 0;
  pool->count = count;
  pool->user = user;
  pool->hook = hook;
  return pool;
}

static void*& link_of(void* p) { return *static_cast<void**>(p); }

void* ut_plalloc(UT_POOL* pool) {
  if (pool->free) {
    void* item = pool->free;
    pool->free = link_of(item);
    // ut_plfree cleared the rest, so with the link gone the whole item is zero.
    link_of(item) = nullptr;
    return item;
  }
  if (pool->left == 0) {
    // The extra word at the start links the blocks.
    void* block = ut_block_alloc(pool->size * pool->count + sizeof(void*));
    if (!block) {
      if (pool->hook) pool->hook(pool->user);
      return nullptr;
    }
    link_of(block) = pool->blocks;
    pool->blocks = block;
    pool->left = pool->count;
  }
  // Items are handed out from the end of the block towards its start.
  --pool->left;
  // With 8-byte pointers, ten items of 24 bytes and left now 9, the offset is 8 + 9 * 24 = 224.
  return static_cast<char*>(pool->blocks) + sizeof(void*) + pool->left * pool->size;
}

void ut_plfree(UT_POOL* pool, void* item) {
  std::memset(static_cast<char*>(item) + sizeof(void*), 0, pool->size - sizeof(void*));
  link_of(item) = pool->free;
  pool->free = item;
}

void ut_plmfree(UT_POOL* pool) {
  for (void* b = pool->blocks; b;) {
    // The link lies inside the block, so it is read before the block is freed.
    void* next = link_of(b);
    ut_block_free(b);
    b = next;
  }
  pool->blocks = nullptr;
  pool->free = nullptr;
  pool->left = 0;
}
