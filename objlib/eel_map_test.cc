/*
 * Tests list merging and the translation records on small hand-made map entries. Entries come from
 * the model's own allocator, and the fixture frees the model after each test, so the helpers leave
 * nothing to release. Expected values are worked out by hand for ranges with equal and with
 * different MAUs.
 */
#include <gtest/gtest.h>

#include "objlib/eel_map.h"
#include "objlib/eel_records.h"

namespace {

uint64_t val(const I3E_NUM& n) { return i3e_num_value(&n); }

EE_MAP* entry(uint64_t src, uint64_t len, uint64_t dst, const char* name) {
  EE_MAP* m = eel_new_map();
  i3e_u64_to_num(src, &m->map_saddr);
  i3e_u64_to_num(len, &m->map_len);
  i3e_u64_to_num(dst, &m->map_daddr);
  m->map_name = const_cast<char*>(name);
  // Any kind but chips will do; a chips entry would make the translation ignore map_daddr.
  m->map_dknd = EE_MAP_SPACE;
  return m;
}

EE_XLATE record(uint64_t src, uint64_t len, uint64_t dst, unsigned smau, unsigned dmau) {
  EE_MAP* m = entry(src, len, dst, nullptr);
  m->map_smau = uint16_t(smau);
  m->map_dmau = uint16_t(dmau);
  EE_XLATE x;
  eel_xlate_from_map(&x, m);
  return x;
}

struct EelMap : ::testing::Test {
  void TearDown() override { eel_free_model(); }
};

TEST_F(EelMap, MergeKeepsSourceOrderAndTheFirstListFirst) {
  EE_MAP* a = entry(0, 1, 0, "a0");
  a->map_next = entry(0x100, 1, 0, "a100");
  EE_MAP* b = entry(0x80, 1, 0, "b80");
  b->map_next = entry(0x100, 1, 0, "b100");
  std::string order;
  // Copies are merged because merging relinks its arguments. The two entries at 0x100 show which
  // list wins a tie.
  for (EE_MAP* m = eel_merge_maps(eel_copy_maps(a), eel_copy_maps(b)); m; m = m->map_next)
    order += std::string(m->map_name) + " ";
  EXPECT_EQ(order, "a0 b80 a100 b100 ");
}

TEST_F(EelMap, JoinGivesThePartThatReachesThrough) {
  // A [0,0x100) onto B at 0x1000; B [0x1080,0x1200) onto C at 0x40.
  EE_XLATE first = record(0, 0x100, 0x1000, 8, 8);
  // In B the ranges share 0x1080 to 0x1100, which begins 0x80 units into A and at the very start
  // of the second range.
  EE_XLATE second = record(0x1080, 0x180, 0x40, 8, 8);
  EE_XLATE out;
  ASSERT_EQ(eel_xlate_join(&out, &first, &second), 1);
  EXPECT_EQ(val(out.xl_src), 0x80u);
  EXPECT_EQ(val(out.xl_len), 0x80u);
  EXPECT_EQ(val(out.xl_dst), 0x40u);
  // Ranges that only touch do not join.
  EE_XLATE touching = record(0x1100, 0x10, 0, 8, 8);
  // The first range ends at 0x1100 exclusive, just where this one starts, so the overlap is empty.
  EXPECT_EQ(eel_xlate_join(&out, &first, &touching), 0);
}

TEST_F(EelMap, SixteenBitUnitsOntoBytesDoubleOffsetsAndTheReverseHalvesThem) {
  EE_XLATE x = record(0x100, 0x10, 0x2000, 16, 8);
  I3E_NUM a;
  i3e_u64_to_num(0x105, &a);
  // Offset 5 in 16-bit units is 0xA bytes, added to 0x2000, with no bits left over.
  EXPECT_EQ(eel_xlate_forward(&x, 0, &a), 0);
  EXPECT_EQ(val(a), 0x200Au);
  I3E_NUM off;
  i3e_u64_to_num(0x7, &off);
  eel_xlate_scale(&x, 0, &off);
  EXPECT_EQ(val(off), 0xEu);

  EE_XLATE* r = eel_xlate_reverse(&x);
  EXPECT_EQ(val(r->xl_src), 0x2000u);
  // The 0x10 source units of 16 bits cover 0x20 bytes.
  EXPECT_EQ(val(r->xl_len), 0x20u);
  EXPECT_EQ(val(r->xl_dst), 0x100u);
  i3e_u64_to_num(0x200B, &a);  // an odd byte lies inside a 16-bit unit
  EXPECT_EQ(eel_xlate_forward(r, 0, &a), 8);
  EXPECT_EQ(val(a), 0x105u);
  // Sub-unit bits carried in add up to whole units.
  i3e_u64_to_num(0x3, &off);
  // Three bytes are one unit and 8 bits; the 8 bits carried in complete a second unit, leaving 0.
  EXPECT_EQ(eel_xlate_scale(r, 8, &off), 0);
  EXPECT_EQ(val(off), 0x2u);
}

}  // namespace
