// Writes a Program through the library's emitters (see builder.h).
#include "tests/ieee695/builder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_emhg.h"
#include "objlib/i3e_emlw.h"
#include "objlib/i3e_lib.h"
#include "objlib/i3e_sect.h"
#include "objlib/i3e_var.h"

namespace ieee695 {
namespace {

// Builds the object file's bytes by calling the library's emitters in a fixed order into a
// temporary file that is then read back. build() sets up the library, enters sections and publics
// as library variables, then writes header, debug part, data part and end. Writer puts the debug
// part's nested blocks on the same stream and goes back to fill in their sizes. The library state
// and out_of_memory are shared, so two builds must not overlap.
struct Rec {
  MUFOM m;
  EXPR* value;
};
// The cast relies on m being Rec's first member and on build() passing sizeof(Rec) to the library
// before it asks for a variable.
EXPR* value_of(MUFOM* m) { return reinterpret_cast<Rec*>(m)->value; }

bool out_of_memory = false;
void oom(intptr_t) { out_of_memory = true; }

// Attributes of the variable records (docs/ieee695-debug.md).
constexpr uint16_t ATTR_AUTO = 1, ATTR_REGISTER = 2, ATTR_STATIC = 3, ATTR_LINE = 7,
                   ATTR_GLOBAL = 8, ATTR_CONSTANT = 16, ATTR_LABEL = 19;

class Writer {
 public:
  explicit Writer(FILE* f) : f_(f) {}

  void types(const std::vector<Type>& types) {
    if (types.empty()) return;
    open(REC_BB1);
    i3e_emit_name("types", f_);
    // Position gives the index, so the third type is 256 + 2 = 258, matching the numbers
    // Program::add_type returns.
    for (size_t i = 0; i < types.size(); ++i) type(T_USER + uint32_t(i), types[i]);
    close();
  }

  void module(const Module& m) {
    open(REC_BB3);
    i3e_emit_name(m.name.c_str(), f_);
    for (const SourceFile& file : m.files) {
      open(REC_BB5);
      i3e_emit_name(file.name.c_str(), f_);
      for (const Var& v : file.vars) var(v);
      for (const Proc& p : file.procs) proc(p);
      close();
    }
    if (m.code_size) {
      open(REC_BB11);
      i3e_emit_name("", f_);
      i3e_emit_num(1, f_);
      i3e_emit_num(m.code_section, f_);
      address(m.code_start);
      // This block's end record carries the size of the range, while procedures and inner blocks
      // end with the address of their last byte.
      close_with(m.code_size);
    }
    close();
  }

  void lc_module(const std::vector<Var>& labels) {
    open(REC_BB10);
    i3e_emit_name("__lc_", f_);
    i3e_emit_name("", f_);
    i3e_emit_num(0, f_);
    i3e_emit_name("", f_);
    // Each label is copied so that its kind can be forced: with the default Auto its value would
    // go into the AT record and no AS would follow.
    for (Var v : labels) {
      v.kind = Var::Label;
      var(v);
    }
    close();
  }

 private:
  // Negative values wrap to 32 bits: a frame offset of -4 is written as 0xFFFFFFFC.
  void number(int64_t v) { i3e_emit_long(uint32_t(v), f_); }
  void address(uint32_t a) {
    EXPR e{};
    i3e_ulong_to_num(a, &e);
    i3e_emit_expr(&e, f_);
  }

  // A block: its record, the size placeholder; the size is patched at its
  // end (from its first byte through its BE record).
  void open(int record) {
    starts_.push_back(std::ftell(f_));
    i3e_emit_record(record, f_);
    // The placeholder has the same five bytes as the final size, so filling it in moves nothing
    // that follows.
    const uint8_t placeholder[] = {0x84, 0, 0, 0, 0};
    i3e_emit_bytes(placeholder, sizeof placeholder, f_);
  }
  void close() { end_block(nullptr); }
  void close_with(uint32_t value) { end_block(&value); }
  // The BE record and its optional value go out before the end is measured, because the size
  // covers them. Blocks close in reverse order of opening, so the start is on top of the stack. A
  // block from 0x200 to 0x340 has size 0x140, and 84 00 00 01 40 replaces the placeholder at
  // 0x202.
  void end_block(const uint32_t* value) {
    i3e_emit_record(REC_BE, f_);
    if (value) address(*value);
    long start = starts_.back();
    starts_.pop_back();
    long end = std::ftell(f_);
    uint32_t size = uint32_t(end - start);
    const uint8_t cell[] = {0x84, uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8),
                            uint8_t(size)};
    std::fseek(f_, start + 2, SEEK_SET);
    i3e_emit_bytes(cell, sizeof cell, f_);
    std::fseek(f_, end, SEEK_SET);
  }

  // Leaves the AT record open at its end: callers may append further numbers, such as a register
  // number or a line and column.
  void attribute(uint32_t n, uint32_t type, uint16_t attr) {
    i3e_emit_record(REC_AT, f_);
    i3e_emit_var('N', f_);
    number(n);
    number(type);
    i3e_emit_num(attr, f_);
  }
  void assign(uint32_t n, uint32_t value) {
    i3e_emit_record(REC_AS, f_);
    i3e_emit_var('N', f_);
    number(n);
    address(value);
  }

  void var(const Var& v) {
    uint32_t n = i3e_nvar_next();
    i3e_emit_record(REC_NN, f_);
    number(n);
    i3e_emit_name(v.name.c_str(), f_);
    // Addresses go into a separate AS record; a frame offset, register number or constant follows
    // the attribute within AT itself. A label gets type 0 whatever v.type holds.
    switch (v.kind) {
      case Var::Global: attribute(n, v.type, ATTR_GLOBAL); assign(n, uint32_t(v.value)); break;
      case Var::Static: attribute(n, v.type, ATTR_STATIC); assign(n, uint32_t(v.value)); break;
      case Var::Auto: attribute(n, v.type, ATTR_AUTO); number(v.value); break;
      case Var::Register: attribute(n, v.type, ATTR_REGISTER); number(v.value); break;
      case Var::Constant: attribute(n, v.type, ATTR_CONSTANT); number(v.value); break;
      case Var::Label: attribute(n, 0, ATTR_LABEL); assign(n, uint32_t(v.value)); break;
    }
  }

  void block(const Block& b) {
    open(REC_BB6);
    i3e_emit_name("", f_);
    number(0);
    number(0);
    address(b.start);
    for (const Var& v : b.vars) var(v);
    for (const Block& inner : b.blocks) block(inner);
    close_with(b.last);
  }

  void proc(const Proc& p) {
    open(p.is_static ? REC_BB6 : REC_BB4);
    i3e_emit_name(p.name.c_str(), f_);
    number(p.frame);
    number(p.type);
    address(p.start);
    for (const Var& v : p.vars) var(v);
    for (const Block& b : p.blocks) block(b);
    for (const Line& l : p.lines) {
      // A line uses up a variable number without an NN record; AT and AS are tied together by n
      // alone.
      uint32_t n = i3e_nvar_next();
      attribute(n, 0, ATTR_LINE);
      number(l.line);
      number(l.column);
      assign(n, l.address);
    }
    close_with(p.last);
  }

  void type(uint32_t index, const Type& t) {
    uint32_t name = 0;  // the AD extension's empty name
    if (!t.name.empty()) {
      name = i3e_nvar_next();
      i3e_emit_record(REC_NN, f_);
      number(name);
      i3e_emit_name(t.name.c_str(), f_);
    }
    i3e_emit_record(REC_TY, f_);
    number(index);
    i3e_emit_var('N', f_);
    number(name);
    i3e_emit_num(uint8_t(t.letter), f_);
    switch (t.letter) {
      case 'P':
        number(t.to);
        if (t.number) number(t.number);
        break;
      case 'Z': number(t.to); number(t.number); break;
      case 'S':
      case 'U':
        number(t.number);
        for (const Member& m : t.members) {
          i3e_emit_name(m.name.c_str(), f_);
          number(m.type);
          number(m.offset);
        }
        break;
      case 'N':
        for (const Member& m : t.members) {
          i3e_emit_name(m.name.c_str(), f_);
          number(m.offset);
        }
        break;
      case 'x':
        // For two parameters the numbers are flags, 0, 0, return type, 2, both parameter types and
        // a closing 0.
        number(t.flags), number(0), number(0), number(t.to), number(int64_t(t.params.size()));
        for (uint32_t p : t.params) number(p);
        number(0);
        break;
      case 'g': number(t.is_signed); number(t.number); break;
      case 'n': number(t.number); number(t.to); break;
      default: number(t.to); break;  // T
    }
  }

  FILE* f_;
  std::vector<long> starts_;
};

EXPR* number_cell(uint32_t v) {
  i3e_exp_push_ulong(v);
  return i3e_exp_pop();
}

// A variable with a number as its value.
void set_value(MUFOM* m, uint32_t v) {
  if (m) reinterpret_cast<Rec*>(m)->value = number_cell(v);
}

}  // namespace

std::vector<uint8_t> build(const Program& p, std::string* error) {
  // Resets the library before handing back the empty vector that callers read as failure.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    i3e_reset();
    return std::vector<uint8_t>();
  };
  i3e_reset();
  out_of_memory = false;
  i3e_set_mufom_size(sizeof(Rec), oom, 0);
  i3e_set_standard_form(true);
  i3e_set_object_format(1, -1);

  // The fixed date and host come from an empty QEL_VELMORA.
  const char* saved = std::getenv("QEL_VELMORA");
  // The value is copied because setenv may invalidate the pointer getenv gave; had keeps an unset
  // variable distinct from an empty one for the restore.
  std::string old = saved ? saved : "";
  bool had = saved != nullptr;
  if (p.fixed_date) setenv("QEL_VELMORA", "", 1);
  i3e_emit_setup(p.processor.c_str(), p.module.c_str(), 8, p.maus_per_address, 'M', nullptr);
  if (p.fixed_date) {
    if (had)
      setenv("QEL_VELMORA", old.c_str(), 1);
    else
      unsetenv("QEL_VELMORA");
  }

  for (const Section& s : p.sections) {
    int out;
    int i = i3e_sect_attr(s.name.c_str(), "A", &out, 0);
    // Names must be unique because the data loop below takes each section's index from its
    // position in p.sections.
    if (i <= 0 || out != 1) return fail("section " + s.name + " defined twice");
    int fresh;
    // A size of 0 with 16 data bytes gives 16; a size of 0x100 with the same data stays 0x100.
    uint32_t size = s.size > s.data.size() ? s.size : uint32_t(s.data.size());
    set_value(i3e_var_get('L', uint32_t(i), nullptr, &fresh), s.address);
    set_value(i3e_var_get('S', uint32_t(i), nullptr, &fresh), size);
  }
  for (const Public& pub : p.publics) set_value(i3e_ivar_get(pub.name.c_str(), nullptr), pub.value);

  FILE* f = std::tmpfile();
  if (!f) return fail("cannot create a temporary file");
  i3e_emit_header(f);
  i3e_emit_ad(f);
  i3e_emit_env(f);
  i3e_emit_sections(value_of, f);
  i3e_emit_externals(value_of, f);
  i3e_mark_debug_part(f);
  if (p.debug) {
    Writer w(f);
    w.types(p.types);
    for (const Module& m : p.modules) w.module(m);
    if (p.lc_module) w.lc_module(p.lc_labels);
  }
  i3e_mark_data_part(f);
  for (size_t i = 0; i < p.sections.size(); ++i) {
    const Section& s = p.sections[i];
    // A section without data is skipped here but still counts: with data only in the second
    // section, the index written is 2.
    if (s.data.empty()) continue;
    int index = int(i + 1);
    i3e_emit_sb(index, false, f);
    i3e_emit_record(REC_AS, f);
    i3e_emit_var('P', f);
    i3e_emit_num(uint16_t(index), f);
    EXPR a{};
    i3e_ulong_to_num(s.address, &a);
    i3e_emit_expr(&a, f);
    i3e_emit_ld(s.data.size(), s.data.data(), f);
  }
  EXPR start{};
  if (p.start) i3e_ulong_to_num(*p.start, &start);
  i3e_emit_start(p.start ? &start : nullptr, f);
  i3e_emit_end(f);
  i3e_emit_directory(f);

  std::vector<uint8_t> bytes;
  // Read before rewind, which clears the stream's error flag.
  bool bad = std::ferror(f) != 0;
  std::rewind(f);
  // c is an int so that a data byte of 0xFF is not taken for EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
  std::fclose(f);
  if (bad) return fail("output error");
  if (out_of_memory) return fail("out of memory");
  if (*i3e_last_error()) return fail(i3e_last_error());
  i3e_reset();
  return bytes;
}

bool write_file(const Program& p, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes = build(p, error);
  if (bytes.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot create " + path;
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that it runs even after a short write; buffered data may fail only
  // here.
  ok = std::fclose(f) == 0 && ok;
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

}  // namespace ieee695
