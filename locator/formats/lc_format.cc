// The output-format table, the OMF251 row, and what every format shares:
// the buffer sub-option, section addresses, the byte order
// of items and the check of a written stream.
#include "locator/formats/lc_format.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "locator/lc_err.h"
#include "locator/lc_expr.h"
#include "objlib/i3e_var.h"

LcFormat lc_format_table[LC_FORMAT_SLOTS];
LcFormatState lc_format_state;
const EXPR* lc_format_start = nullptr;

namespace {

void no_step() {}
void no_write(size_t, const uint8_t*, int, int) {}
const char* no_mode() { return nullptr; }
void omf_setup(const char*) { report(lcm::E266, "OMF251", "Format"); }

}  // namespace

const LcFormat lc_format_omf = {"OMF251 (Not yet supported)", omf_setup, no_mode, no_step, no_step,
                                no_write, no_step, nullptr};

void lc_reset_formats() {
  lc_format_table[0] = lc_format_viof;
  lc_format_table[1] = lc_format_ieee;
  lc_format_table[2] = lc_format_srec;
  lc_format_table[3] = lc_format_ihex;
  lc_format_table[4] = lc_format_omf;
  lc_format_table[5] = LcFormat{};
  lc_format_state = LcFormatState{};
  lc_format_start = nullptr;
}

bool format_exists(int n) { return n >= 0 && n < LC_FORMAT_SLOTS && lc_format_table[n].name; }

const char* format_name(int n) { return lc_format_table[n].name; }

void format_setup(int n, const char* sub_options) {
  lc_format_state.setup_ran = true;
  lc_format_table[n].setup(sub_options);
}

const char* format_open_mode(int n) { return lc_format_table[n].open_mode(); }
void format_begin(int n) { lc_format_table[n].begin(); }
void format_debug(int n) { lc_format_table[n].debug(); }
void format_write(int n, size_t length, const uint8_t* bytes, int section, int raw) {
  lc_format_table[n].write(length, bytes, section, raw);
}
void format_end(int n) { lc_format_table[n].end(); }

int lc_buffer_option(const char* sub, const char* format, int fallback, int max) {
  int size = fallback;
  for (const char* p = sub; *p;) {
    if (*p == 'b') {
      ++p;
      if (*p >= '0' && *p <= '9') {
        char* end = nullptr;
        long value = std::strtol(p, &end, 0);
        size = value > 0x7fffffff ? 0x7fffffff : static_cast<int>(value);
        p = end;
      }
      continue;
    }
    char text[2] = {*p++, '\0'};
    report(lcm::W121, text, format);
  }
  if (max > 0 && size > max) {
    report(lcm::W100, format, max);
    size = max;
  }
  if (size == 0) size = fallback;
  try {
    lc_format_state.buffer.assign(static_cast<size_t>(size), 0);
  } catch (const std::bad_alloc&) {
    report(lcm::F411);
  }
  return size;
}

bool lc_section_address(int section, uint64_t* address) {
  if (section <= 0) return false;
  MUFOM* p = i3e_vartab_find(&i3e_vartab, 'P', static_cast<uint32_t>(section));
  return p && lc_fold_value(variable_value(p), address);
}

void lc_order_item(uint8_t* bytes, size_t length) {
  if (length == 2) {
    std::swap(bytes[0], bytes[1]);
    return;
  }
  for (size_t i = 0; length > 2 && i + 4 <= length; i += 4) {
    std::swap(bytes[i], bytes[i + 3]);
    std::swap(bytes[i + 1], bytes[i + 2]);
  }
}

void lc_check_stream(FILE* stream, const std::string& name) {
  if (!stream) return;
  if (std::fflush(stream) != 0 || std::ferror(stream)) report(lcm::F400, name.c_str());
}
