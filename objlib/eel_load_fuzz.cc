// Fuzz target of the description loader: any bytes as a description file,
// then the queries and placements its users make on what was loaded.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "objlib/eel_load.h"
#include "objlib/eel_model.h"
#include "objlib/eel_place.h"

namespace {

// Drops the messages, which malformed input would otherwise print in great numbers.
void quiet(int, const char*, const char*) {}

// The static local makes the temporary file once per process; each input then overwrites it. Only
// the name is needed, so the descriptor is closed at once.
std::string path() {
  static std::string p = [] {
    char name[] = "/tmp/eel-fuzz-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return p;
}

// The results are discarded, since the walk itself is the test. An entry that does not reach its
// chips gives a null c, which the width and size queries accept, and leaves a, n and z unset.
void follow(EE_MAP* list) {
  for (EE_MAP* m = list; m; m = eel_map_next(m)) {
    uint32_t a, n, z;
    EE_CHIP* c = eel_map_to_chips(m, &a, &n, &z);
    eel_chip_width(c);
    eel_chip_size(c);
    eel_map_chip_name(m);
  }
}

void walk() {
  for (EE_SPACE* s = eel_first_space(); s; s = eel_next_space(s)) follow(eel_space_maps(s));
  for (EE_AMODE* a = eel_first_amode(); a; a = eel_next_amode(a)) follow(eel_amode_maps(a));
  for (EE_BUS* b = eel_first_bus(); b; b = eel_next_bus(b)) follow(eel_bus_map_list(b));
  for (EE_LAYOUT* l = eel_first_layout(); l; l = eel_next_layout(l)) follow(eel_layout_memory(l));
  for (EE_AMODE* a = eel_first_amode(); a; a = eel_next_amode(a))
    for (int attrs : {0x01, 0x02, 0x12, 0x41, 0x1081}) {
      // The result is not tested for null, because the section queries below accept it.
      EE_SECTION* s = eel_place_section("s", eel_amode_id(a), attrs, nullptr);
      I3E_NUM len;
      i3e_ulong_to_num(0x10, &len);
      eel_sec_xlate_dst(s, 0, &len);
      eel_sec_xlate_back(s, 0, &len);
      eel_sec_src_addr(s);
      eel_sec_amode_size(s);
    }
  for (EE_LOADMOD* lm = eel_first_lm(); lm; lm = eel_next_lm(lm)) eel_lm_start(lm);
  eel_find_lm("m.out");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path().c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  // Results 0 and 1 leave a model worth walking. After 2 or 3 the walk is skipped, but the model
  // is still freed so that the next input starts empty.
  if (eel_load_description(path().c_str(), quiet, nullptr) <= 1) walk();
  eel_free_model();
  return 0;
}
