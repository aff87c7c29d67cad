// The memory map built from a description: which spaces are mapped, how
// chip groups get host memory and how bus ranges land on it.
#include "sim/ee_map.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "objlib/eel_load.h"
#include "objlib/eel_model.h"

namespace {

std::string printed;

void Print(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  printed += text;
}

const sim_bus_mapping* MappingAt(const sim_state* s, uint32_t first) {
  for (const sim_bus_mapping& m : s->mappings)
    if (m.first == first) return &m;
  return nullptr;
}

TEST(MemoryMap, SpacesChipsAndHostMemory) {
  const char* dsc = TARN_SOURCE_DIR "/tests/sim_env/map.dsc";
  ASSERT_EQ(eel_load_description(dsc, nullptr, nullptr), 0);
  sim_state* s = sim_create(nullptr, nullptr, nullptr);
  ASSERT_TRUE(s);
  printed.clear();
  ASSERT_EQ(build_memory_map(s, Print), 0);
  EXPECT_EQ(printed, std::string(eel_dsc_file_name()) + ": space Other ignored (warning)\n");
  EXPECT_EQ(build_memory_map(s, Print), 0);  // built once
  EXPECT_EQ(s->mappings.size(), 4u);

  // Two entries into chip group r share its one host stretch.
  const sim_bus_mapping* low = MappingAt(s, 0);
  const sim_bus_mapping* high = MappingAt(s, 0x100);
  ASSERT_TRUE(low && high);
  EXPECT_EQ(low->last, 0xFFu);
  EXPECT_EQ(high->host, low->host + 0x100);

  // 0x100 units of a 16-bit chip are 0x200 bytes.
  const sim_bus_mapping* wide = MappingAt(s, 0x1000);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->last, 0x11FFu);

  // A group mapped whole starts at the bus address's page offset.
  const sim_bus_mapping* aligned = MappingAt(s, 0x3234);
  ASSERT_TRUE(aligned);
  EXPECT_EQ(aligned->host & 0x7FF, 0x234u);

  // No memory behind chips without it (and none for the SFR space).
  EXPECT_EQ(MappingAt(s, 0x2000), nullptr);
  uint8_t b = 0;
  sim_write_bytes(s, 0x2000, &b, 1);
  sim_read_bytes(s, 0x2000, &b, 1);
  EXPECT_EQ(b, 0xFF);
  b = 0x42;
  sim_write_bytes(s, 0x3300, &b, 1);
  b = 0;
  sim_read_bytes(s, 0x3300, &b, 1);
  EXPECT_EQ(b, 0x42);
  sim_destroy(s);
  eel_free_model();
}

TEST(MemoryMap, HostSpaceRunsOut) {
  sim_state* s = sim_create(nullptr, nullptr, nullptr);
  ASSERT_TRUE(s);
  ASSERT_EQ(build_memory_map(s, Print), 0);  // no description: nothing mapped
  uint32_t base = 0;
  int a = 1, b = 2;
  ASSERT_EQ(vq_chip_host(s, &base, reinterpret_cast<EE_CHIP*>(&a), 0xF00000, 0x10), 0);
  EXPECT_EQ(base, 0x10u);
  EXPECT_EQ(vq_chip_host(s, &base, reinterpret_cast<EE_CHIP*>(&b), 0x200000, 0), -1);
  uint32_t again = 0;
  EXPECT_EQ(vq_chip_host(s, &again, reinterpret_cast<EE_CHIP*>(&a), 0xF00000, 0x10), 0);
  EXPECT_EQ(again, 0x10u);
  sim_destroy(s);
}

}  // namespace
