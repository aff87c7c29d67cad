// The paged memory: mappings with equal and unequal page offsets, page
// crossings, I/O handlers beside plain bytes, marks and the map dump.
#include "sim/sim_mem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Memory {
  sim_state* s = sim_create(nullptr, nullptr, nullptr);
  ~Memory() { sim_destroy(s); }
  std::vector<uint8_t> read(uint32_t addr, uint32_t n) {
    std::vector<uint8_t> v(n);
    sim_read_bytes(s, addr, v.data(), n);
    return v;
  }
  void write(uint32_t addr, std::vector<uint8_t> v) {
    sim_write_bytes(s, addr, v.data(), uint32_t(v.size()));
  }
  uint8_t attr(uint32_t addr) { return *sim_translate(s, addr).attr; }
};

uint8_t g_io_value = 0x42;
uint32_t g_io_written = 0;
uint8_t io_read(sim_state*, uint32_t addr) { return uint8_t(g_io_value + (addr & 1)); }
void io_write(sim_state*, uint32_t addr, uint8_t v) { g_io_written = addr << 8 | v; }

TEST(SimMem, UnmappedReadsOnesAndDropsWrites) {
  Memory m;
  ASSERT_NE(m.s, nullptr);
  m.write(0x123456, {1, 2, 3});
  EXPECT_EQ(m.read(0x123456, 3), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(sim_translate(m.s, 0x123456).data, nullptr);
  EXPECT_EQ(m.attr(0x123456) & 0x90, 0x90);
}

TEST(SimMem, ReadsAcrossPagesAndMappings) {
  Memory m;
  // Two bus pages on host memory that is not contiguous, one of them at a
  // different page offset, so that every byte of it is re-translated.
  ASSERT_EQ(sim_add_host_memory(m.s, 0x0000, 0x0FFF, 0), 0);
  ASSERT_EQ(sim_map_bus(m.s, 0x010000, 0x0107FF, 0x000000), 0);
  ASSERT_EQ(sim_map_bus(m.s, 0x010800, 0x010FFF, 0x000900), 0);
  m.write(0x0107FE, {0xA1, 0xA2, 0xB1, 0xB2});
  EXPECT_EQ(m.read(0x0107FE, 4), (std::vector<uint8_t>{0xA1, 0xA2, 0xB1, 0xB2}));
  EXPECT_EQ(m.attr(0x010000), 0);  // shares the host page
  EXPECT_EQ(m.attr(0x010800) & SIM_RETRANS, SIM_RETRANS);
  // The same host bytes through a second mapping at equal offsets.
  ASSERT_EQ(sim_map_bus(m.s, 0x020000, 0x020FFF, 0x000000), 0);
  EXPECT_EQ(m.read(0x0207FE, 2), (std::vector<uint8_t>{0xA1, 0xA2}));
  EXPECT_EQ(m.read(0x020900, 2), (std::vector<uint8_t>{0xB1, 0xB2}));
  // A newer mapping over part of a shared page: the bytes behind it come
  // from the older mapping again.
  m.write(0x010012, {0x66});
  ASSERT_EQ(sim_map_bus(m.s, 0x020010, 0x020011, 0x000900), 0);
  EXPECT_EQ(m.read(0x02000F, 4), (std::vector<uint8_t>{0xFF, 0xB1, 0xB2, 0x66}));
  // A mapping onto host bytes that were never added reads 0xFF.
  ASSERT_EQ(sim_map_bus(m.s, 0x030000, 0x0300FF, 0x5000), 0);
  EXPECT_EQ(m.read(0x030000, 1)[0], 0xFF);
}

TEST(SimMem, PartialPageMappingLeavesTheRestUnmapped) {
  Memory m;
  ASSERT_EQ(sim_add_host_memory(m.s, 0x0000, 0x07FF, 0), 0);
  ASSERT_EQ(sim_map_bus(m.s, 0x000100, 0x0001FF, 0x000100), 0);
  EXPECT_EQ(m.attr(0x0000FF) & SIM_NOBUS, SIM_NOBUS);
  EXPECT_EQ(m.attr(0x000100), SIM_RETRANS);  // the range starts inside the page
  EXPECT_EQ(m.attr(0x000101), 0);
  EXPECT_EQ(m.attr(0x000200) & (SIM_NOBUS | SIM_RETRANS), SIM_NOBUS | SIM_RETRANS);
  m.write(0x0000FF, {1, 2, 3});
  EXPECT_EQ(m.read(0x0000FF, 3), (std::vector<uint8_t>{0xFF, 2, 3}));
}

TEST(SimMem, LaterMappingInAPageKeepsTheEarlierOnes) {
  Memory m;
  ASSERT_EQ(sim_add_host_memory(m.s, 0x0000, 0x0FFF, 0), 0);
  // A range at another page offset (served by translation), then one at
  // the same offset in the same bus page (sharing the host page).
  ASSERT_EQ(sim_map_bus(m.s, 0x010000, 0x0100FF, 0x000900), 0);
  ASSERT_EQ(sim_map_bus(m.s, 0x010200, 0x0102FF, 0x000200), 0);
  m.write(0x0100FF, {0x5A});
  m.write(0x010210, {0xA5});
  EXPECT_EQ(m.read(0x0100FF, 1)[0], 0x5A);
  EXPECT_EQ(m.read(0x010210, 1)[0], 0xA5);
  EXPECT_EQ(m.attr(0x0100FF) & SIM_NOBUS, 0);
  EXPECT_EQ(m.attr(0x010100) & SIM_NOBUS, SIM_NOBUS);  // between the two ranges
}

TEST(SimMem, IoHandlerBesidePlainBytes) {
  Memory m;
  ASSERT_EQ(sim_add_host_memory(m.s, 0x0000, 0x07FF, 0), 0);
  ASSERT_EQ(sim_map_bus(m.s, 0x400000, 0x4007FF, 0x000000), 0);
  m.write(0x400010, {0x10, 0x11, 0x12});
  ASSERT_EQ(sim_add_io_handler(m.s, 0x400011, io_read, io_write), 0);
  EXPECT_EQ(sim_translate(m.s, 0x400011).data, nullptr);
  EXPECT_EQ(m.read(0x400010, 3), (std::vector<uint8_t>{0x10, 0x43, 0x12}));
  m.write(0x400011, {0x99, 0x55});
  EXPECT_EQ(g_io_written, 0x40001199u);
  EXPECT_EQ(m.read(0x400012, 1)[0], 0x55);  // plain again, through a fresh lookup
  // A second registration replaces the first.
  ASSERT_EQ(sim_add_io_handler(m.s, 0x400011, nullptr, nullptr), 0);
  EXPECT_EQ(m.read(0x400011, 1)[0], 0xFF);
  EXPECT_EQ(m.s->io[0x11].size(), 1u);
  // On an unmapped page the handler works alone.
  ASSERT_EQ(sim_add_io_handler(m.s, 0x7FFF00, io_read, io_write), 0);
  EXPECT_EQ(m.read(0x7FFF00, 2), (std::vector<uint8_t>{0x42, 0xFF}));
}

TEST(SimMem, MarksChangeOnlyTheLowNibble) {
  Memory m;
  ASSERT_EQ(sim_add_host_memory(m.s, 0x0000, 0x0FFF, 0), 0);
  ASSERT_EQ(sim_map_bus(m.s, 0xFF0000, 0xFF0FFF, 0x000000), 0);
  sim_set_marks(m.s, 0xFF07FE, 0xFF0801, 0xFF, SIM_MARK_READ | 0x30);
  EXPECT_EQ(sim_test_marks(m.s, 0xFF07FD), 0u);
  for (uint32_t a = 0xFF07FE; a <= 0xFF0801; ++a) EXPECT_EQ(sim_test_marks(m.s, a), 2u) << a;
  EXPECT_EQ(m.attr(0xFF0800), SIM_MARK_READ);
  sim_set_marks(m.s, 0xFF0800, 0xFF0800, uint8_t(~SIM_MARK_READ), SIM_MARK_CODE);
  EXPECT_EQ(sim_test_marks(m.s, 0xFF0800), 1u);
  // No memory: nothing is marked, and a shared page stays shared.
  sim_set_marks(m.s, 0x500000, 0x500010, 0xFF, SIM_MARK_CODE);
  EXPECT_EQ(sim_test_marks(m.s, 0x500000), 0u);
  EXPECT_EQ(m.s->attr_pages.size(), 4u);  // two host pages, two bus pages
}

TEST(SimMem, DumpMap) {
  Memory m;
  ASSERT_EQ(sim_add_host_memory(m.s, 0x0000, 0x00FF, 0), 0);
  ASSERT_EQ(sim_add_host_memory(m.s, 0x0800, 0x0800, 0), 0);
  ASSERT_EQ(sim_map_bus(m.s, 0x000000, 0x0000FF, 0x000000), 0);
  ASSERT_EQ(sim_map_bus(m.s, 0x010010, 0x010010, 0x000800), 0);
  ASSERT_EQ(sim_add_io_handler(m.s, 0x000080, io_read, io_write), 0);
  std::string text;
  sim_dump_map(m.s, [&](const char* line) { text += line; });
  EXPECT_EQ(text,
            "    host memory at (offset):\n"
            "        000000..0000ff\n"
            "        000800\n"
            "    Logical bus <== host memory mappings:\n"
            "        000000..0000ff <== 000000\n"
            "        010010..010010 <== 000800\n"
            "    pagesize: 2048 bytes\n"
            "    Fault handler for unaligned page access installed at logical addresses:\n"
            "        000081\n"
            "        000100\n"
            "        010010..010011\n");
}

}  // namespace
