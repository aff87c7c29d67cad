// Fuzzes the simulator's memory map built from a description: any bytes
// as a description file, then the map built from what loaded and
// accesses at the ends of every bus mapping. Nothing may crash,
// hang or touch memory outside the pages, however the description maps.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "objlib/eel_load.h"
#include "objlib/eel_model.h"
#include "sim/ee_map.h"

namespace {

void Quiet(int, const char*, const char*) {}
void Print(const char*, ...) {}

std::string Path() {
  static std::string p = [] {
    char name[] = "/tmp/sim-map-fuzz-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(Path().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  if (eel_load_description(Path().c_str(), Quiet, nullptr) <= 1) {
    sim_state* s = sim_create(nullptr, nullptr, nullptr);
    if (s) {
      build_memory_map(s, Print);
      for (const sim_bus_mapping& m : s->mappings) {
        for (uint32_t a : {m.first, m.last, m.last + 1}) {
          uint8_t b = 0x5A;
          sim_write_bytes(s, a & SIM_ADDR_MASK, &b, 1);
          sim_read_bytes(s, a & SIM_ADDR_MASK, &b, 1);
        }
      }
      sim_destroy(s);
    }
  }
  eel_free_model();
  return 0;
}
