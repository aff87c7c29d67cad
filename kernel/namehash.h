// Generic containers of the debugger: a hash table of named records (the
// records begin with a NameNode and live elsewhere, usually in a RecPool),
// a pool that hands out records by index, never freeing one by one, and
// guarded allocation of zero-filled arrays. The settings store, the macro
// tables and the symbol tables stand on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The header every record kept in a NameHash begins with.
struct NameNode {
  std::string name;
  NameNode* next = nullptr;  // next record in the same bucket
};

// The debugger's name hash: 16 bits, folded when the top four bits fill.
uint16_t HashName(const char* name);

class NameHash {
 public:
  explicit NameHash(uint32_t buckets) : buckets_(buckets ? buckets : 1, nullptr) {}

  // The record of that name (exact comparison), or null; null also for a
  // null name.
  NameNode* Lookup(const char* name);
  // Links a record whose name is set at the head of its bucket's chain.
  void Link(NameNode* node);
  // Unlinks the record of that name; the record itself stays where it is.
  void Remove(const char* name);
  uint32_t buckets() const { return static_cast<uint32_t>(buckets_.size()); }

 private:
  uint32_t Bucket(const char* name) const;
  std::vector<NameNode*> buckets_;
};

// Records of type T handed out by index from chunks of a fixed number of
// records; record n (from 1) lies in chunk (n - 1) / per_chunk. The pool
// only grows.
template <class T>
class RecPool {
 public:
  explicit RecPool(int per_chunk) : per_chunk_(per_chunk > 0 ? per_chunk : 1) {}

  // Record n, allocating every missing chunk on the way; null for n <= 0.
  T* Rec(long n) {
    if (n <= 0) return nullptr;
    size_t chunk = static_cast<size_t>(n - 1) / per_chunk_;
    while (chunks_.size() <= chunk) chunks_.push_back(std::make_unique<T[]>(per_chunk_));
    if (n > highest_) highest_ = n;
    return &chunks_[chunk][static_cast<size_t>(n - 1) % per_chunk_];
  }
  // The record after the highest one handed out so far.
  T* Next() { return Rec(highest_ + 1); }
  long highest() const { return highest_; }
  size_t chunks() const { return chunks_.size(); }

 private:
  size_t per_chunk_;
  long highest_ = 0;
  std::vector<std::unique_ptr<T[]>> chunks_;
};

// Looks the name up; when absent takes the next record of the pool, names
// it and links it. Sets *created accordingly when given.
template <class T>
T* InsertName(NameHash& table, const char* name, RecPool<T>& pool, bool* created = nullptr) {
  if (NameNode* found = table.Lookup(name)) {
    if (created) *created = false;
    return static_cast<T*>(found);
  }
  T* rec = pool.Next();
  rec->name = name;
  table.Link(rec);
  if (created) *created = true;
  return rec;
}

// Zero-filled memory for count elements of size bytes; null when either is
// negative or the memory is not there. Free it with FreeMem.
void* SafeCalloc(long count, long size);
void FreeMem(void* p);
// A large zero-filled array of count elements; the element size is kept
// (a flat address space needs no rounding). Free it with HugeFree.
void* HugeAlloc(long count, long* element_size);
void HugeFree(void* p);
