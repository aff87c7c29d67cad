// Actions of the object grammar. Pass 1: sections, their sizes and
// addresses, publics (one definition over all files), externals, then the
// section table's label walk and binding. Pass 2: the same variables again
// for the evaluations, the labels' values, the debug types of the file that
// carries the debug information, and the data part through the output
// format.
#include "locator/lc_objact.h"

#include <deque>
#include <map>
#include <vector>
#include <string>

#include "locator/formats/lc_debug.h"
#include "locator/formats/lc_format.h"
#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_expr.h"
#include "locator/lc_gram.h"
#include "locator/lc_hash2.h"
#include "locator/lc_job.h"
#include "locator/lc_map.h"
#include "locator/lc_mufom.h"
#include "locator/lc_scan.h"
#include "locator/lc_sect.h"
#include "locator/lc_types.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_dbg.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_var.h"

namespace {

char letter_of(int byte) { return static_cast<char>('A' + ((byte & 0x1F) - 1)); }

bool debug_file() { return lc.current_file && (lc.current_file->flags & LC_DEBUG_MARK); }

EXPR* tree_of(const LcExpr& e) {
  EXPR* t = lc_expr_to_tree(e);
  if (!t) report(lcm::F411);
  return t;
}

uint64_t number_of(const LcExpr& e) {
  EXPR* t = tree_of(e);
  uint64_t v = 0;
  bool folded = lc_eval_number(t, &v);
  i3e_expr_free(t);
  if (!folded) object_malformed();
  return v;
}

// ---- sections and symbols ----------------------------------------------------

void define_section(const LcAction& a) {
  lc_define_section(a.has_name ? a.name.c_str() : nullptr, static_cast<uint32_t>(a.index),
                    a.letters.c_str());
}

LcSection* section_or_fail(int64_t index) {
  LcSection* n = index >= 0 ? lc_section_of(static_cast<uint32_t>(index)) : nullptr;
  if (!n) report(lcm::F405);
  return n;
}

// NI: a public of the current file, known by name across all files.
void define_public(const LcAction& a) {
  uint32_t index = static_cast<uint32_t>(a.index);
  LcSymbol* symbol = lc_enter_symbol(a.name.c_str());
  if (lc_pass != 1) {
    lc_var_define('I', index, symbol);
    return;
  }
  if (symbol->file && symbol->file != lc.current_file) {
    report(lcm::E220, a.name.c_str(), symbol->file->name ? symbol->file->name : "");
    lc_var_define('I', index, nullptr);  // the object's own, dropped
    return;
  }
  if (!symbol->file) {
    symbol->file = lc.current_file;
    symbol->file_next = lc.current_file->symbols;
    lc.current_file->symbols = symbol;
  }
  lc_var_define('I', index, symbol);
}

// AS In in the external part: the public's value, normally Ln + offset of
// a section of this object.
void assign_public(const LcAction& a) {
  uint32_t index = static_cast<uint32_t>(a.index);
  MUFOM* record = lc_var_find(a.letter, index);
  if (!record) {
    report(lcm::E203, letter_of(a.letter), static_cast<unsigned long>(index));
    return;
  }
  LcSymbol* symbol = static_cast<LcSymbol*>(record);
  if (symbol->value_expr) {
    report(lcm::E221, letter_of(a.letter), static_cast<unsigned long>(index));
    return;
  }
  EXPR* value = tree_of(*a.expr);
  if (uint32_t section = expr_section_of(value); section && !lc_section_of(section)) {
    i3e_expr_free(value);
    object_malformed();
  }
  symbol->value_expr = value;
}

// NX: an external reference of the current file, bound by name after pass 1.
void define_external(const LcAction& a) {
  LcSymbol* symbol = lc_enter_symbol(a.name.c_str());
  if (lc_pass == 1) lc_add_external(lc.current_file, symbol);
  lc_var_define('X', static_cast<uint32_t>(a.index), symbol);
}

// WX: a weak external and its default value.
void weak_external(const LcAction& a) {
  MUFOM* record = lc_var_find('X', static_cast<uint32_t>(a.index));
  if (!record) return;
  LcSymbol* symbol = static_cast<LcSymbol*>(record);
  if (symbol->value_expr || !a.expr) return;
  symbol->value_expr = tree_of(*a.expr);
}

// AT of a public or external: its type index and attribute value.
void attribute(const LcAction& a) {
  char c = letter_of(a.letter);
  if ((c != 'I' && c != 'X') || a.index < 0) return;
  MUFOM* record = lc_var_find(a.letter, static_cast<uint32_t>(a.index));
  if (!record || a.numbers.size() < 2) return;
  auto value = [&](size_t i) {
    const I3E_NUM& n = a.numbers[i];
    return n.code == 0x80 ? uint64_t{0} : i3e_num_value(&n);
  };
  static_cast<LcSymbol*>(record)->type = static_cast<uint32_t>(value(0));
  record->attr = static_cast<uint16_t>(value(1));
  if (a.numbers.size() > 2) record->value = static_cast<uint32_t>(value(2));
}

void assign(const LcAction& a) {
  char c = letter_of(a.letter);
  if (a.part == 3 && lc_pass == 1 && a.index >= 0 && (c == 'L' || c == 'P' || c == 'R' || c == 'S')) {
    lc_var_set(a.letter, static_cast<uint32_t>(a.index), tree_of(*a.expr));
  } else if (a.part == 4 && c == 'I' && a.index >= 0 && lc_pass == 1) {
    assign_public(a);
  } else if (a.part == 6 && c == 'P' && a.index >= 0) {
    section_or_fail(a.index);
    lc_set_counter(static_cast<uint32_t>(a.index), number_of(*a.expr));
  }
}

// ---- debug types of the file that carries the debug information -----------

std::map<uint64_t, std::string> debug_names;  // N index -> name, current object

const char* debug_name(uint64_t index) {
  auto it = debug_names.find(index);
  return it == debug_names.end() ? nullptr : it->second.c_str();
}

void store_type(const LcAction& a) {
  type_store_begin();
  for (unsigned char atom : a.bytes) type_store_byte(atom);
  type_store_end(static_cast<uint32_t>(a.index));
}

// The assembler modules (BB10) and their sections (BB11) for the map.
void note_for_map(const LcAction& a) {
  if (!lc.map_file) return;
  if (a.index == 10) {
    lc_map_note_module(a.name);
  } else if (a.index == 11 && a.expr && a.numbers.size() >= 3) {
    std::string name = a.name;
    if (name.empty())
      if (const LcSection* n = lc_section_of(static_cast<uint32_t>(i3e_num_value(&a.numbers[2]))))
        name = n->name ? n->name : "";
    EXPR* start = tree_of(*a.expr);
    uint64_t value = 0;
    lc_eval_number(start, &value);
    i3e_expr_free(start);
    if (!name.empty()) lc_map_note_section(name, value);
  }
}

// ---- debug blocks of the file that carries the debug information -----------

// The name of a variable of an evaluation that did not fold, when its
// record has no value.
const char* unresolved_in(const EXPR* e) {
  if (!e) return nullptr;
  if (i3e_is_var(e->code)) {
    MUFOM* m = i3e_vartab_find(&lc_vartab, e->code, e->index);
    return m && m->name && !variable_value(m) ? m->name : nullptr;
  }
  if (!i3e_is_op(e->code)) return nullptr;
  if (const char* n = unresolved_in(e->a)) return n;
  return e->code == 0x93 || e->code == 0x95 ? nullptr : unresolved_in(e->b);
}


// The records the debug tree points to; they live until the run ends.
std::deque<LcDebugRecord> debug_records;
// For each block open in the object: whether it went into the debug tree.
std::vector<bool> debug_open;

// An object's BB5 (its source file) follows the BB3 of its module, while the
// absolute file holds it inside that module, where the debugger looks for
// it: the module's end waits in the tree until the next block shows
// whether a BB5 follows.
LcDebugRecord* module_end = nullptr;  // the BB3's end, still open in the tree
size_t source_depth = 0;             // debug_open's size inside that BB5, else 0

void close_module() {
  if (module_end) i3e_dbg_close(module_end);
  module_end = nullptr;
  source_depth = 0;
}

LcDebugRecord* new_record(LcDebugKind kind) {
  debug_records.emplace_back();
  debug_records.back().kind = kind;
  return &debug_records.back();
}

bool in_tree() { return !debug_open.empty() && debug_open.back(); }

uint64_t field(const I3E_NUM& n) { return n.code == 0x80 ? LC_DEBUG_OMITTED : i3e_num_value(&n); }

// A located value (of a load item or of the debug information): it must
// fold (F412); a name without a value is reported as unresolved and counts
// as 0.
uint64_t located_value(const LcExpr& e) {
  EXPR* t = tree_of(e);
  uint64_t v = 0;
  if (!lc_eval_in_place(t, &v)) {
    const char* name = unresolved_in(t);
    if (name) report_unresolved(name);
    i3e_expr_free(t);
    if (!name) object_malformed();
    return 0;
  }
  i3e_expr_free(t);
  return v;
}

void debug_block_open(const LcAction& a) {
  if (module_end && !source_depth && a.index != 5) close_module();
  int level = i3e_dbg_level();
  // Types units go to the type merging; BB0 holds no debug symbols.
  bool wanted = a.index != 0 && a.index != 1 && a.index != 2 && level >= 0 &&
                (debug_open.empty() || debug_open.back()) && level + 1 < DBG_MAX_NESTING;
  if (wanted) {
    i3e_dbg_open(a.has_name ? a.name.c_str() : "", 0, nullptr);
    wanted = i3e_dbg_level() == level + 1;
  }
  debug_open.push_back(wanted);
  if (module_end && !source_depth) source_depth = debug_open.size();
  if (!wanted) return;
  LcDebugRecord* h = new_record(LC_DEBUG_HEAD);
  h->block = static_cast<int>(a.index);
  h->names.push_back(a.has_name ? a.name : "");
  // numbers[0] is the block's size, which the writer makes anew.
  for (size_t i = 1; i < a.numbers.size(); ++i) h->numbers.push_back(field(a.numbers[i]));
  if (a.index == 10) {
    h->names.push_back(a.letters);
    h->names.push_back(a.third_name);
  }
  if (a.index == 11 && h->numbers.size() >= 2)  // the object's section index: its output section
    if (const LcSection* n = lc_section_of(static_cast<uint32_t>(h->numbers[1])))
      h->numbers[1] = static_cast<uint64_t>(lc_cluster_section((n->companion ? n->companion : n)->cluster));
  if (a.expr) {
    h->has_value = true;
    h->value = located_value(*a.expr);
  }
  i3e_dbg_add_line(h);
}

void debug_block_close(const LcAction& a) {
  if (debug_open.empty()) return;
  bool opened = debug_open.back();
  bool source = source_depth == debug_open.size();
  debug_open.pop_back();
  if (opened) {
    LcDebugRecord* end = new_record(LC_DEBUG_END);
    if (a.expr) {
      end->has_value = true;
      end->value = located_value(*a.expr);
    }
    if (a.index == 3 && debug_open.empty())
      module_end = end;
    else
      i3e_dbg_close(end);
  }
  if (source) close_module();
}

void debug_entry(const LcAction& a) {
  if (!in_tree()) return;
  LcDebugRecord* r = nullptr;
  switch (a.kind) {
    case LC_ACT_DEBUG_NAME:
      r = new_record(LC_DEBUG_NAME);
      r->names.push_back(a.has_name ? a.name : "");
      break;
    case LC_ACT_ATTRIBUTE:
      r = new_record(LC_DEBUG_ATTRIBUTE);
      for (const I3E_NUM& n : a.numbers) r->numbers.push_back(field(n));
      break;
    case LC_ACT_ASSIGN:
      if (!a.expr) return;
      r = new_record(LC_DEBUG_VALUE);
      r->value = located_value(*a.expr);
      break;
    default: return;
  }
  r->letter = a.kind == LC_ACT_DEBUG_NAME ? 'N' : letter_of(a.letter);
  r->index = static_cast<uint32_t>(a.index < 0 ? 0 : a.index);
  i3e_dbg_add_line(r);
}

// ---- data part ---------------------------------------------------------------

int address_bytes() {
  int bytes = lc_target.address_maus * lc_target.mau_bits / 8;
  return bytes > 0 ? bytes : 1;
}

int mau_bytes() { return lc_target.mau_bits >= 8 ? lc_target.mau_bits / 8 : 1; }

// A value that fits its field neither as unsigned nor as signed.
bool out_of_range(uint64_t v, size_t bytes) {
  if (bytes >= 8) return false;
  bool fits_unsigned = (v >> (8 * bytes)) == 0;
  bool fits_signed = (v >> (8 * bytes - 1)) == (~uint64_t{0} >> (8 * bytes - 1));
  return !fits_unsigned && !fits_signed;
}

void write_item(const LcAction& a) {
  if (a.letter == 0 && !a.expr) {  // a counted item, written as it stands
    const auto* bytes = reinterpret_cast<const uint8_t*>(a.bytes.data());
    lc_write_data(bytes, a.bytes.size(), a.bytes.size() / static_cast<size_t>(mau_bytes()), 0);
    return;
  }
  size_t width = static_cast<size_t>(address_bytes());
  if (a.expr2) width = static_cast<size_t>(number_of(*a.expr2)) * static_cast<size_t>(mau_bytes());
  if (width == 0 || width > 64) object_malformed();
  uint64_t v = located_value(*a.expr);
  if (out_of_range(v, width)) lc_range_message("Value out of range");
  uint8_t bytes[64];
  number_to_address_bytes(v, bytes, static_cast<int>(width));
  lc_write_data(bytes, width, width / static_cast<size_t>(mau_bytes()), 0);
}

void load(const LcAction& a) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(a.bytes.data());
  lc_write_data(bytes, a.bytes.size(), a.bytes.size() / static_cast<size_t>(mau_bytes()), 1);
}

void pass1(const LcAction& a) {
  switch (a.kind) {
    case LC_ACT_SECTION: define_section(a); break;
    case LC_ACT_SECTION_MAU:
      if (LcSection* n = section_or_fail(a.index))
        n->mau_bits = static_cast<uint16_t>(i3e_num_value(&a.numbers[0]));
      break;
    case LC_ACT_SECTION_ALIGN:
      if (LcSection* n = section_or_fail(a.index))
        n->alignment = static_cast<uint16_t>(i3e_num_value(&a.numbers[0]));
      break;
    case LC_ACT_PUBLIC: define_public(a); break;
    case LC_ACT_EXTERNAL: define_external(a); break;
    case LC_ACT_WEAK: weak_external(a); break;
    case LC_ACT_ATTRIBUTE: if (a.part == 4) attribute(a); break;
    case LC_ACT_ASSIGN: assign(a); break;
    case LC_ACT_EXTERNALS_END: lc_collect_labels(); break;
    default: break;
  }
}

void pass2(const LcAction& a) {
  switch (a.kind) {
    case LC_ACT_MODULE_BEGIN:
      debug_names.clear();
      debug_open.clear();
      module_end = nullptr;
      source_depth = 0;
      if (debug_file()) type_next_object();
      break;
    case LC_ACT_SECTION: define_section(a); break;
    case LC_ACT_PUBLIC: define_public(a); break;
    case LC_ACT_EXTERNAL: define_external(a); break;
    case LC_ACT_WEAK: weak_external(a); break;
    case LC_ACT_EXTERNALS_END: lc_assign_labels(); break;
    case LC_ACT_DEBUG_NAME:
      if (a.has_name) debug_names[static_cast<uint64_t>(a.index)] = a.name;
      if (a.for_output) debug_entry(a);
      break;
    case LC_ACT_ATTRIBUTE:
      if (a.for_output) debug_entry(a);
      break;
    case LC_ACT_TYPE:
      if (a.for_output) store_type(a);
      break;
    case LC_ACT_BLOCK_OPEN:
      note_for_map(a);
      if (a.for_output) debug_block_open(a);
      break;
    case LC_ACT_BLOCK_CLOSE:
      if (a.for_output && (a.index == 1 || a.index == 2)) type_merge_pending();
      if (a.for_output) debug_block_close(a);
      break;
    case LC_ACT_DEBUG_END:
      if (a.for_output) {
        close_module();
        renumber_public_types();
        format_debug(lc.format_index);
      }
      break;
    case LC_ACT_SELECT_SECTION:
      section_or_fail(a.index);
      lc_select_section(static_cast<uint32_t>(a.index));
      break;
    case LC_ACT_LOAD: load(a); break;
    case LC_ACT_LOAD_ITEM: write_item(a); break;
    case LC_ACT_ASSIGN:
      if (a.part == 5) {
        if (a.for_output) debug_entry(a);
      } else {
        assign(a);
      }
      break;
    default: break;
  }
}

}  // namespace

void lc_object_action(const LcAction& a) {
  if (!lc.current_file) return;
  if (lc_pass == 1)
    pass1(a);
  else
    pass2(a);
}

void lc_objact_reset() {
  debug_names.clear();
  debug_records.clear();
  debug_open.clear();
  module_end = nullptr;
  source_depth = 0;
  type_set_name_hook(debug_name);
}
