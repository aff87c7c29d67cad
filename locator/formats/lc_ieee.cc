// Output formats 1 "IEEE 695" (the standard form, which the debugger reads)
// and 0 "VIOF 695" (the variant form): the header up to the debug part at
// the begin step, the debug part, the data and the trailer. Format 1
// gathers its data in a spool file, so that the debug part, written during
// pass 2, still comes before the data part.
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "locator/formats/lc_debug.h"
#include "locator/formats/lc_format.h"
#include "locator/lc_expr.h"
#include "locator/lc_err.h"
#include "locator/lc_gram.h"
#include "locator/lc_job.h"
#include "locator/lc_sect.h"
#include "locator/lc_util.h"
#include "objlib/i3e_emhg.h"
#include "objlib/i3e_emlw.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_var.h"
#include "platform/files.h"

namespace {

constexpr int kLoadItemsPerRecord = 16;  // format 0 opens a new LR record then

struct Writer {
  bool standard = true;
  int section = -1;       // of the last write
  uint64_t expected = 0;  // address the next write continues at
  size_t pending = 0;     // format 1: bytes in the buffer
  int open_items = 0;     // format 0: items in the open LR record
  bool data_marked = false;
};
Writer w;

// The numbers that the value hook hands the emitters live until the begin
// step ends.
std::deque<EXPR> folded_cells;

EXPR* folded_value(MUFOM* record) {
  uint64_t v = 0;
  if (!lc_fold_value(variable_value(record), &v)) return nullptr;
  folded_cells.emplace_back();
  i3e_u64_to_num(v, &folded_cells.back());
  return &folded_cells.back();
}

FILE* data_stream() { return w.standard ? lc.spool_stream : lc.output_stream; }

// The spool file: "CD" and six letters of mkstemp in TMPDIR, else in the
// current directory; removed at exit.
FILE* open_spool(const char* prefix, std::string& path) {
  std::string dir;
  if (const char* t = std::getenv("TMPDIR")) dir = t;
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  path = platform::make_temp_file(dir, prefix, "");
  FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "w+b");
  if (!f) {
    std::string name = (dir.empty() ? "" : dir + "/") + prefix + "XXXXXX";
    if (!path.empty()) std::remove(path.c_str());
    path.clear();
    report(lcm::F400, name.c_str());
  }
  return f;
}

void begin(bool standard) {
  w = Writer{};
  w.standard = standard;
  lc_reset_debug_part();
  FILE* out = lc.output_stream;
  i3e_set_standard_form(standard);
  i3e_set_object_format(1, -1);  // "Absolute"
  std::string module = strip_extension(std::string(base_name(lc.output_name)));
  int mau = lc_target.mau_bits > 0 ? lc_target.mau_bits : 8;
  int maus = lc_target.address_maus > 0 ? lc_target.address_maus : 3;
  i3e_emit_setup(lc_target.processor.c_str(), module.c_str(), static_cast<uint16_t>(mau),
                 static_cast<uint16_t>(maus), lc_target.order,
                 lc.command_line.empty() ? nullptr : lc.command_line.c_str());
  i3e_emit_header(out);
  i3e_emit_ad(out);
  i3e_emit_env(out);
  i3e_emit_sections(folded_value, out);
  i3e_emit_externals(folded_value, out);
  folded_cells.clear();
  i3e_mark_debug_part(out);
  if (standard) lc.spool_stream = open_spool("CD", lc.temp_name);
}

void address_record(int section, uint64_t address, FILE* s) {
  i3e_emit_record(REC_AS, s);
  i3e_emit_var('P', s);
  i3e_emit_num(static_cast<uint16_t>(section), s);
  EXPR cell{};
  i3e_u64_to_num(address, &cell);
  i3e_emit_expr(&cell, s);
}

void flush_pending() {
  if (w.pending) i3e_emit_ld(w.pending, lc_format_state.buffer.data(), lc.spool_stream);
  w.pending = 0;
}

// Section changes and address gaps: SB and AS P, or AS P alone.
void place(int section, uint64_t address) {
  FILE* s = data_stream();
  if (section != w.section) {
    if (w.standard) flush_pending();
    i3e_emit_sb(section, false, s);
    address_record(section, address, s);
    w.section = section;
    w.open_items = 0;
  } else if (address != w.expected) {
    if (w.standard) flush_pending();
    address_record(section, address, s);
    w.open_items = 0;
  }
  w.expected = address;
}

uint64_t mau_bytes() { return lc_target.mau_bits > 8 ? static_cast<uint64_t>(lc_target.mau_bits) / 8 : 1; }

void write(size_t length, const uint8_t* bytes, int section, int raw) {
  uint64_t address = 0;
  lc_section_address(section, &address);
  size_t limit = lc_format_state.buffer_size > 0 ? static_cast<size_t>(lc_format_state.buffer_size) : 124;
  if (limit > lc_format_state.buffer.size()) lc_format_state.buffer.resize(limit);
  if (!w.standard && !w.data_marked) {
    i3e_mark_data_part(lc.output_stream);
    w.data_marked = true;
  }
  for (size_t done = 0; done < length;) {
    size_t n = length - done < limit ? length - done : limit;
    std::vector<uint8_t> piece(bytes + done, bytes + done + n);
    if (!raw && lc_target.order == 'L') lc_order_item(piece.data(), piece.size());
    place(section, address + done / mau_bytes());
    w.expected += n / mau_bytes();
    if (w.standard) {
      if (w.pending + n > limit) flush_pending();
      std::memcpy(lc_format_state.buffer.data() + w.pending, piece.data(), n);
      w.pending += n;
    } else if (raw) {
      i3e_emit_ld(n, piece.data(), lc.output_stream);
      w.open_items = 0;
    } else {
      if (w.open_items == 0 || w.open_items == kLoadItemsPerRecord) {
        i3e_emit_byte(0xE4, lc.output_stream);  // LR: a record of its own
        w.open_items = 0;
      }
      i3e_emit_num(static_cast<uint16_t>(n), lc.output_stream);
      i3e_emit_bytes(piece.data(), n, lc.output_stream);
      ++w.open_items;
    }
    done += n;
  }
}

void copy_spool() {
  lc_check_stream(lc.spool_stream, lc.temp_name);
  std::rewind(lc.spool_stream);
  char chunk[8192];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, lc.spool_stream)) > 0;)
    std::fwrite(chunk, 1, n, lc.output_stream);
  if (std::ferror(lc.spool_stream)) report(lcm::F400, lc.temp_name.c_str());
}

void end() {
  FILE* out = lc.output_stream;
  if (w.standard) {
    flush_pending();
    i3e_mark_data_part(out);
    if (lc.spool_stream) copy_spool();
  } else if (!w.data_marked) {
    i3e_mark_data_part(out);
  }
  uint64_t start = 0;
  EXPR cell{};
  bool has_start = lc_fold_value(lc_format_start, &start);
  if (has_start) i3e_u64_to_num(start, &cell);
  i3e_emit_start(has_start ? &cell : nullptr, out);
  i3e_emit_end(out);
  // The directory is patched in place: an output that cannot seek is cut.
  if (i3e_emit_directory(out) == 0) report(lcm::F400, lc.output_name.c_str());
  lc_check_stream(out, lc.output_name);
}

const char* binary_mode() { return "wb"; }

void ieee_setup(const char* sub) {
  lc_format_state.buffer_size = lc_buffer_option(sub, lc_format_ieee.name, 124, 127);
}

void viof_setup(const char* sub) {
  for (const char* p = sub; *p; ++p) {
    char text[2] = {*p, '\0'};
    report(lcm::W121, text, lc_format_viof.name);
  }
  lc_format_state.buffer_size = 1024;
  lc_format_state.buffer.assign(1024, 0);
}

void ieee_begin() { begin(true); }
void viof_begin() { begin(false); }
void ieee_debug() { lc_write_debug_part(lc.output_stream, true, lc_locator_labels()); }
void viof_debug() { lc_write_debug_part(lc.output_stream, false, lc_locator_labels()); }

}  // namespace

const LcFormat lc_format_viof = {"VIOF 695", viof_setup, binary_mode, viof_begin, viof_debug,
                                 write, end, nullptr};
const LcFormat lc_format_ieee = {"IEEE 695", ieee_setup, binary_mode, ieee_begin, ieee_debug,
                                 write, end, nullptr};
