/*
 * Checks the description model from the outside: each test loads a description, then reads it back
 * through the public queries. One test takes the shipped description from the source tree, the
 * others pass a short text to the fixture's load, which goes through a temporary file because the
 * loader takes a path. The model is one global state, so the fixture empties it after each test
 * and load empties it beforehand. Messages go to a callback that drops them, which leaves the
 * return code as the sign of a failed load.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "objlib/eel_load.h"
#include "objlib/eel_model.h"
#include "platform/files.h"

namespace {

void quiet(int, const char*, const char*) {}

struct EelModel : ::testing::Test {
  void TearDown() override { eel_free_model(); }

  // Returns the loader's code, 0 on success. The file is closed before loading so that the
  // buffered text has reached it, and removed whatever the result.
  int load(const std::string& text) {
    eel_free_model();
    std::string path = platform::make_temp_file("eel-model-");
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    int r = eel_load_description(path.c_str(), quiet, nullptr);
    std::remove(path.c_str());
    return r;
  }
};

// A missing number becomes all ones, so it cannot pass for an expected 0.
uint64_t val(const I3E_NUM* n) { return n ? i3e_num_value(n) : ~0ull; }

// What the simulator's memory map reads of the shipped description.
TEST_F(EelModel, TheShippedDescriptionAsTheSimulatorReadsIt) {
  ASSERT_EQ(eel_load_description(TARN_SOURCE_DIR "/etc/251.dsc", quiet, nullptr), 0);
  EE_SPACE* s = eel_first_space();
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(eel_space_name(s), "I251");
  struct Row {
    uint64_t src;
    const char* chip;
    uint32_t len;
    int attr;
  } want[] = {{0, "ram", 0x10000, 1}, {0x10000, "xram", 0x10000, 1}, {0xFF0000, "rom", 0x10000, 2}};
  EE_MAP* m = eel_space_maps(s);
  for (const Row& r : want) {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(eel_map_mau(m), 8);
    EXPECT_EQ(val(eel_map_src_addr(m)), r.src);
    uint32_t addr, len, sizes;
    EE_CHIP* c = eel_map_to_chips(m, &addr, &len, &sizes);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(eel_chip_name(c), r.chip);
    EXPECT_EQ(addr, 0u);
    EXPECT_EQ(len, r.len);
    EXPECT_EQ(sizes, r.len);
    EXPECT_EQ(eel_chip_width(c), 8);
    EXPECT_EQ(eel_chip_attr(c), r.attr);
    m = eel_map_next(m);
  }
  EXPECT_EQ(m, nullptr);
  s = eel_next_space(s);
  EXPECT_STREQ(eel_space_name(s), "SFR");
  EXPECT_EQ(eel_chip_attr(eel_map_chips(eel_space_maps(s))), 4);  // served by the core
  EXPECT_EQ(eel_next_space(s), nullptr);
  EXPECT_STREQ(eel_reg_file_name(), "251.reg");
  EXPECT_STREQ(eel_lm_start(nullptr), "__start");
  EXPECT_EQ(eel_first_lm(), nullptr);  // no named load module
}

TEST_F(EelModel, SixteenBitChipsBehindAByteSpace) {
  // The space counts bytes and the chip 16-bit units: 0x200 units of 8 bits are 0x100 units of 16
  // bits, the whole chip.
  ASSERT_EQ(load("cpu { space S { map src=0 size=0x200 bus=B; } bus B { mem addr=0 chips=w; }"
                 " chips w mau=16 size=0x100; }"),
            0);
  EE_MAP* m = eel_space_maps(eel_first_space());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(val(eel_map_length(m)), 0x200u);
  uint32_t addr, len, sizes;
  EXPECT_NE(eel_map_to_chips(m, &addr, &len, &sizes), nullptr);
  EXPECT_EQ(len, 0x100u);  // chip units
  EXPECT_EQ(sizes, 0x100u);
}

TEST_F(EelModel, ChipGroupsBesideAndInSeries) {
  // The bar sets chips side by side and the comma starts the next group in series: a, b and c give
  // 3 * 8 = 24 bits, and 0x10 for that group plus 0x10 for d gives 0x20.
  load("cpu { bus B { mem addr=0 chips=a|b|c, d; } chips a, b, c, d size=0x10; }");
  EE_CHIP* a = eel_find_chip("a");
  EXPECT_EQ(eel_chip_width(a), 24);
  EXPECT_EQ(eel_chip_width1(a), 8);
  EXPECT_STREQ(eel_chip_name(eel_chip_next(a)), "d");
  EXPECT_EQ(eel_chip_size(a), 0x20u);
}

TEST_F(EelModel, QueriesOfTheModel) {
  ASSERT_EQ(load("cpu { amode A, B { attribute Y7; mau 16; } space S { map src=0x40 size=0x10 bus=X; }"
                 " bus X { mem addr=0 chips=c; } chips c size=0x100; }"
                 "software { load_mod main start=go process=1,2; load_mod \"main.x\" process=5; }"),
            0);
  // Two calls of a number query share one cell.
  EE_MAP* m = eel_space_maps(eel_first_space());
  // Holds 0x40 only until the length query below overwrites the cell with 0x10.
  I3E_NUM* first = eel_map_src_addr(m);
  I3E_NUM* len = eel_map_length(m);
  EXPECT_EQ(first, len);
  EXPECT_EQ(val(first), 0x10u);
  EXPECT_EQ(eel_amode_map3(nullptr), 0);
  EXPECT_EQ(eel_amode_mau(eel_find_amode(7)), 16);
  EXPECT_STREQ(eel_amode_name(eel_next_amode(eel_first_amode())), "B");
  // Load modules: the whole name first, else the name up to its '.'.
  EXPECT_STREQ(eel_lm_name(eel_find_lm("main.x")), "main.x");
  EXPECT_STREQ(eel_lm_name(eel_find_lm("main.out")), "main");
  // The part before the '.' must match a whole name; "mai" as a mere beginning of "main" is not
  // enough.
  EXPECT_EQ(eel_find_lm("mai.out"), nullptr);
  EXPECT_EQ(eel_lm_total_pids(), 3u);
  uint32_t pids[2];
  EXPECT_EQ(eel_lm_pids(eel_find_lm("main"), pids), 2u);
  EXPECT_EQ(pids[1], 2u);
  // A load module made for an object file: named, zero ids, the default
  // start label.
  std::string longname(100, 'n');
  // The 100 characters come back as 79 because the name query cuts them to its buffer.
  EE_LOADMOD* lm = eel_make_lm(longname.c_str(), 3);
  ASSERT_NE(lm, nullptr);
  EXPECT_EQ(std::strlen(eel_lm_name(lm)), 79u);
  EXPECT_EQ(eel_lm_npids(lm), 3u);
  EXPECT_EQ(eel_lm_pid(lm, 2), 0u);
  EXPECT_EQ(eel_lm_flags(lm), 1);
  EXPECT_STREQ(eel_lm_start(lm), "__start");
}

}  // namespace
