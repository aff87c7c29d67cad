// @(#)i3e_emhg.cc	1.1
#include "objlib/i3e_emhg.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_emlw.h"
#include "objlib/i3e_sect.h"
#include "objlib/i3e_var.h"

static constexpr const char* TOOL_NAME = "MCS251 locator";
static constexpr const char* TOOL_VERSION = "025";
static constexpr const char* format_names[] = {"Unknown", "Absolute", "Relocatable", "Loadable",
                                               "Library"};
// A reader takes the count of a load record as one byte below 128.
static constexpr size_t LD_MAX = 127;

namespace {
struct Settings {
  char* processor = nullptr;
  char* module = nullptr;
  char* command_line = nullptr;
  uint16_t bits_per_mau = 8;
  uint16_t maus_per_address = 2;
  uint8_t order = 0xC0 | ('M' & 0x1F);
  std::string host = "MS_DOS";
  bool fixed_date = false;
  bool date_held = false;
  int date[6] = {};  // year, month, day, hour, minute, second
  int format = 0;
  int gval = -1;
  I3E_NUM dir[PART_COUNT] = {};
  long dir_pos[PART_COUNT] = {};
};
Settings set;
}  // namespace

// Sums the bytes of a run of emitters; any 0 fails the whole item.
namespace {
struct Out {
  FILE* s;
  int total = 0;
  bool ok = true;
  Out& operator<<(int n) {
    if (n == 0) ok = false;
    total += n;
    return *this;
  }
  int result() const { return ok ? total : 0; }
};
}  // namespace

static void free_texts() {
  i3e_str_free(set.processor);
  i3e_str_free(set.module);
  i3e_str_free(set.command_line);
  set.processor = set.module = set.command_line = nullptr;
}

void i3e_emhg_reset() {
  free_texts();
  set = Settings();
}

void i3e_emit_setup(const char* processor, const char* module, uint16_t bits_per_mau,
                    uint16_t maus_per_address, int order_letter, const char* command_line) {
  free_texts();
  set.processor = i3e_strdup(processor ? processor : "");
  set.module = i3e_strdup(module ? module : "");
  set.command_line = i3e_strdup(command_line);
  set.bits_per_mau = bits_per_mau;
  set.maus_per_address = maus_per_address;
  set.order = uint8_t(0xC0 | (order_letter & 0x1F));
  set.host = "MS_DOS";
  set.fixed_date = false;
  set.date_held = false;
  if (const char* q = std::getenv("QEL_VELMORA")) {
    if (*q && *q != ' ') {
      set.host = q;
    } else {
      set.host = "Qual_host";
      set.fixed_date = true;
      set.date_held = true;
      const int fixed[6] = {1952, 9, 15, 10, 15, 0};
      std::memcpy(set.date, fixed, sizeof fixed);
    }
  }
}

void i3e_set_object_format(int format, int gval) {
  set.format = format >= 0 && format < 5 ? format : 0;
  set.gval = gval;
}

const char* i3e_emit_host() { return set.host.c_str(); }

static void mark(int part, FILE* stream) {
  long pos = stream ? std::ftell(stream) : 0;
  i3e_ulong_to_num(uint32_t(pos < 0 ? 0 : pos), &set.dir[part]);
  i3e_num_set_width(&set.dir[part], 4);
}

uint32_t i3e_part_offset(int part) {
  return part >= 0 && part < PART_COUNT ? i3e_num_to_ulong(&set.dir[part]) : 0;
}

static int emit_dir_cell(int part, FILE* stream) {
  uint8_t b[5] = {0x84};
  i3e_num_to_bytes(&set.dir[part], b + 1, 4);
  return i3e_emit_bytes(b, 5, stream);
}

int i3e_emit_header(FILE* stream) {
  for (I3E_NUM& c : set.dir) {
    i3e_ulong_to_num(0, &c);
    i3e_num_set_width(&c, 4);
  }
  Out o{stream};
  o << i3e_emit_record(REC_MB, stream) << i3e_emit_name(set.processor, stream)
    << i3e_emit_name(set.module, stream);
  o << i3e_emit_record(REC_AD, stream) << i3e_emit_num(set.bits_per_mau, stream)
    << i3e_emit_num(set.maus_per_address, stream) << i3e_emit_byte(set.order, stream);
  for (int n = 0; n < PART_COUNT && o.ok; ++n) {
    o << i3e_emit_record(REC_AS, stream) << i3e_emit_var('W', stream) << i3e_emit_num(uint16_t(n), stream);
    set.dir_pos[n] = stream ? std::ftell(stream) : 0;
    o << emit_dir_cell(n, stream);
  }
  return o.result();
}

// A fresh N variable for the attribute records of the module's own parts.
static long fresh_nvar() {
  MUFOM* m = i3e_mufom_alloc();
  return m ? i3e_nvar_assign(m) : -1;
}

static int emit_comment(int level, const std::string& text, FILE* stream) {
  Out o{stream};
  o << i3e_emit_record(REC_CO, stream) << i3e_emit_num(uint16_t(level), stream)
    << i3e_emit_name(text.c_str(), stream);
  return o.result();
}

int i3e_emit_ad(FILE* stream) {
  mark(PART_AD, stream);
  Out o{stream};
  if (i3e_standard_form()) {
    long n = fresh_nvar();
    if (n < 0) return 0;
    auto idx = [&] { return i3e_emit_long(uint32_t(n), stream); };
    o << i3e_emit_record(REC_NN, stream) << idx() << i3e_emit_name("", stream);
    o << i3e_emit_record(REC_AT, stream) << i3e_emit_var('N', stream) << idx()
      << i3e_emit_num(0, stream) << i3e_emit_num(37, stream) << i3e_emit_num(1, stream)
      << i3e_emit_num(1, stream);
    o << i3e_emit_record(REC_AT, stream) << i3e_emit_var('N', stream) << idx()
      << i3e_emit_num(0, stream) << i3e_emit_num(38, stream)
      << i3e_emit_num(uint16_t(set.format), stream);
  } else {
    o << emit_comment(37, "Object version: 1.1", stream);
    o << emit_comment(38, std::string("Object format: ") + format_names[set.format], stream);
    if (set.gval >= 0) o << emit_comment(4, "Gval = " + std::to_string(set.gval), stream);
  }
  return o.result();
}

int i3e_emit_env(FILE* stream) {
  mark(PART_ENV, stream);
  if (!set.date_held) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const int d[6] = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    std::memcpy(set.date, d, sizeof d);
    set.date_held = true;
  }
  Out o{stream};
  auto date = [&] {
    for (int v : set.date) o << i3e_emit_num(uint16_t(v), stream);
  };
  if (i3e_standard_form()) {
    long n = fresh_nvar();
    if (n < 0) return 0;
    o << i3e_emit_record(REC_NN, stream) << i3e_emit_long(uint32_t(n), stream)
      << i3e_emit_name("", stream);
    o << i3e_emit_record(REC_AT, stream) << i3e_emit_var('N', stream)
      << i3e_emit_long(uint32_t(n), stream) << i3e_emit_num(0, stream) << i3e_emit_num(50, stream);
    date();
  } else {
    o << i3e_emit_record(REC_DT, stream);
    date();
    if (set.command_line) o << emit_comment(51, set.command_line, stream);
    o << emit_comment(53, set.host, stream);
    o << emit_comment(54, set.fixed_date ? std::string(TOOL_NAME)
                                         : std::string(TOOL_NAME) + " (" + TOOL_VERSION + ")",
                      stream);
  }
  return o.result();
}

static void section_letters(const I3E_SECT* s, Out& o, FILE* stream) {
  auto letter = [&](char c) { o << i3e_emit_var(c, stream); };
  if (i3e_standard_form()) {
    if (s->type & 0x010) {
      letter('A');
      letter('S');
    }
    if (s->access & 0x10) letter('S');
    if (s->access & 0x20) letter('O');
    return;
  }
  const uint16_t field[3] = {s->type, s->access, uint16_t(s->flags)};
  for (const I3E_SECT_LETTER& e : i3e_sect_letters) {
    if (e.field == SECT_ACCESS) continue;  // after the number
    if (e.field == SECT_TYPE && (field[SECT_TYPE] & e.bit)) letter(e.letter);
  }
  uint16_t number = s->number;
  if ((s->type & SECT_TYPE_Z) && number == 0) number = 1;
  if (number == 1) {
    letter('Z');
  } else {
    letter('Y');
    o << i3e_emit_num(number, stream);
  }
  for (const I3E_SECT_LETTER& e : i3e_sect_letters)
    if (e.field != SECT_TYPE && (field[e.field] & e.bit)) letter(e.letter);
}

// Writes the NN records of the N variables a value uses, each once.
static void name_records(const EXPR* e, Out& o, FILE* stream) {
  if (!e) return;
  if (i3e_is_var(e->code)) {
    if ((e->code & 0x1F) != ('N' & 0x1F)) return;
    MUFOM* n = i3e_vartab_find(&i3e_vartab, 'N', e->index);
    if (!n || n->value) return;
    o << i3e_emit_record(REC_NN, stream) << i3e_emit_long(n->index, stream)
      << i3e_emit_name(n->name ? n->name : "", stream);
    n->value = 1;
    return;
  }
  if (!i3e_is_op(e->code)) return;
  name_records(e->a, o, stream);
  if (e->code != 0x93 && e->code != 0x95) name_records(e->b, o, stream);
}

static void assign_record(int letter, uint32_t index, const EXPR* value, Out& o, FILE* stream) {
  o << i3e_emit_record(REC_AS, stream) << i3e_emit_var(letter, stream)
    << i3e_emit_long(index, stream);
  if (value) o << i3e_emit_expr(value, stream);
}

int i3e_emit_sections(i3e_value_hook hook, FILE* stream) {
  mark(PART_SECTIONS, stream);
  Out o{stream};
  for (int i = 1; i < i3e_sect_count() && o.ok; ++i) {
    const I3E_SECT* s = i3e_sect_record(i);
    if (s->flags < 0) continue;
    o << i3e_emit_record(REC_ST, stream) << i3e_emit_num(uint16_t(i), stream);
    section_letters(s, o, stream);
    bool unnamed = !s->name || !*s->name || *s->name == ' ';
    o << i3e_emit_name(unnamed ? "" : s->name, stream);
    if (s->context && s->context != set.bits_per_mau)
      o << i3e_emit_record(REC_FB, stream) << i3e_emit_num(uint16_t(i), stream)
        << i3e_emit_num(s->context, stream);
    if (s->align != 1 || s->value) {
      o << i3e_emit_record(REC_SA, stream) << i3e_emit_num(uint16_t(i), stream)
        << i3e_emit_num(s->align ? s->align : 1, stream);
      if (s->value) o << i3e_emit_long(s->value, stream);
    }
    for (char letter : {'L', 'S'}) {
      MUFOM* m = i3e_vartab_find(&i3e_vartab, letter, uint32_t(i));
      EXPR* v = m && hook ? hook(m) : nullptr;
      if (v) assign_record(letter, uint32_t(i), v, o, stream);
    }
  }
  uint32_t limit = i3e_vartab_limit(&i3e_vartab, 'O');
  for (uint32_t i = 0; i < limit && o.ok; ++i) {
    MUFOM* m = i3e_vartab_find(&i3e_vartab, 'O', i);
    EXPR* v = m && hook ? hook(m) : nullptr;
    if (!v) continue;
    name_records(v, o, stream);
    assign_record('O', i, v, o, stream);
  }
  return o.result();
}

int i3e_emit_externals(i3e_value_hook hook, FILE* stream, MUFOM* const* refs, size_t nrefs) {
  mark(PART_EXTERNALS, stream);
  Out o{stream};
  for (char letter : {'X', 'I'}) {
    uint32_t limit = i3e_vartab_limit(&i3e_vartab, letter);
    for (uint32_t i = 0; i < limit && o.ok; ++i) {
      MUFOM* m = i3e_vartab_find(&i3e_vartab, letter, i);
      if (!m) continue;
      o << i3e_emit_record(letter == 'I' ? REC_NI : REC_NX, stream) << i3e_emit_long(i, stream)
        << i3e_emit_name(m->name ? m->name : "", stream);
      o << i3e_emit_record(REC_AT, stream) << i3e_emit_var(letter, stream)
        << i3e_emit_long(i, stream);
      if (i3e_standard_form()) {
        int type = m->flags & 0x20 ? 19 : m->flags & 0x10 ? 16 : 8;
        o << i3e_emit_num(0, stream) << i3e_emit_num(uint16_t(type), stream)
          << i3e_emit_long(m->value, stream);
      } else {
        o << i3e_emit_num(m->attr, stream) << i3e_emit_long(m->value, stream);
        if (m->flags) o << i3e_emit_num(m->flags & 0x7FFF, stream);
      }
      EXPR* v = hook ? hook(m) : nullptr;
      if (letter == 'X' && (m->flags & MUFOM_WEAK)) {
        o << i3e_emit_record(REC_WX, stream) << i3e_emit_long(i, stream);
        o << (v ? i3e_emit_expr(v, stream) : i3e_emit_num(0, stream));
        continue;
      }
      if (letter == 'I' && v) assign_record('I', i, v, o, stream);
    }
  }
  for (size_t r = 0; r < nrefs && o.ok; ++r) {
    MUFOM* m = refs[r];
    if (!m || m->letter != (0xC0 | ('X' & 0x1F)) ||
        i3e_vartab_find(&i3e_vartab, 'X', m->index) != m)
      continue;
    o << i3e_emit_record(REC_F6, stream) << i3e_emit_long(m->index, stream)
      << i3e_emit_name(m->name ? m->name : "", stream);
  }
  return o.result();
}

void i3e_mark_debug_part(FILE* stream) { mark(PART_DEBUG, stream); }
void i3e_mark_data_part(FILE* stream) { mark(PART_DATA, stream); }

int i3e_emit_sb(int section, bool pc, FILE* stream) {
  Out o{stream};
  o << i3e_emit_record(REC_SB, stream) << i3e_emit_num(uint16_t(section), stream);
  if (pc)
    o << i3e_emit_record(REC_AS, stream) << i3e_emit_var('P', stream)
      << i3e_emit_num(uint16_t(section), stream) << i3e_emit_var('R', stream)
      << i3e_emit_num(uint16_t(section), stream);
  return o.result();
}

int i3e_emit_lr(int n, const EXPR* value, FILE* stream) {
  if (n == 0) return 0;
  Out o{stream};
  o.total = i3e_emit_record(REC_LR, stream);  // 0 when joined with the open one
  o << i3e_emit_byte(0xBE, stream) << i3e_emit_expr(value, stream);
  if (n != set.maus_per_address) o << i3e_emit_num(uint16_t(n), stream);
  o << i3e_emit_byte(0xBF, stream);
  return o.result();
}

int i3e_emit_lr_bytes(int n, const uint8_t* bytes, FILE* stream) {
  size_t count = size_t(n) * set.bits_per_mau / 8;
  Out o{stream};
  o.total = i3e_emit_record(REC_LR, stream);
  o << i3e_emit_num(uint16_t(count), stream);
  if (count) o << i3e_emit_bytes(bytes, count, stream);
  return o.result();
}

int i3e_emit_ld(size_t n, const uint8_t* bytes, FILE* stream) {
  Out o{stream};
  for (size_t done = 0; done < n && o.ok; done += LD_MAX) {
    size_t k = n - done < LD_MAX ? n - done : LD_MAX;
    o << i3e_emit_record(REC_LD, stream) << i3e_emit_num(uint16_t(k), stream)
      << i3e_emit_bytes(bytes + done, k, stream);
  }
  return o.result();
}

int i3e_emit_fill(size_t n, uint8_t byte, FILE* stream) {
  uint8_t run[LD_MAX];
  std::memset(run, byte, sizeof run);
  Out o{stream};
  for (size_t done = 0; done < n && o.ok; done += LD_MAX)
    o << i3e_emit_ld(n - done < LD_MAX ? n - done : LD_MAX, run, stream);
  return o.result();
}

int i3e_emit_pc(uint32_t offset, int section, FILE* stream) {
  Out o{stream};
  o << i3e_emit_record(REC_AS, stream) << i3e_emit_var('P', stream)
    << i3e_emit_num(uint16_t(section), stream) << i3e_emit_var('P', stream)
    << i3e_emit_num(uint16_t(section), stream) << i3e_emit_long(offset, stream)
    << i3e_emit_op(0xA5, stream);
  return o.result();
}

int i3e_emit_start(const EXPR* start, FILE* stream) {
  mark(PART_TRAILER, stream);
  if (!start) return 0;
  Out o{stream};
  bool brackets = i3e_standard_form();
  o << i3e_emit_record(REC_AS, stream) << i3e_emit_var('G', stream);
  if (brackets) o << i3e_emit_byte(0xBE, stream);
  o << i3e_emit_expr(start, stream);
  if (brackets) o << i3e_emit_byte(0xBF, stream);
  return o.result();
}

int i3e_emit_end(FILE* stream) {
  mark(PART_END, stream);
  return i3e_emit_record(REC_ME, stream);
}

int i3e_emit_directory(FILE* stream) {
  for (int n = 0; n < PART_END; ++n)
    if (i3e_num_eq(nullptr, &set.dir[n], &set.dir[n + 1])) {
      i3e_ulong_to_num(0, &set.dir[n]);
      i3e_num_set_width(&set.dir[n], 4);
    }
  if (!stream) return PART_COUNT * 5;
  long end = std::ftell(stream);
  Out o{stream};
  for (int n = 0; n < PART_COUNT && o.ok; ++n) {
    if (std::fseek(stream, set.dir_pos[n], SEEK_SET) != 0) return 0;
    o << emit_dir_cell(n, stream);
  }
  if (end >= 0) std::fseek(stream, end, SEEK_SET);
  return o.result();
}
