#include "kernel/namehash.h"

#include <gtest/gtest.h>

namespace {

struct Rec : NameNode {
  int payload = 0;
};

TEST(NameHash, HashFoldsWhenTheTopBitsFill) {
  EXPECT_EQ(HashName(""), 0);
  EXPECT_EQ(HashName("a"), 97);
  EXPECT_EQ(HashName("ab"), 3 * 97 + 98);
  // "abc": h = 389 then 3 * 389 + 99 = 1266; "abcd": 3 * 1266 + 100 = 3898
  // (0xF3A, below 0x1000); "abcde" folds 3898 first: (0x3A ^ 0x0F) = 53.
  EXPECT_EQ(HashName("abcd"), 3898);
  EXPECT_EQ(HashName("abcde"), 3 * 3898 + 101);
  EXPECT_EQ(HashName("abcdef"), 3 * ((((3 * 3898 + 101) & 0xFF) ^ ((3 * 3898 + 101) >> 8))) + 102);
  // Characters above 127 still give a valid bucket.
  NameHash t(31);
  EXPECT_EQ(t.Lookup("\xff\xfe\xfd\xfc\xfb"), nullptr);
}

TEST(NameHash, InsertLookupRemove) {
  NameHash t(131);
  RecPool<Rec> pool(32);
  EXPECT_EQ(t.Lookup(nullptr), nullptr);
  bool created = false;
  Rec* a = InsertName(t, "alpha", pool, &created);
  EXPECT_TRUE(created);
  a->payload = 1;
  EXPECT_EQ(InsertName(t, "alpha", pool, &created), a);  // takes nothing from the pool
  EXPECT_FALSE(created);
  EXPECT_EQ(pool.highest(), 1);
  Rec* b = InsertName(t, "Alpha", pool);  // names are case-sensitive
  EXPECT_NE(a, b);
  EXPECT_EQ(t.Lookup("alpha"), a);
  t.Remove("alpha");
  EXPECT_EQ(t.Lookup("alpha"), nullptr);
  EXPECT_EQ(t.Lookup("Alpha"), b);
  EXPECT_EQ(a->payload, 1);  // the record stays in its pool
}

TEST(RecPool, RecordsByIndex) {
  RecPool<Rec> pool(32);
  EXPECT_EQ(pool.Rec(0), nullptr);
  EXPECT_EQ(pool.Rec(-1), nullptr);
  Rec* r70 = pool.Rec(70);
  ASSERT_NE(r70, nullptr);
  EXPECT_EQ(pool.chunks(), 3u);
  EXPECT_EQ(pool.highest(), 70);
  EXPECT_EQ(r70 - pool.Rec(65), 5);  // record 6 of the third chunk
  pool.Rec(3);
  EXPECT_EQ(pool.chunks(), 3u);
  EXPECT_EQ(pool.highest(), 70);
  Rec* next = pool.Next();
  EXPECT_EQ(pool.highest(), 71);
  EXPECT_EQ(next, pool.Rec(71));
}

TEST(Memory, GuardedAllocation) {
  EXPECT_EQ(SafeCalloc(-1, 4), nullptr);
  EXPECT_EQ(SafeCalloc(4, -1), nullptr);
  // The flat address space has no 64 KB limit.
  void* p = SafeCalloc(4096, 16);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(p)[65535], 0);
  FreeMem(p);
  long size = 12;
  void* h = HugeAlloc(16384, &size);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(size, 12);
  HugeFree(h);
}

}  // namespace
