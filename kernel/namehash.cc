#include "kernel/namehash.h"

#include <cstdlib>

uint16_t HashName(const char* name) {
  uint16_t h = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    if (h >= 0x1000) h = static_cast<uint16_t>((h & 0xFF) ^ ((h >> 8) & 0xFF));
    // Characters above 127 add as unsigned, which keeps every bucket valid.
    h = static_cast<uint16_t>(3 * h + *p);
  }
  return h;
}

uint32_t NameHash::Bucket(const char* name) const { return HashName(name) % buckets_.size(); }

NameNode* NameHash::Lookup(const char* name) {
  if (!name) return nullptr;
  for (NameNode* n = buckets_[Bucket(name)]; n; n = n->next)
    if (n->name == name) return n;
  return nullptr;
}

void NameHash::Link(NameNode* node) {
  uint32_t b = Bucket(node->name.c_str());
  node->next = buckets_[b];
  buckets_[b] = node;
}

void NameHash::Remove(const char* name) {
  if (!name) return;
  for (NameNode** link = &buckets_[Bucket(name)]; *link; link = &(*link)->next) {
    if ((*link)->name == name) {
      *link = (*link)->next;
      return;
    }
  }
}

void* SafeCalloc(long count, long size) {
  if (count < 0 || size < 0) return nullptr;
  return std::calloc(static_cast<size_t>(count ? count : 1), static_cast<size_t>(size ? size : 1));
}

void FreeMem(void* p) { std::free(p); }

void* HugeAlloc(long count, long* element_size) {
  if (!element_size) return nullptr;
  return SafeCalloc(count, *element_size);
}

void HugeFree(void* p) { std::free(p); }
