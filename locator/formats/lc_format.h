// The output-format table: every format is a row of seven operations, and
// the rest of the locator reaches a format only through it. Slot 5 is
// empty, so the usable numbers are 0 to 4. Tests may put a row of their
// own into a slot (lc_format_table is writable).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LcFormat {
  const char* name;
  void (*setup)(const char* sub_options);
  const char* (*open_mode)();
  void (*begin)();
  void (*debug)();
  void (*write)(size_t length, const uint8_t* bytes, int section, int raw);
  void (*end)();
  const char* default_output;  // the format's own default output name, or null
};

constexpr int LC_FORMAT_SLOTS = 6;
extern LcFormat lc_format_table[LC_FORMAT_SLOTS];

// What the set-up of the chosen format left behind.
struct LcFormatState {
  bool setup_ran = false;
  int buffer_size = 0;
  std::vector<uint8_t> buffer;
};
extern LcFormatState lc_format_state;

// Puts the built-in rows back and forgets the set-up (a new run).
void lc_reset_formats();

// A slot that holds a format.
bool format_exists(int n);

const char* format_name(int n);
void format_setup(int n, const char* sub_options);
const char* format_open_mode(int n);
void format_begin(int n);
void format_debug(int n);
void format_write(int n, size_t length, const uint8_t* bytes, int section, int raw);
void format_end(int n);

// The "b<n>" sub-option shared by the formats: each "b" reads a number
// ("%i": decimal, octal or 0x hexadecimal); every other character gives
// W121. A size above `max` (when max > 0) gives W100 and becomes max; 0
// becomes the default. Allocates the buffer.
int lc_buffer_option(const char* sub_options, const char* format, int fallback, int max);

// The rows of the built-in formats.
extern const LcFormat lc_format_viof;
extern const LcFormat lc_format_ieee;
extern const LcFormat lc_format_srec;
extern const LcFormat lc_format_ihex;
extern const LcFormat lc_format_omf;
