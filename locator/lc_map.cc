// The map file.
//
// Lines gather in one list and are written sorted (by value and fraction,
// or by name) when a block is done; equal keys keep the order they came
// in. The symbol list is written in two columns: by name on the left, by
// address on the right.
#include "locator/lc_map.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_gram.h"
#include "locator/lc_hash2.h"
#include "locator/lc_job.h"
#include "locator/lc_locat.h"
#include "locator/lc_mufom.h"
#include "locator/lc_sect.h"
#include "locator/lc_util.h"
#include "objlib/eel_model.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_num.h"

namespace {

// Writes the map in parts, each when its data is ready. lc_map_begin prints processes and clusters
// after placement, lc_map_load_module prints one module, lc_map_symbol collects what
// lc_map_symbols_head prints, and the two note functions collect for lc_map_sections. Lines pass
// through add into one shared list, which flush or flush_columns writes and empties, so a block
// must be flushed before the next one starts to collect. The functions that write to the map do
// nothing while lc.map_stream is null.
constexpr uint8_t kMapped = 0x01;  // cluster data marks: written once
constexpr size_t kNameField = 80;  // symbol names stand right-aligned in 80 columns
// Stands in name_width until the first symbol comes. As it is larger than kNameField, the column
// code then uses the full field.
constexpr size_t kNotSet = 10000;

// The text is complete when the line is added; value, fraction and name serve only as sort keys.
struct Line {
  uint64_t value = 0;
  uint16_t fraction = 0;
  std::string name;
  std::string text;
};

std::vector<Line> lines;
std::set<std::string> names;  // of `lines`, so a symbol is looked up once, not against every line
// Length of the longest text in `lines`, from which the two-column layout is computed.
size_t longest = 0;
size_t name_width = kNotSet;
// Set once the heading over the load modules is out. clear leaves it alone; only lc_map_reset
// takes it back.
bool load_module_heading = false;

FILE* out() { return lc.map_stream; }

// A full disk is no success: the map is the user's file.
void check() {
  // The flush comes first, because a full disk may show only when the buffered text is really
  // written.
  if (std::fflush(out()) != 0 || std::ferror(out())) report(lcm::F400, lc.map_name.c_str());
}

std::string format(const char* f, ...) {
  va_list args;
  va_start(args, f);
  std::string text = lc_vformat(f, args);
  va_end(args);
  return text;
}

// An unset target counts as one unit, which keeps the column widths positive.
int address_maus() { return lc_target.address_maus > 0 ? lc_target.address_maus : 1; }

// The width of an address column: "0x", two digits a byte, the fraction.
int column() { return 2 * address_maus() + 6; }

// "0x" and two hex digits for each byte of an address, most significant
// first; "0x" and zeros without a value.
std::string hex(const uint64_t* value) {
  // Two address units of 16 bits make 4 bytes, so eight digits. Digits above that width are
  // dropped from a larger value.
  int bytes = address_maus() * (lc_target.mau_bits > 0 ? lc_target.mau_bits : 8) / 8;
  if (bytes < 1) bytes = 1;
  std::string s = "0x";
  for (int i = bytes - 1; i >= 0; --i) {
    // Bytes past the eighth print as 00, since shifting a 64-bit value that far is undefined.
    unsigned byte = value && i < 8 ? static_cast<unsigned>((*value >> (8 * i)) & 0xFF) : 0;
    s += format("%02x", byte);
  }
  return s;
}

std::string hex(uint64_t value) { return hex(&value); }

// Four characters wide up to 0xfff, with or without a fraction, so the next column stays in line:
// 5 gives a point, the digit and two blanks.
std::string fraction(uint16_t f) { return f ? format(".%-3x", f) : "    "; }

// The only way into `lines`, so that `longest` and `names` always match the list.
void add(Line line) {
  longest = std::max(longest, line.text.size());
  names.insert(line.name);
  lines.push_back(std::move(line));
}

void sort_by_value(std::vector<Line>& v) {
  std::stable_sort(v.begin(), v.end(), [](const Line& a, const Line& b) {
    return a.value != b.value ? a.value < b.value : a.fraction < b.fraction;
  });
}

void sort_by_name(std::vector<Line>& v) {
  std::stable_sort(v.begin(), v.end(), [](const Line& a, const Line& b) { return a.name < b.name; });
}

void clear() {
  lines.clear();
  names.clear();
  longest = 0;
  name_width = kNotSet;
}

// Writes the list sorted by value (mode 1) or by name (mode 0).
void flush(int mode) {
  if (mode == 1)
    sort_by_value(lines);
  else
    sort_by_name(lines);
  for (const Line& l : lines) std::fprintf(out(), "%s\n", l.text.c_str());
  clear();
  check();
}

// The symbol list: names cut to the longest one, then by name on the left
// and by address on the right.
void flush_columns() {
  if (lines.empty()) return;
  // Texts start with the name right-aligned in 80 columns. If the longest name has 12 characters,
  // name_width is 13 and 67 leading blanks are cut from every line, leaving one before that name.
  size_t width = name_width < kNameField ? name_width : kNameField;
  size_t cut = kNameField - width;
  for (Line& l : lines) l.text.erase(0, std::min(cut, l.text.size()));
  // Shortened by the same amount, so that it is still the length of the longest text.
  longest -= std::min(cut, longest);
  // Two copies of the same list, so both have the same length and one index serves both columns.
  std::vector<Line> by_name = lines, by_value = lines;
  sort_by_name(by_name);
  sort_by_value(by_value);
  size_t room = longest + 1;
  // The right column is cut so that a line ends within 131 characters: a left column of 70 leaves
  // 61 for the right. Up to 65 both fit whole.
  size_t right = 2 * room <= 130 ? room : 131 - std::min<size_t>(room, 131);
  for (size_t i = 0; i < by_name.size(); ++i) {
    std::string text = by_name[i].text;
    text.resize(std::max(text.size(), room), ' ');
    text += by_value[i].text.substr(0, right);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::fprintf(out(), "%s\n", text.c_str());
  }
  clear();
  check();
}

// A missing or empty name, or one that starts with a blank, shows as a dash.
const char* shown_name(const char* name) { return name && *name && *name != ' ' ? name : "-"; }

const EE_LOADMOD* module_of(const LcSection* n) {
  return n->file ? static_cast<const EE_LOADMOD*>(n->file->load_module) : nullptr;
}

// Gives 0 for a node without a load module, such as a reserved area, and for a copy past the
// module's list of processes.
uint32_t pid_of(const LcSection* n, uint32_t copy) {
  const EE_LOADMOD* lm = module_of(n);
  return lm && copy < eel_lm_npids(lm) ? eel_lm_pid(lm, copy) : 0;
}

// A shared node has the same address in every copy, so it counts as one; only per-process nodes
// have several to show.
uint32_t copies_of(const LcSection* n) {
  return (n->state & LC_SS_PER_PROCESS) ? std::max<uint32_t>(n->copies, 1) : 1;
}

// Where a copy lies on its bus, and the chip that holds it.
uint64_t physical(const LcSection* n, uint32_t copy, const char** chip) {
  *chip = "-";
  const LcRun* r = n->runs ? n->runs[copy] : nullptr;
  uint64_t space = lc_node_address(n, copy);
  // Without a run there is nothing to translate: the space address is returned and the chip stays
  // a dash.
  if (!r) return space;
  // With a run from chip address 0x200 at space 0x1000 and shift 1, space address 0x1010 gives
  // 0x200 + 0x20 = 0x220.
  uint64_t chip_address = r->begin + lc_shift(space - r->space_begin, r->space_shift);
  const EE_MAP* memory = lc_memory_entry(r->memory_index);
  uint64_t bus = memory ? i3e_num_value(eel_map_start(memory)) : 0;
  // The chip of the group that holds the address, taking away each size.
  int64_t left = static_cast<int64_t>(chip_address);
  for (const EE_CHIP* c = memory ? eel_map_chips(memory) : nullptr; c; c = eel_chip_next(c)) {
    *chip = eel_chip_name(c);
    // With two chips of 0x4000 each, address 0x5000 leaves 0x1000 after the first and turns
    // negative at the second, which is the one named. If it never turns negative, the last chip's
    // name stands.
    left -= static_cast<int64_t>(eel_chip_length(c));
    if (left < 0) break;
  }
  return bus + chip_address;
}

// The size of a node in units of another MAU, with the rest as fraction.
uint64_t scaled(uint64_t size, int from_bits, int to_bits, uint16_t* rest) {
  int shift = lc_log2(static_cast<unsigned>(to_bits)) - lc_log2(static_cast<unsigned>(from_bits));
  *rest = 0;
  // Going to smaller or equal units multiplies and leaves no rest. The other way, 5 units of 8
  // bits become 2 of 16 bits with a rest of 1, counted in the old units.
  if (shift <= 0) return lc_shift(size, -shift);
  *rest = static_cast<uint16_t>(size & ((uint64_t{1} << shift) - 1));
  return size >> shift;
}

void cluster_heading(const EE_LAYOUT* cluster) {
  std::fprintf(out(), "\n\nCluster: %s\nChips:\t ", eel_layout_name(cluster));
  std::vector<std::string> names;
  for (const EE_MAP* m = eel_layout_memory(cluster); m; m = eel_map_next(m))
    for (const EE_CHIP* c = eel_map_chips(m); c; c = eel_chip_beside(c)) {
      std::string name = eel_chip_name(c);
      // A chip that serves several memory entries is listed once, where it first appears.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  for (size_t i = 0; i < names.size(); ++i)
    std::fprintf(out(), "%s%s", i ? ", " : "", names[i].c_str());
  std::fputs("\n", out());
  int w = column();
  std::fprintf(out(), "\nPid #\tSection\t\t%-*s%-*s%-*sVect/Amod   chip\n", w, "Physical", w, "Virtual",
               w, "Size");
}

void map_cluster(const EE_LAYOUT* cluster) {
  auto* cd = static_cast<LcClusterData*>(eel_layout_user(cluster));
  // lc_map_begin can reach the same cluster through several blocks and again in its last loop; the
  // mark lets it print only once.
  if (!cd || (cd->marks & kMapped)) return;
  cd->marks |= kMapped;
  int space_mau = lc_cluster_space_mau(cluster);
  for (const LcSection* n = cd->sections; n; n = n->next_in_cluster) {
    if (!n->name || n->size == 0) continue;
    // Tried but not placed. Such a node has no valid address, so it shows 0 and the error mark,
    // and it sorts to the top of its cluster.
    bool failed = (n->state & LC_SS_DONE) && !(n->state & LC_SS_PLACED);
    bool reserved = n->flags & LC_SF_RESERVED;
    for (uint32_t copy = 0; copy < copies_of(n); ++copy) {
      Line line;
      if (reserved || !n->file)
        line.text = format("-\t%-15.15s\t", n->name);
      else if (n->state & LC_SS_COMPANION)  // a ROM copy stands in brackets
        line.text = format("%04ld\t[%-13.13s]\t", static_cast<long>(pid_of(n, copy)), shown_name(n->name));
      else
        line.text = format("%04ld\t%-15.15s\t", static_cast<long>(pid_of(n, copy)), shown_name(n->name));
      const char* chip = "-";
      uint64_t at = failed ? 0 : physical(n, copy, &chip);
      uint64_t virt = failed ? 0 : lc_node_address(n, copy);
      uint16_t rest = 0;
      // Shown in units of the space, like the addresses beside it; what does not fill a unit
      // follows as the fraction.
      uint64_t size = scaled(n->size, n->mau_bits, space_mau, &rest);
      line.text += hex(at) + fraction(0) + hex(virt) + fraction(n->copy_values[copy]) + hex(size) +
                   fraction(rest);
      if (failed) {
        line.text += "<==ERROR";
      } else if (reserved) {
        line.text += "-           " + std::string(chip);
      } else {
        const EE_AMODE* mode = eel_sec_amode(static_cast<const EE_SECTION*>(n->description));
        line.text += format("%-12.12s", mode ? eel_amode_name(mode) : "") + chip;
      }
      // Within a cluster the lines are sorted by physical address, not by the virtual one.
      line.value = at;
      add(std::move(line));
    }
  }
  // A cluster with nothing to show gets no heading. The heading goes straight to the file while
  // the lines still wait in the list, so it must be written before the flush.
  if (lines.empty()) return;
  cluster_heading(cluster);
  flush(1);
}

}  // namespace

void lc_map_begin() {
  if (!out()) return;
  std::fputs("P r o c e s s   t a b l e\n=========================\n\n", out());
  std::fputs("Pid #\t\tLoad_mod\n", out());
  for (const LcInputFile* f = lc.first_input; f; f = f->next) {
    const EE_LOADMOD* lm = static_cast<const EE_LOADMOD*>(f->load_module);
    if (!lm) continue;
    // One line for each process, so a load module with several processes is listed several times.
    for (uint32_t i = 0; i < eel_lm_npids(lm); ++i) {
      Line line;
      line.value = eel_lm_pid(lm, i);
      line.text = format("%04ld\t\t%s", static_cast<long>(line.value), f->name ? f->name : "??");
      add(std::move(line));
    }
  }
  // Empties the list before the clusters, which share it, begin to fill it.
  flush(1);
  std::fputs("\n\nM a p   p e r   c l u s t e r\n=============================", out());
  // Clusters come in the order of the spaces and their blocks, not in that of the cluster list.
  for (EE_SPACE* space = eel_first_space(); space; space = eel_next_space(space))
    for (EE_MAP* block = eel_space_maps(space); block; block = eel_map_next(block))
      for (EE_LAYOUT* l = eel_next_cluster(nullptr); l; l = eel_next_cluster(l))
        if (lc_cluster_starts_at(l, block)) map_cluster(l);
  // Clusters that no block of a space begins.
  for (EE_LAYOUT* l = eel_next_cluster(nullptr); l; l = eel_next_cluster(l)) map_cluster(l);
  check();
}

void lc_map_load_module(const LcInputFile* file) {
  if (!out() || !file || !file->name) return;
  if (!load_module_heading) {
    std::fputs("\n\nM A P   p e r   L O A D _ M O D\n===============================", out());
    load_module_heading = true;
  }
  const EE_LOADMOD* lm = static_cast<const EE_LOADMOD*>(file->load_module);
  // Decides the number of physical columns, in the heading and in each line below.
  uint32_t processes = lc_process_count(file);
  int w = column();
  std::fprintf(out(), "\n\nLoad module %s:\n", file->name);
  std::fprintf(out(), "\nSection\t\t%-*s%-*s", w, "Virtual", w, "Length");
  for (uint32_t p = 0; p < processes; ++p) {
    long pid = static_cast<long>(lm && p < eel_lm_npids(lm) ? eel_lm_pid(lm, p) : 0);
    // Makes the heading exactly column() wide. With 3 address units "Phys" is cut to 3 characters
    // and 9 more follow, which gives 12 = 2 * 3 + 6; with 2 units the short form gives 10.
    if (address_maus() > 2)
      std::fprintf(out(), "%-*.*s#%04ld    ", 2 * address_maus() - 3, 2 * address_maus() - 3, "Phys", pid);
    else
      std::fprintf(out(), "P#%04ld    ", pid);
  }
  std::fputs("\n", out());
  for (const LcSection* n = lc_module_data(file)->sections; n; n = n->next) {
    // Leaves out nodes without an index, empty ones, ROM copies and nodes that belong to another
    // file.
    if (!n->index || n->size == 0 || (n->state & LC_SS_COMPANION) || n->file != file) continue;
    const auto* sec = static_cast<const EE_SECTION*>(n->description);
    int mode_mau = eel_sec_amode_mau(sec);
    for (uint32_t copy = 0; copy < copies_of(n); ++copy) {
      uint64_t virt = lc_node_address(n, copy);
      // Neighbouring copies at the same virtual address share one line; their physical addresses
      // stand side by side in it.
      if (copy > 0 && virt == lc_node_address(n, copy - 1)) continue;
      Line line;
      uint16_t rest = 0;
      // Lengths are shown in units of the addressing mode, or in the node's own when the mode
      // gives none.
      uint64_t length = scaled(n->size, n->mau_bits, mode_mau > 0 ? mode_mau : n->mau_bits, &rest);
      line.text = format("%-15.15s\t", shown_name(n->name)) + hex(virt) + fraction(n->copy_values[copy]) +
                  hex(length) + fraction(rest);
      for (uint32_t p = 0; p < processes; ++p) {
        const char* chip = nullptr;
        // A process column is filled only when its copy has this line's virtual address. Otherwise
        // blanks hold the place, except in the last column, where they would only trail.
        if (p < copies_of(n) && lc_node_address(n, p) == virt)
          line.text += hex(physical(n, p, &chip)) + fraction(0);
        else if (p + 1 < processes)
          line.text += std::string(static_cast<size_t>(w), ' ');
      }
      line.value = virt;
      add(std::move(line));
    }
  }
  flush(1);
}

void lc_map_symbol(const MUFOM* record) {
  if (!out() || !record || !record->name) return;
  // Valid because lc_init makes the library create its records at the size of LcSymbol.
  const LcSymbol* s = static_cast<const LcSymbol*>(record);
  std::string name = s->name;
  // A longer name keeps its last 80 characters.
  if (name.size() > kNameField) name = name.substr(name.size() - kNameField);
  // Compares the full name, so two long names that look alike after the cut are both listed.
  if (names.count(s->name)) return;  // a name is listed once
  Line line;
  line.name = s->name;
  uint64_t v = 0;
  // A value is known only when the expression is a plain number with a code other than 0x80.
  // Without one the line prints zeros and sorts as 0.
  bool known = s->value_expr && i3e_is_num(s->value_expr->code) && s->value_expr->code != 0x80;
  if (known) v = i3e_num_value(s->value_expr);
  line.value = v;
  line.text = format("%80.80s - ", name.c_str()) + hex(known ? &v : nullptr);
  // What stands before the first colon is taken as a file name and shown in brackets: "a.c:count"
  // gives Gl(a.c).
  if (const char* colon = std::strchr(s->name, ':')) {
    std::string file(s->name, static_cast<size_t>(colon - s->name));
    line.text += " Gl(" + std::string(base_name(std::string_view(file))) + ")";
  } else if (!known) {
    line.text += " Unresolved";
  } else if (s->file) {
    line.text += " Global";
  }
  // The marker must go first, or the maximum below would stay at 10000.
  if (name_width == kNotSet) name_width = 0;
  name_width = std::max(name_width, name.size() + 1);
  add(std::move(line));
}

// Needs the symbols to have been added by lc_map_symbol beforehand, and empties the list in both
// cases.
void lc_map_symbols_head() {
  if (!out()) return;
  std::fputs("\nSymbols:\n", out());
  if (lines.empty()) {
    std::fputs("\tNone\n\n", out());
    clear();
    check();
    return;
  }
  long width = static_cast<long>(std::min(name_width, kNameField));
  // Narrow names can make these counts negative; they then give no blanks.
  auto blanks = [](long n) { return std::string(n > 0 ? static_cast<size_t>(n) : 0, ' '); };
  long first = width - 6;
  // Puts the second heading over the right column. `longest` is still the uncut length here, as
  // flush_columns shortens it later. With width 13 and longest 91, first is 7 and second 9, so the
  // heading starts at 7 + 16 + 9 = 32, which is 7 into a right column that begins at 25.
  long second = static_cast<long>(longest) + width - 95;
  std::fprintf(out(), "%sSorted on symbol%sSorted on address\n", blanks(first).c_str(),
               blanks(second).c_str());
  std::fprintf(out(), "%s----------------%s-----------------\n", blanks(first).c_str(),
               blanks(second).c_str());
  flush_columns();
}

namespace {
// Filled by the two note functions while sections are read off, and written in one go by
// lc_map_sections.
std::vector<LcMapModule> modules;
}

// Opens the module that the following lc_map_note_section calls add to.
void lc_map_note_module(const std::string& name) { modules.push_back({name, {}}); }

void lc_map_note_section(const std::string& name, uint64_t value) {
  // A section noted before any module goes under one with an empty name.
  if (modules.empty()) modules.push_back({"", {}});
  modules.back().items.push_back({name, value});
}

void lc_map_sections() {
  // Empties the modules on every way out, also when there is no map or a report throws.
  struct Forget {
    ~Forget() { modules.clear(); }
  } forget;
  if (!out()) return;
  bool any = false;
  for (const LcMapModule& m : modules) any |= !m.items.empty();
  // Without a single section there is no heading either.
  if (!any) return;
  size_t width = 0;
  for (const LcMapModule& m : modules)
    for (const LcMapItem& i : m.items) width = std::max(width, i.name.size() + 1);
  // Computed as a signed number and held at 1 or more, since a negative result would turn into a
  // huge size_t.
  size_t limit = static_cast<size_t>(std::max(1, 138 - 2 * address_maus()));
  width = std::min(width, limit);
  std::fputs("\n\nSections:\n", out());
  for (const LcMapModule& m : modules) {
    if (m.items.empty()) continue;
    std::fprintf(out(), "\n%s:\n", m.name.c_str());
    for (const LcMapItem& i : m.items) {
      Line line;
      line.name = i.name;
      // The width is also the precision, so a name that is too long loses its end.
      line.text = format("%*.*s - ", static_cast<int>(width), static_cast<int>(width), i.name.c_str()) +
                  hex(i.value);
      add(std::move(line));
    }
    // Flushed for each module, so names are sorted within their module only.
    flush(0);
  }
}

void lc_map_reset() {
  clear();
  modules.clear();
  // Lets the next run in the same process print the heading again.
  load_module_heading = false;
}
