// The section table and the locator labels.
//
// Units: a placed node's address is in MAUs of its logical space (the
// address the output writes data at); its L variable is that address in
// units of the section's MAU, and its location counter P counts in the
// same units.
#include "locator/lc_sect.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "locator/formats/lc_format.h"
#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_expr.h"
#include "locator/lc_gram.h"
#include "locator/lc_hash2.h"
#include "locator/lc_job.h"
#include "locator/lc_locat.h"
#include "locator/lc_map.h"
#include "locator/lc_mufom.h"
#include "locator/lc_scan.h"
#include "objlib/eel_model.h"
#include "objlib/eel_place.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_num.h"
#include "objlib/i3e_sect.h"
#include "objlib/i3e_var.h"

namespace {

// Keeps the section nodes of the load modules through both passes and derives the values that
// depend on where they were placed. In pass 1 lc_define_section makes the nodes, and
// lc_collect_labels adds the areas that __lc_ labels ask for and binds the nodes to the
// description. Pass 2 finds the same nodes again; lc_assign_labels then needs them placed and
// listed in by_index, and lc_write_data sends data to the copy of the process being served.
// numbers, by_index and current belong to one object, while nodes, slots and table bytes last for
// the run.
LcModuleData spare;                   // the data of files bound to no load module
// A zero entry is a free index. Pass 1 stores the index itself, pass 2 the output section that
// takes the data.
std::vector<uint16_t> numbers(25);    // section-number table of the object
std::vector<LcSection*> by_index;     // the object's nodes by index
int generated = 0;                    // names " generated%d"
uint32_t current_copy = 0;            // the process being served (pass 2)
LcSection* current = nullptr;         // SB
LcModuleData* tables_holder = nullptr;
// The position of a label body in its vector is its slot number in the table, from which addresses
// are computed, so entries must not be reordered.
std::map<const LcModuleData*, std::vector<std::string>> counted;  // slot order
std::map<const LcModuleData*, std::vector<uint8_t>> table_data;
std::vector<LcLabel> labels;
EXPR* start = nullptr;                // the run's start value
const LcInputFile* start_file = nullptr;

// Four MAUs of 8 bits give 4 bytes. The floor of 1 keeps slot sizes and the logarithm in make_area
// off zero.
int address_bytes() {
  int bytes = lc_target.address_maus * lc_target.mau_bits / 8;
  return bytes > 0 ? bytes : 1;
}

// Generated names begin with a blank. Placement gets a null for them, so they cannot match a name
// in the description.
const char* visible_name(const LcSection* n) {
  return n->name && n->name[0] && n->name[0] != ' ' ? n->name : nullptr;
}

// Without a partner the node goes to the tail, which keeps the order of definition; the copy table
// is later built in this order. With one it goes directly behind it.
void append_to_module(LcModuleData* d, LcSection* node, LcSection* after = nullptr) {
  if (after) {
    node->next = after->next;
    after->next = node;
    return;
  }
  LcSection** tail = &d->sections;
  while (*tail) tail = &(*tail)->next;
  *tail = node;
}

void append_to_cluster(LcSection* node) {
  auto* cd = static_cast<LcClusterData*>(eel_layout_user(static_cast<EE_LAYOUT*>(node->cluster)));
  if (!cd) return;
  LcSection** tail = &cd->sections;
  while (*tail) tail = &(*tail)->next_in_cluster;
  *tail = node;
}

void remove_from_cluster(LcSection* node) {
  auto* cd = static_cast<LcClusterData*>(eel_layout_user(static_cast<EE_LAYOUT*>(node->cluster)));
  if (!cd) return;
  for (LcSection** p = &cd->sections; *p; p = &(*p)->next_in_cluster)
    if (*p == node) {
      *p = node->next_in_cluster;
      return;
    }
}

void remove_from_module(LcModuleData* d, LcSection* node) {
  for (LcSection** p = &d->sections; *p; p = &(*p)->next)
    if (*p == node) {
      *p = node->next;
      return;
    }
}

// Index 0 is not given out, because lc_define_section reads it as "no index". When the table is
// full the result is one past its end, and mark_index makes room.
uint32_t take_free_index() {
  uint32_t i = 1;
  while (i < numbers.size() && numbers[i]) ++i;
  return i;
}

void mark_index(uint32_t index, uint16_t value) {
  // Doubles until the index fits: index 60 takes a table of 25 to 100. The size must not be 0 here
  // or the loop would not end.
  size_t size = numbers.size();
  while (index >= size) size *= 2;
  numbers.resize(size, 0);
  numbers[index] = value;
  if (by_index.size() <= index) by_index.resize(index + 1, nullptr);
}

void parse_letters(LcSection* node, const char* letters) {
  for (const char* p = letters ? letters : ""; *p; ++p) {
    switch (*p) {
      case 'W': node->type_bits |= LC_ST_WRITE; break;
      case 'R': node->type_bits |= LC_ST_READ; break;
      case 'B': node->type_bits |= LC_ST_BLANK; break;
      case 'X': node->type_bits |= LC_ST_EXEC; break;
      case 'G': node->type_bits |= LC_ST_G; break;
      case 'I': node->type_bits |= LC_ST_INIT; break;
      case 'F': node->type_bits |= LC_ST_F; break;
      // Z is the short form of Y1: both set addressing mode 1.
      case 'Z': node->amode = 1; break;
      case 'A': node->state |= LC_SS_ABSOLUTE; break;
      case 'Y': {
        // Reads the decimal digits after Y and stops on the last one, so the outer loop goes on
        // with the letter behind them: "Y2W" gives mode 2 and the write bit. A mode of 70000 is
        // held at 0xFFFF.
        unsigned mode = 0;
        while (p[1] >= '0' && p[1] <= '9') mode = mode * 10 + static_cast<unsigned>(*++p - '0');
        node->amode = static_cast<uint16_t>(mode > 0xFFFF ? 0xFFFF : mode);
        break;
      }
      default: break;
    }
  }
}

LcSection* new_node(const char* name, uint32_t index) {
  LcInputFile* file = lc.current_file;
  LcSection* node = lc_new_section_node(lc_process_count(file));
  if (name && *name) {
    node->name = lc_keep_name(name);
  } else {
    // Pass 2 counts from 0 again and builds the same names, which is how it finds unnamed
    // sections. This holds as long as the unnamed sections come in the same order in both passes.
    node->name = lc_keep_name((" generated" + std::to_string(generated++)).c_str());
  }
  // The object's MAU, unless REC_FB gives the section another.
  if (lc_target.mau_bits >= 8) node->mau_bits = static_cast<uint16_t>(lc_target.mau_bits);
  node->file = file;
  node->index = static_cast<uint16_t>(index);
  mark_index(index, static_cast<uint16_t>(index));
  by_index[index] = node;
  append_to_module(lc_module_data(file), node);
  return node;
}

// The value of the section's L variable for a copy: its space address in
// units of the section's MAU.
uint64_t low_value(const LcSection* node, uint32_t copy) {
  // With a space MAU of 8 bits and a section MAU of 16 the shift is 3 - 4 = -1, so address 0x100
  // becomes 0x80.
  int space_bits = lc_log2(static_cast<unsigned>(
      lc_cluster_space_mau(static_cast<const EE_LAYOUT*>(node->cluster))));
  return lc_shift(lc_node_address(node, copy), space_bits - lc_log2(node->mau_bits));
}

uint64_t value_or_zero(const EXPR* e) {
  uint64_t v = 0;
  return lc_eval_number(e, &v) ? v : 0;
}

EXPR* number(uint64_t v) {
  EXPR* c = lc_number_cell(v);
  if (!c) report(lcm::F411);
  return c;
}

// L, P and R start out equal. P is the one lc_write_data moves on afterwards.
void set_counters(const LcSection* node, uint32_t copy) {
  uint64_t low = low_value(node, copy);
  lc_var_set('L', node->index, number(low));
  lc_var_set('P', node->index, number(low));
  lc_var_set('R', node->index, number(low));
}

// The node that holds a section's data in the output: its ROM companion
// when it has one.
const LcSection* data_node(const LcSection* node) {
  return node->companion ? node->companion : node;
}

// Sets P of an output section in the library's own variables, which are separate from the object's
// variables set by lc_var_set. Section 0 stands for a cluster without an output section, and
// nothing is done for it.
void set_library_counter(int section, uint64_t address) {
  if (section <= 0) return;
  int is_new = 0;
  MUFOM* m = i3e_var_get('P', static_cast<uint32_t>(section), nullptr, &is_new);
  if (!m) report(lcm::F411);
  LcSymbol* s = static_cast<LcSymbol*>(m);
  i3e_expr_free(s->value_expr);
  s->value_expr = number(address);
}

void write_through_format(int section, uint64_t address, const uint8_t* bytes, size_t length,
                          int raw) {
  // format_write is not passed the address, so the counter has to be set before the call.
  set_library_counter(section, address);
  format_write(lc.format_index, length, bytes, section, raw);
}

// ---- areas of the locator --------------------------------------------------

enum AreaKind { TABLE, STACK, HEAP, USER };

LcSection* make_area(LcModuleData* d, AreaKind kind, const std::string& user_name,
                     const MUFOM* label) {
  static constexpr uint16_t kTypes[] = {0x0022, 0x1081, 0x2081, 0x4081};
  static constexpr uint16_t kStates[] = {LC_SS_TABLE, 0x4000 | LC_SS_STACK, 0x4000 | LC_SS_HEAP,
                                         0x4000 | LC_SS_USER};
  static constexpr const char* kNames[] = {"table", "stack", "heap", nullptr};
  // A module has one table, one stack and one heap, and one user area per name. A second label for
  // the same area gets the existing node, with its size and mode unchanged.
  if (kind == TABLE && d->table) return d->table;
  if (kind == STACK && d->stack) return d->stack;
  if (kind == HEAP && d->heap) return d->heap;
  if (kind == USER)
    for (LcSection* n = d->sections; n; n = n->next)
      if ((n->state & LC_SS_USER) && user_name == n->name) return n;
  std::string name = kind == USER ? user_name : kNames[kind];
  LcSection* node = new_node(name.c_str(), take_free_index());
  node->type_bits = kTypes[kind];
  // Stack, heap and user areas have a copy for each process; the table is shared, and its slots
  // hold the values per process instead.
  node->state = static_cast<uint16_t>(kStates[kind] | (kind == TABLE ? 0 : LC_SS_PER_PROCESS));
  // The table's size is not known yet. lc_collect_labels fills it in once the labels are counted
  // and the sections bound.
  node->size = kind == TABLE ? 0 : static_cast<uint32_t>(lc.numeric_setting);
  node->amode = static_cast<uint16_t>(label ? label->value & 0x0F : 0);
  node->alignment = static_cast<uint16_t>(lc_log2(static_cast<unsigned>(address_bytes())));
  if (kind == TABLE) d->table = node;
  if (kind == STACK) d->stack = node;
  if (kind == HEAP) d->heap = node;
  return node;
}

bool has_mode_one(const LcModuleData* d) {
  for (const LcSection* n = d->sections; n; n = n->next)
    if (n->amode == 1) return true;
  return false;
}

// A label body and whether it takes a table slot ("i" dropped).
struct Body {
  std::string text;
  bool counted = false;
};

Body body_of(const char* name) {
  // Skips the five characters of "__lc_", so the caller must have checked the name with is_label.
  Body b{name + 5};
  std::string& t = b.text;
  // A closing i asks for a table slot: "bsi" becomes "bs", counted. With an underscore in second
  // or third place the rest is a name that may itself end in i, so "b_fifi" and "ub_fifi" stay
  // whole.
  if (!t.empty() && t.back() == 'i' && (t.size() < 2 || t[1] != '_') &&
      (t.size() < 3 || t[2] != '_')) {
    t.pop_back();
    b.counted = true;
  }
  return b;
}

bool is_label(const char* name) { return name && std::strncmp(name, "__lc_", 5) == 0; }

// Matches bodies such as "ub_buf": the name starts at the fourth character and cannot be empty.
bool user_body(const std::string& t) { return t.size() > 3 && t[0] == 'u' && t[2] == '_'; }

// Goes through the externals of the file, makes the areas that the __lc_ labels refer to, and
// collects the labels that need a slot. Other externals are passed by.
void walk_labels(LcInputFile* file, LcModuleData* d) {
  bool table = false;
  std::vector<std::string>& slots = counted[d];
  for (LcExternal* e = static_cast<LcExternal*>(file->externals); e; e = e->next) {
    const char* name = e->symbol ? e->symbol->name : nullptr;
    if (!is_label(name)) continue;
    Body b = body_of(name);
    const std::string& t = b.text;
    bool area = false;
    if (t == "bs" || t == "es") {
      area = make_area(d, STACK, {}, e->symbol) != nullptr;
    } else if (t == "bh" || t == "eh") {
      area = make_area(d, HEAP, {}, e->symbol) != nullptr;
    } else if (t == "cp") {
      table = area = true;
      d->word |= LC_LM_COPY_TABLE;
    } else if (t == "pm") {
      table = area = true;
      // The pm label is expected in one load module; a second one draws W110 and becomes the
      // holder.
      if (tables_holder && tables_holder != d) report(lcm::W110);
      tables_holder = d;
      d->word |= LC_LM_TABLES;
    } else if (t == "zp") {
      area = has_mode_one(d);
    } else if (t.compare(0, 2, "u_") == 0 && t.size() > 2) {
      // "__lc_u_main" makes main an external of this file, as if the object had asked for it.
      lc_add_external(file, lc_enter_symbol(t.c_str() + 2));
    } else if (user_body(t)) {
      area = make_area(d, USER, t.substr(3), e->symbol) != nullptr;
    }
    // A body takes one slot however often it is named, while "bs" and "es" take one each. A
    // counted label whose area is not there gets none.
    if (b.counted && area && std::find(slots.begin(), slots.end(), t) == slots.end()) {
      slots.push_back(t);
      table = true;
    }
  }
  d->label_count = static_cast<uint32_t>(slots.size());
  if (table) make_area(d, TABLE, {}, nullptr);
}

// ---- binding to the description ---------------------------------------------

LcSection* make_companion(LcSection* node, EE_SECTION* sec) {
  LcSection* c = lc_new_section_node(node->copies);
  // The assignment below copies the whole node, pointers included. The companion's own arrays are
  // saved first and put back after it; otherwise both nodes would write their addresses to the
  // same cells.
  uint64_t* addresses = c->addresses;
  uint8_t(*cells)[9] = c->cells;
  uint16_t* values = c->copy_values;
  LcRun** runs = c->runs;
  *c = *node;
  c->addresses = addresses;
  c->cells = cells;
  c->copy_values = values;
  c->runs = runs;
  // The copied links would drag the section's followers along into the companion's cluster list.
  c->next = c->next_in_cluster = nullptr;
  c->name = lc_keep_name(node->name ? node->name : "");
  c->description = sec;
  c->companion = nullptr;
  // Of the section's state just the per-process bit is taken over; marks such as absolute or
  // placed must be earned by the companion itself.
  c->state = static_cast<uint16_t>(LC_SS_COMPANION | (node->state & LC_SS_PER_PROCESS));
  c->type_bits = static_cast<uint16_t>(eel_sec_attr(sec));
  c->amode = static_cast<uint16_t>(eel_amode_id(eel_sec_amode(sec)));
  c->cluster = eel_sec_cluster(sec);
  append_to_cluster(c);
  return c;
}

// Fits one section to the description. A fixed address can come from the object's L variable, from
// the description's area, which overrides it, or from the address given for the section, which
// counts when neither of the others did.
void bind_section(LcModuleData* d, LcSection* node) {
  bool fixed = false;
  I3E_NUM address{};
  if (node->state & LC_SS_ABSOLUTE) {
    EXPR* low = lc_var_value('L', node->index);
    uint64_t v = 0;
    if (!low) {
      report(lcm::E265, node->name);
    } else if (!lc_eval_number(low, &v)) {
      object_malformed();
    } else {
      i3e_u64_to_num(v, &address);
      fixed = true;
    }
  }
  // Without a fixed address a null is passed, and the choice rests on name, mode and type bits.
  EE_SECTION* sec = eel_place_section(visible_name(node), node->amode, node->type_bits,
                                      fixed ? &address : nullptr);
  if (!sec) {
    // The mark keeps lc_collect_labels from trying the section again.
    node->state |= LC_SS_DONE;
    report(lcm::E208, node->name);
    return;
  }
  // These are the high bits that make_area gives to stack, heap and user areas. The test has to
  // come before the type bits are replaced by the description's attributes further down.
  if (node->type_bits & 0x7000) {
    uint32_t at = 0;
    int r = eel_sec_fixed_addr(sec, &at);
    // Results 1 and 2 both bring a fixed address; they differ in whether the node carries the area
    // mark.
    if (r == 2) node->state |= LC_SS_AREA;
    if (r == 1) node->state &= static_cast<uint16_t>(~LC_SS_AREA);
    if (r) {
      i3e_u64_to_num(at, &address);
      fixed = true;
    }
  }
  node->type_bits = static_cast<uint16_t>(eel_sec_attr(sec));
  if (const I3E_NUM* given = eel_sec_address(sec); given && given->code != 0x80 && !fixed) {
    address = *given;
    fixed = true;
  }
  if (fixed) {
    node->state |= LC_SS_ABSOLUTE;
    // A cell holds the nine bytes of an I3E_NUM, code and value, and lc_node_address reads it back
    // in that form.
    std::memcpy(node->cells[0], &address, 9);
  }
  // The stricter of the two alignments wins, so the description can raise the object's but not
  // lower it.
  node->alignment = static_cast<uint16_t>(std::max<int>(node->alignment, eel_sec_class(sec)));
  node->description = sec;
  node->cluster = eel_sec_cluster(sec);
  append_to_cluster(node);
  if (EE_SECTION* companion = eel_sec_companion(sec)) {
    node->companion = make_companion(node, companion);
    append_to_module(d, node->companion, node);
  }
  // Nodes with the made mark are not described by the object, so no S variable is asked for.
  if (!(node->state & LC_SS_MADE)) {
    EXPR* size = lc_var_value('S', node->index);
    uint64_t v = 0;
    if (!size) {
      report(lcm::E235, node->name);
    } else if (!lc_eval_number(size, &v)) {
      object_malformed();
    } else {
      node->size = static_cast<uint32_t>(std::min<uint64_t>(v, 0xFFFFFFFFu));
    }
  }
  if (LcSection* c = node->companion) {
    c->size = node->size;
    // A blank section has no contents to copy, so its companion leaves both lists again. With the
    // pointer cleared, clear_entry picks the section up instead of copy_entry.
    if (node->type_bits & LC_ST_BLANK) {
      remove_from_cluster(c);
      remove_from_module(d, c);
      node->companion = nullptr;
    }
  }
}

// Copy and clear exclude each other, since one needs a companion and the other needs none. Empty
// sections get no entry in either case.
bool copy_entry(const LcSection* n) { return n->size && n->companion; }
bool clear_entry(const LcSection* n) {
  return n->size && !n->companion && !(n->state & LC_SS_COMPANION) &&
         (n->type_bits & LC_ST_BLANK);
}

// Two labels, three processes and 4-byte addresses give 24 bytes of slots. A copy table with five
// entries adds 4 * (4 * 5 + 4) = 96, which makes 120. The four extra words remain zero behind the
// last entry.
uint64_t table_size(const LcModuleData* d, const LcInputFile* file) {
  uint64_t aw = static_cast<uint64_t>(address_bytes());
  uint64_t size = d->label_count * aw * lc_process_count(file);
  if (d->word & LC_LM_COPY_TABLE) {
    uint64_t entries = 0;
    for (const LcSection* n = d->sections; n; n = n->next)
      if (copy_entry(n) || clear_entry(n)) ++entries;
    size += aw * (4 * entries + 4);
  }
  return size;
}

// ---- label values ----------------------------------------------------------

void put_word(std::vector<uint8_t>& block, uint64_t offset, uint64_t value) {
  int aw = address_bytes();
  // A word that would reach past the block is dropped, so a table of size 0 takes no values.
  if (offset + static_cast<uint64_t>(aw) > block.size()) return;
  number_to_address_bytes(value, block.data() + offset, aw);
}

// Runs once per load module. It lays the block out with zeroed label slots in front and the copy
// table behind them; assign_label fills the slots later.
void build_table(const LcInputFile* file, LcModuleData* d) {
  if (!d->table || table_data.count(d)) return;
  std::vector<uint8_t>& block = table_data[d];
  block.assign(d->table->size, 0);
  if (!(d->word & LC_LM_COPY_TABLE)) return;
  uint64_t aw = static_cast<uint64_t>(address_bytes());
  uint64_t at = d->label_count * aw * lc_process_count(file);
  for (const LcSection* n = d->sections; n; n = n->next) {
    if (!copy_entry(n) && !clear_entry(n)) continue;
    // An entry is four words: 1 for copy or 2 for clear, the section's address, the companion's
    // address or 0, and the size. Both addresses are those of copy 0.
    put_word(block, at, n->companion ? 1 : 2);
    put_word(block, at + aw, lc_node_address(n, 0));
    put_word(block, at + 2 * aw, n->companion ? lc_node_address(n->companion, 0) : 0);
    put_word(block, at + 3 * aw, n->size);
    at += 4 * aw;
  }
}

const LcSection* section_named(const LcModuleData* d, const std::string& name) {
  // Companions share name and index with their section, and made areas have labels of their own,
  // so both are left out of the search.
  for (const LcSection* n = d->sections; n; n = n->next)
    if (n->index && !(n->state & (LC_SS_COMPANION | LC_SS_MADE)) && n->name && name == n->name)
      return n;
  return nullptr;
}

bool placed(const LcSection* n) { return n && (n->state & LC_SS_PLACED); }

// The value of a label body; false when it has none.
bool label_value(const LcModuleData* d, const std::string& t, uint64_t* v) {
  // The end is the first address behind the area: low 0x1000 and size 0x200 give 0x1200. An area
  // that was not placed has no value.
  auto begin_end = [&](const LcSection* area, bool end) {
    if (!placed(area)) return false;
    *v = low_value(area, 0) + (end ? area->size : 0);
    return true;
  };
  if (t == "bs" || t == "es") return begin_end(d->stack, t == "es");
  if (t == "bh" || t == "eh") return begin_end(d->heap, t == "eh");
  if (t == "cp") {
    // The copy table starts behind the label slots. This sum must agree with the offset at which
    // build_table starts its entries.
    if (!placed(d->table)) return false;
    *v = low_value(d->table, 0) +
         uint64_t{d->label_count} * static_cast<uint64_t>(address_bytes()) *
             std::max<uint32_t>(d->table->copies, 1);
    return true;
  }
  if (t.size() > 2 && (t[0] == 'b' || t[0] == 'e') && t[1] == '_') {
    std::string name = t.substr(2);
    const LcSection* n = section_named(d, name);
    // A label cannot spell a dot, so a leading underscore may stand for one: "__lc_b__text" looks
    // for "_text" first and then for ".text".
    if (!n && name[0] == '_') n = section_named(d, "." + name.substr(1));
    return begin_end(n, t[0] == 'e');
  }
  // b, e and l ask for begin, end and length; the length too is given for a placed area alone.
  if (user_body(t) && (t[1] == 'b' || t[1] == 'e' || t[1] == 'l')) {
    const LcSection* area = nullptr;
    for (const LcSection* n = d->sections; n; n = n->next)
      if ((n->state & LC_SS_USER) && t.substr(3) == n->name) area = n;
    if (!placed(area)) return false;
    *v = t[1] == 'l' ? area->size : low_value(area, 0) + (t[1] == 'e' ? area->size : 0);
    return true;
  }
  return false;
}

// Labels that get no value and no report.
bool passed_over(const Body& b) {
  return b.text == "zp" || (b.text == "gp" && !b.counted) || b.text == "pm";
}

// Several objects may use the same label; it keeps one entry, with the latest value.
void keep_label(const char* name, uint64_t value) {
  for (LcLabel& l : labels)
    if (l.name == name) {
      l.value = value;
      return;
    }
  labels.push_back({name, value});
}

void give_value(LcSymbol* symbol, uint64_t value) {
  i3e_expr_free(symbol->value_expr);
  symbol->value_expr = number(value);
  keep_label(symbol->name, value);
}

void assign_label(const LcInputFile* file, LcModuleData* d, LcSymbol* symbol) {
  Body b = body_of(symbol->name);
  if (passed_over(b)) return;
  uint64_t v = 0;
  bool known = label_value(d, b.text, &v);
  if (!b.counted) {
    // A label without a value is left as it is, and lc_assign_labels then reports it as
    // unresolved.
    if (known) give_value(symbol, v);
    return;
  }
  // A counted label is the address of its slot, which holds the value for
  // each process.
  const std::vector<std::string>& slots = counted[d];
  auto it = std::find(slots.begin(), slots.end(), b.text);
  if (!known || it == slots.end() || !placed(d->table)) return;
  uint64_t aw = static_cast<uint64_t>(address_bytes());
  uint32_t processes = lc_process_count(file);
  // Slot 1 with 4-byte addresses and three processes starts at 1 * 4 * 3 = 12.
  uint64_t slot = static_cast<uint64_t>(it - slots.begin()) * aw * processes;
  const LcSection* area = b.text == "bs" || b.text == "es"   ? d->stack
                          : b.text == "bh" || b.text == "eh" ? d->heap
                                                             : nullptr;
  std::vector<uint8_t>& block = table_data[d];
  for (uint32_t p = 0; p < processes; ++p) {
    uint64_t distance = 0;
    // Stack and heap labels move with the copy: with copy 0 at 0x1000 and copy 1 at 0x1400, the
    // second word is the first plus 0x400. Other counted labels hold the same value for every
    // process.
    if (area && p < area->copies) distance = low_value(area, p) - low_value(area, 0);
    put_word(block, slot + p * aw, v + distance);
  }
  give_value(symbol, low_value(d->table, 0) + slot);
}

}  // namespace

// Does not return null. Files without module data share one spare record, so callers need no test.
LcModuleData* lc_module_data(const LcInputFile* file) {
  const EE_LOADMOD* lm = file ? static_cast<const EE_LOADMOD*>(file->load_module) : nullptr;
  auto* d = lm ? static_cast<LcModuleData*>(eel_lm_user(lm)) : nullptr;
  return d ? d : &spare;
}

// A module that states no processes counts as one, which keeps copy arrays and slots from having
// length 0.
uint32_t lc_process_count(const LcInputFile* file) {
  const EE_LOADMOD* lm = file ? static_cast<const EE_LOADMOD*>(file->load_module) : nullptr;
  uint32_t n = lm ? eel_lm_npids(lm) : 1;
  return n ? n : 1;
}

LcSection* lc_define_section(const char* name, uint32_t index, const char* letters) {
  // After pass 1 nothing is created: the node is looked up by index, or by name when the object
  // gives no index. Companions are skipped because they carry the same index and name.
  if (lc_pass != 1) {
    std::string generated_name;
    if (!name || !*name) {
      generated_name = " generated" + std::to_string(generated++);
      name = generated_name.c_str();
    }
    for (LcSection* n = lc_module_data(lc.current_file)->sections; n; n = n->next) {
      if (n->file != lc.current_file || (n->state & LC_SS_COMPANION)) continue;
      bool same = index ? n->index == index : std::strcmp(n->name, name) == 0;
      if (!same) continue;
      // From here on the index leads to the output section of the node that takes the data, the
      // companion if there is one.
      mark_index(n->index, static_cast<uint16_t>(lc_cluster_section(data_node(n)->cluster)));
      by_index[n->index] = n;
      return n;
    }
    return nullptr;
  }
  if (index == 0) index = take_free_index();
  // An object that defines the same index twice is refused; a second node would hide the first in
  // by_index.
  if (index < numbers.size() && numbers[index]) object_malformed();
  LcSection* node = new_node(name, index);
  parse_letters(node, letters);
  return node;
}

LcSection* lc_section_of(uint32_t index) {
  return index < by_index.size() ? by_index[index] : nullptr;
}

void lc_collect_labels() {
  LcInputFile* file = lc.current_file;
  if (!file) return;
  LcModuleData* d = lc_module_data(file);
  // The labels go first, because the areas they create must be in the list when the sections are
  // bound.
  walk_labels(file, d);
  // Binding puts companions into the module's list and takes some out again, so the nodes to bind
  // are gathered beforehand.
  std::vector<LcSection*> nodes;
  for (LcSection* n = d->sections; n; n = n->next)
    if (n->file == file && !n->description && !(n->state & (LC_SS_DONE | LC_SS_COMPANION)))
      nodes.push_back(n);
  for (LcSection* n : nodes) bind_section(d, n);

  bool copies = false, clears = false;
  for (const LcSection* n = d->sections; n; n = n->next) {
    copies |= copy_entry(n);
    clears |= clear_entry(n);
  }
  // Without a "cp" label nothing in the table tells the program to clear or copy these sections,
  // so it is warned about here.
  if (!(d->word & LC_LM_COPY_TABLE)) {
    if (clears) report(lcm::W125);
    if (copies) report(lcm::W112);
  }
  // Has to wait for the binding, which decides on companions and so on the number of entries.
  if (d->table) d->table->size = static_cast<uint32_t>(std::min<uint64_t>(table_size(d, file), 0xFFFFFFFFu));
}

void lc_assign_labels() {
  LcInputFile* file = lc.current_file;
  if (!file) return;
  LcModuleData* d = lc_module_data(file);
  current_copy = 0;
  for (size_t i = 1; i < by_index.size(); ++i)
    if (LcSection* n = by_index[i]; placed(n)) set_counters(n, 0);
  // Must come before assign_label: that function also opens the module's block in table_data, and
  // build_table leaves an existing block alone.
  build_table(file, d);

  // The start label.
  const MUFOM* module = static_cast<const MUFOM*>(file->module);
  const char* start_name = module && module->name && *module->name ? module->name : nullptr;
  LcSymbol* start_symbol = start_name ? lc_find_symbol(start_name) : nullptr;
  if (!start_symbol || !start_symbol->value_expr) {
    report(lcm::W114, start_name ? start_name : "??");
  } else if (module) {
    // The module record takes a copy of the start symbol's value, reduced by i3e_eval.
    // lc_take_start_value picks it up from there when the object has been read.
    LcSymbol* m = static_cast<LcSymbol*>(const_cast<MUFOM*>(module));
    i3e_expr_free(m->value_expr);
    m->value_expr = i3e_expr_copy(start_symbol->value_expr);
    if (!m->value_expr) report(lcm::F411);
    i3e_eval(m->value_expr, variable_value, &lc_vartab);
    // The file that defines the start symbol is remembered, so that its value is preferred as the
    // start of the run.
    if (start_symbol->file == file) start_file = file;
  }

  for (LcExternal* e = static_cast<LcExternal*>(file->externals); e; e = e->next)
    if (e->symbol && is_label(e->symbol->name)) assign_label(file, d, e->symbol);
  // Runs after the labels were given values, so what is still without one here is really
  // unresolved.
  for (LcExternal* e = static_cast<LcExternal*>(file->externals); e; e = e->next) {
    LcSymbol* s = e->symbol;
    if (!s || !s->name || s->value_expr) continue;
    if (is_label(s->name) && passed_over(body_of(s->name))) continue;
    report_unresolved(s->name);
  }
  // The map lists symbol values, so it follows the assignments above.
  if (lc.map_file) {
    lc_map_load_module(file);
    for (LcSymbol* s = file->symbols; s; s = s->file_next) lc_map_symbol(s);
    for (LcExternal* e = static_cast<LcExternal*>(file->externals); e; e = e->next)
      if (e->symbol && is_label(e->symbol->name)) lc_map_symbol(e->symbol);
    lc_map_symbols_head();
  }
  if (lc.error_count) exit_locator();
}

void lc_select_section(uint32_t index) { current = lc_section_of(index); }

namespace {

// A section that is not per process, or has no copy for this process, is served at copy 0.
uint32_t copy_served(const LcSection* n) {
  return (n->state & LC_SS_PER_PROCESS) && current_copy < n->copies ? current_copy : 0;
}

// Whether `maus` units from `at` lie inside the section: data past its end
// would land on whatever the locator placed after it.
bool inside(const LcSection* n, uint64_t at, uint64_t maus) {
  uint64_t low = low_value(n, copy_served(n));
  // Compares by subtraction, because at + maus from a broken object could wrap around. With size
  // 0x10 and 0xC units used, 4 more fit and 5 do not.
  return at >= low && at - low <= n->size && maus <= n->size - (at - low);
}

}  // namespace

void lc_set_counter(uint32_t index, uint64_t value) {
  LcSection* n = lc_section_of(index);
  if (!n) return;
  // Checked with length 0, so the counter may stand directly behind the last unit but no further.
  if (placed(n) && !inside(n, value, 0)) object_malformed();
  lc_var_set('P', index, number(value));
}

bool lc_item_address(uint64_t* address) {
  if (!current) return false;
  *address = value_or_zero(lc_var_value('P', current->index));
  return true;
}

// Writes data at P of the selected section and moves P on. The position is found in the section's
// own range and carried over to the node that holds the data in the output, which may lie in
// another space.
void lc_write_data(const uint8_t* bytes, size_t length, uint64_t maus, int raw) {
  if (!current) return;
  uint64_t counter = value_or_zero(lc_var_value('P', current->index));
  if (placed(current) && length) {
    if (!inside(current, counter, maus)) object_malformed();
    const LcSection* target = data_node(current);
    uint32_t copy = copy_served(current);
    uint64_t low = low_value(current, copy);
    // Uses the target's space, not the section's own. With a 16-bit section MAU and an 8-bit space
    // MAU the shift is 4 - 3 = 1, so 3 units into the section are 6 into the target.
    int space_bits = lc_log2(static_cast<unsigned>(
        lc_cluster_space_mau(static_cast<const EE_LAYOUT*>(target->cluster))));
    uint64_t offset = lc_shift(counter - low, lc_log2(current->mau_bits) - space_bits);
    uint64_t address = lc_node_address(target, copy) + offset;
    int section = lc_cluster_section(target->cluster);
    write_through_format(section, address, bytes, length, raw);
    // Leaves the library's counter behind the data just written, in units of the space.
    set_library_counter(section, address + lc_shift(maus, lc_log2(current->mau_bits) - space_bits));
  }
  // P moves on for an unplaced section too, so expressions that use it keep counting although
  // nothing is written.
  lc_var_set('P', current->index, number(counter + maus));
}

void lc_write_table_data() {
  LcModuleData* d = lc_module_data(lc.current_file);
  // lc_finish_file calls this after every object; the flag lets a table go out once even if
  // objects share the module data.
  if (!placed(d->table) || d->table_written) return;
  d->table_written = true;
  const std::vector<uint8_t>& block = table_data[d];
  // Cut to the format's buffer: 300 bytes with a buffer of 128 go out as 128, 128 and 44. Without
  // a buffer size the block goes out whole.
  size_t piece = lc_format_state.buffer_size > 0 ? static_cast<size_t>(lc_format_state.buffer_size)
                                                 : block.size();
  if (piece == 0) piece = 1;
  int section = lc_cluster_section(d->table->cluster);
  uint64_t address = lc_node_address(d->table, 0);
  for (size_t at = 0; at < block.size(); at += piece) {
    size_t n = std::min(piece, block.size() - at);
    write_through_format(section, address + at, block.data() + at, n, 1);
  }
}

void lc_next_process() {
  // The scanner has already raised its counter, so its value is the number of the process that
  // starts now.
  current_copy = static_cast<uint32_t>(lc_process_counter);
  for (size_t i = 1; i < by_index.size(); ++i)
    if (LcSection* n = by_index[i]; placed(n)) {
      uint32_t copy = (n->state & LC_SS_PER_PROCESS) && current_copy < n->copies ? current_copy : 0;
      // L, P and R go back to the start of this process's copy, since the same data records are
      // about to be read again.
      set_counters(n, copy);
    }
}

void lc_close_file_sections() {
  // Clears the tables of this object alone; the nodes stay in their module's list for pass 2. The
  // table keeps its size, which mark_index relies on.
  std::fill(numbers.begin(), numbers.end(), 0);
  by_index.clear();
  current = nullptr;
  current_copy = 0;
}

void lc_make_cluster_sections() {
  static constexpr struct {
    uint16_t bit;
    char letter;
  } kLetters[] = {{0x01, 'W'}, {0x02, 'R'}, {0x04, 'W'}, {0x08, 'B'}, {0x10, 'X'}, {0x20, 'G'}};
  for (EE_LAYOUT* l = eel_next_cluster(nullptr); l; l = eel_next_cluster(l)) {
    auto* cd = static_cast<LcClusterData*>(eel_layout_user(l));
    if (!cd) continue;
    // A cluster that holds a placed section is an output section, also
    // when that section is empty: its data still need a section to go to.
    bool holds = cd->size != 0;
    for (const LcSection* n = cd->sections; n && !holds; n = n->next_in_cluster) holds = placed(n);
    if (!holds) continue;
    // The section is absolute, followed by the letters of the cluster's attributes: bits 0x12 give
    // "ARX".
    std::string letters = "A";
    int attr = eel_layout_attr(l);
    for (const auto& k : kLetters)
      if (attr & k.bit) letters += k.letter;
    int out = 0;
    int n = i3e_sect_attr(eel_layout_name(l), letters.c_str(), &out, 0);
    if (n <= 0) report(lcm::F411);
    // lc_cluster_section returns this number, and 0 for a cluster that did not get one.
    cd->section = static_cast<uint16_t>(n);
    const EE_MAP* memory = eel_layout_memory(l);
    uint64_t low = memory ? i3e_num_value(eel_map_start(memory)) : cd->base;
    for (char letter : {'L', 'R', 'P', 'S'}) {
      int is_new = 0;
      MUFOM* m = i3e_var_get(letter, static_cast<uint32_t>(n), nullptr, &is_new);
      if (!m) report(lcm::F411);
      LcSymbol* s = static_cast<LcSymbol*>(m);
      i3e_expr_free(s->value_expr);
      // The size runs from the start of the memory to the end of the cluster: memory at 0x1000,
      // base 0x1200 and size 0x80 give 0x280. Without a memory it is the cluster's size.
      s->value_expr = number(letter == 'S' ? cd->base + cd->size - low : low);
    }
  }
}

int lc_cluster_section(const void* cluster) {
  auto* cd = cluster ? static_cast<LcClusterData*>(eel_layout_user(static_cast<const EE_LAYOUT*>(cluster)))
                     : nullptr;
  return cd ? cd->section : 0;
}

uint64_t lc_node_address(const LcSection* node, uint32_t copy) {
  // A copy that does not exist gives address 0 instead of a read past the cells.
  if (!node || copy >= std::max<uint32_t>(node->copies, 1)) return 0;
  return i3e_num_value(reinterpret_cast<const I3E_NUM*>(node->cells[copy]));
}

const std::vector<LcLabel>& lc_locator_labels() { return labels; }

const EXPR* lc_start_value() { return start; }

void lc_take_start_value() {
  const LcInputFile* file = lc.current_file;
  // Once the file defining the start symbol is known, the others are ignored. Until then each
  // object with a value replaces the one before.
  if (!file || (start_file && start_file != file)) return;
  const LcSymbol* m = static_cast<const LcSymbol*>(static_cast<const MUFOM*>(file->module));
  if (!m || !m->value_expr) return;
  i3e_expr_free(start);
  start = i3e_expr_copy(m->value_expr);
}

void lc_prepare_pass2() {
  // Restarting the count makes the generated names of pass 2 equal those of pass 1.
  generated = 0;
  for (int n = 1; n < i3e_sect_count(); ++n) {
    EXPR* low = variable_value(i3e_vartab_find(&i3e_vartab, 'L', static_cast<uint32_t>(n)));
    uint64_t v = 0;
    // A section whose L is missing or not yet a plain number keeps its counters.
    if (!low || !i3e_is_num(low->code)) continue;
    v = i3e_num_value(low);
    // P and R go back to the low address, so pass 2 starts each output section from its beginning.
    for (char letter : {'P', 'R'}) {
      int is_new = 0;
      MUFOM* m = i3e_var_get(letter, static_cast<uint32_t>(n), nullptr, &is_new);
      if (!m) report(lcm::F411);
      LcSymbol* s = static_cast<LcSymbol*>(m);
      i3e_expr_free(s->value_expr);
      s->value_expr = number(v);
    }
  }
}

void lc_sect_reset() {
  spare = LcModuleData{};
  numbers.assign(25, 0);
  by_index.clear();
  generated = 0;
  current_copy = 0;
  current = nullptr;
  tables_holder = nullptr;
  // These maps are keyed by the address of module data, which a later run may use again for
  // another module.
  counted.clear();
  table_data.clear();
  labels.clear();
  start = nullptr;  // cells go with the library's reset
  start_file = nullptr;
}
