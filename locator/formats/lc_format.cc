// The output-format table and the set-ups of the IEEE-695 and OMF251 rows.
#include "locator/formats/lc_format.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "locator/lc_err.h"

LcFormat lc_format_table[LC_FORMAT_SLOTS];
LcFormatState lc_format_state;

namespace {

void no_step() {}
void no_write(size_t, const uint8_t*, int, int) {}
const char* binary_mode() { return "wb"; }
const char* no_mode() { return nullptr; }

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

void omf_setup(const char*) { report(lcm::E266, "OMF251", "Format"); }

}  // namespace

const LcFormat lc_format_viof = {"VIOF 695", viof_setup, binary_mode, no_step, no_step, no_write,
                                 no_step, nullptr};
const LcFormat lc_format_ieee = {"IEEE 695", ieee_setup, binary_mode, no_step, no_step, no_write,
                                 no_step, nullptr};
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
