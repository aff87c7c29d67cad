// dscload: loads a memory description through the library with its default
// message routine (messages on standard error) and prints "result N"; -n
// adds the name of the description the library opened. Each
// -p NAME:AMODE:ATTR[:ADDR] places a section after the load and prints where
// it went; -d then dumps the model.
//
//   dscload [-d] [-n] [-s DIR] [-p NAME:AMODE:ATTR[:ADDR]]... FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "objlib/eel_load.h"
#include "objlib/eel_model.h"
#include "objlib/eel_place.h"
#include "objlib/eel_records.h"

namespace {

// A null number prints as 0, so the dump routines can pass on whatever the accessors return.
unsigned long long v(const I3E_NUM* n) { return n ? i3e_num_value(n) : 0; }

// Kinds 1 and 2 share a word, as do 3 and 4, so the dump does not tell them apart. A kind outside
// 0-6 prints "?".
const char* kind_word(int k) {
  static constexpr const char* kWords[] = {"none", "amode", "amode", "space", "space", "bus", "chips"};
  return k >= 0 && k <= 6 ? kWords[k] : "?";
}

// Follows the chips that lie beside each other and joins their names, as in "a|b". A null chip
// gives an empty string.
std::string group_name(const EE_CHIP* c) {
  std::string s;
  for (; c; c = eel_chip_beside(c)) {
    if (!s.empty()) s += "|";
    s += eel_chip_name(c);
  }
  return s;
}

// Prints one map as source range, kind of target and target address. The chips it finally reaches
// are added only when eel_map_to_chips finds some, because addr, len and sizes have no meaning
// otherwise.
void dump_map(const EE_MAP* m) {
  std::printf("  map 0x%llx +0x%llx -> %s 0x%llx", v(eel_map_src_addr(m)), v(eel_map_length(m)),
              kind_word(eel_map_kind(m)), v(eel_map_dst_addr(m)));
  uint32_t addr = 0, len = 0, sizes = 0;
  if (EE_CHIP* c = eel_map_to_chips(m, &addr, &len, &sizes))
    std::printf(" chips %s @0x%x +0x%x of 0x%x", group_name(c).c_str(), unsigned(addr), unsigned(len),
                unsigned(sizes));
  std::printf(" (%s)\n", eel_map_chip_name(m));
}

// Two ids 1 and 3 give "[1,3]"; a count of 0 gives "[]" without touching ids.
std::string amode_list(const uint16_t* ids, int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(ids[i]);
  return s + "]";
}

// Always prints the basic fields, then adds the others only when they differ from their neutral
// value: 0xffff for the kept and allowed masks, 0 or null for the rest. The added and kept masks
// appear together if either one is set. Absent names print as "-", which keeps the number of words
// on the line steady.
void dump_section(const EE_SECTION* s) {
  std::printf("section %s attr=0x%x flags=0x%x addr=0x%llx len=0x%llx prio=%d amodes=%s", s->sec_name ? s->sec_name : "-",
              unsigned(s->sec_attr), unsigned(s->sec_flags), v(&s->sec_addr), v(&s->sec_len), s->sec_prio,
              amode_list(s->sec_amodes, s->sec_namodes).c_str());
  if (s->sec_added || s->sec_kept != 0xffff) std::printf(" added=0x%x kept=0x%x", unsigned(s->sec_added), unsigned(s->sec_kept));
  if (s->sec_allowed != 0xffff) std::printf(" allowed=0x%x", unsigned(s->sec_allowed));
  if (s->sec_class) std::printf(" class=%u", unsigned(s->sec_class));
  if (s->sec_segm) std::printf(" cluster=%s", s->sec_segm->lay_name ? s->sec_segm->lay_name : "-");
  if (s->sec_amode) std::printf(" in=%s dst=0x%llx", s->sec_amode->am_name, v(&s->sec_x1.xl_dst));
  std::printf("\n");
}

// Walks the lists of the loaded model from address modes down to load modules. It reads the
// library's current model, so it has to run after a usable load and before eel_free_model.
void dump() {
  for (EE_AMODE* a = eel_first_amode(); a; a = eel_next_amode(a)) {
    std::printf("amode %s id=%d mau=%d\n", eel_amode_name(a), eel_amode_id(a), eel_amode_mau(a));
    for (EE_MAP* m = eel_amode_maps(a); m; m = eel_map_next(m)) dump_map(m);
  }
  for (EE_SPACE* s = eel_first_space(); s; s = eel_next_space(s)) {
    std::printf("space %s mau=%d\n", eel_space_name(s), eel_space_mau(s));
    for (EE_MAP* m = eel_space_maps(s); m; m = eel_map_next(m)) dump_map(m);
  }
  for (EE_BUS* b = eel_first_bus(); b; b = eel_next_bus(b)) {
    std::printf("bus %s mau=%d\n", eel_bus_name(b), eel_bus_mau(b));
    // A bus has two lists: here the maps that name their chips directly, then below the ones that
    // dump_map can follow to a target.
    for (EE_MAP* m = eel_bus_maps(b); m; m = eel_map_next(m))
      std::printf("  mem 0x%llx +0x%llx chips %s\n", v(eel_map_src_addr(m)), v(eel_map_length(m)),
                  group_name(eel_map_chips(m)).c_str());
    for (EE_MAP* m = eel_bus_map_list(b); m; m = eel_map_next(m)) dump_map(m);
  }
  for (EE_CHIP* c = eel_first_chip(); c; c = eel_next_chip(c)) {
    std::printf("chip %s attr=%d width=%d size=0x%x", eel_chip_name(c), eel_chip_attr(c), eel_chip_width(c),
                unsigned(eel_chip_length(c)));
    if (EE_CHIP* n = eel_chip_next(c)) std::printf(" next=%s", eel_chip_name(n));
    std::printf("\n");
  }
  for (EE_LAYOUT* l = eel_first_layout(); l; l = eel_next_layout(l)) {
    std::printf("layout %d %s attr=0x%x", eel_layout_kind(l), l->lay_name ? l->lay_name : "-",
                unsigned(eel_layout_attr(l)));
    if (l->lay_flags) std::printf(" flags=%d", l->lay_flags);
    const int16_t* ids;
    int n = eel_layout_amodes(l, &ids);
    // The ids arrive signed but are printed unsigned, so an id of -1 would show as 65535.
    if (n) std::printf(" amodes=%s", amode_list(reinterpret_cast<const uint16_t*>(ids), n).c_str());
    if (v(eel_layout_value(l))) std::printf(" value=0x%llx", v(eel_layout_value(l)));
    for (EE_MAP* m = eel_layout_memory(l); m; m = eel_map_next(m))
      std::printf(" mem=0x%llx+0x%llx", v(eel_map_src_addr(m)), v(eel_map_length(m)));
    std::printf("\n");
  }
  for (EE_SECTION* s = eel_first_section(); s; s = eel_next_section(s)) dump_section(s);
  for (EE_LOADMOD* lm = eel_model.lms; lm; lm = lm->lm_next) {
    std::printf("lm %s start=%s pids=", lm->lm_name ? lm->lm_name : "-", lm->lm_start ? lm->lm_start : "-");
    for (uint32_t i = 0; i < eel_lm_npids(lm); ++i) std::printf("%s%u", i ? "," : "", unsigned(eel_lm_pid(lm, i)));
    std::printf("\n");
  }
  if (eel_reg_file_name()) std::printf("regsfr %s\n", eel_reg_file_name());
}

// NAME:AMODE:ATTR[:ADDR]
void place(const std::string& spec) {
  std::vector<std::string> f;
  // Splits at each colon. For the last field colon is npos, and the resulting huge count makes
  // substr take the rest of the text. An empty field is kept, so "n:1:2:" has a fourth field and
  // asks for address 0.
  for (size_t start = 0;;) {
    size_t colon = spec.find(':', start);
    f.push_back(spec.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (f.size() < 3) {
    std::printf("place %s: want NAME:AMODE:ATTR[:ADDR]\n", spec.c_str());
    return;
  }
  I3E_NUM addr;
  bool have_addr = f.size() > 3;
  // Base 0 accepts decimal, 0x and octal numbers, here and for the two fields below. Without a
  // fourth field a null pointer is passed, which differs from asking for address 0.
  if (have_addr) i3e_u64_to_num(std::strtoull(f[3].c_str(), nullptr, 0), &addr);
  EE_SECTION* s = eel_place_section(f[0].c_str(), int(std::strtol(f[1].c_str(), nullptr, 0)),
                                    int(std::strtol(f[2].c_str(), nullptr, 0)), have_addr ? &addr : nullptr);
  std::printf("place %s -> ", spec.c_str());
  if (!s) {
    std::printf("none\n");
    return;
  }
  dump_section(s);
  // One placement can bring a second section with it, which is printed indented below the first.
  if (EE_SECTION* c = eel_sec_companion(s)) {
    std::printf("  companion ");
    dump_section(c);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool want_dump = false, want_name = false;
  const char* dir = nullptr;
  std::vector<std::string> places;
  const char* file = nullptr;
  // An option that takes a value needs a following word. A word that matches no option is the
  // FILE, and a later one replaces an earlier one.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-d") == 0)
      want_dump = true;
    else if (std::strcmp(argv[i], "-n") == 0)
      want_name = true;
    else if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc)
      dir = argv[++i];
    else if (std::strcmp(argv[i], "-p") == 0 && i + 1 < argc)
      places.push_back(argv[++i]);
    else
      file = argv[i];
  }
  if (!file) {
    std::fprintf(stderr, "usage: dscload [-d] [-n] [-s DIR] [-p NAME:AMODE:ATTR[:ADDR]]... FILE\n");
    return 2;
  }
  int r = eel_load_description(file, nullptr, dir);
  std::printf("result %d\n", r);
  // Result 2 is reported with the file name the library holds, so -n adds nothing in that case.
  if (r == 2) std::printf("missing %s\n", eel_dsc_file_name());
  if (want_name && r != 2) std::printf("file %s\n", eel_dsc_file_name() ? eel_dsc_file_name() : "(none)");
  if (r <= 1) {
    // Placements come first so that the dump shows the sections they added. Both are left out for
    // results above 1.
    for (const std::string& p : places) place(p);
    if (want_dump) dump();
  }
  // The model is released whatever the result was. The exit status is 0 even for a failed load, so
  // a caller has to read the "result" line.
  eel_free_model();
  return 0;
}
