// The output-format table: every format is a row of seven operations, and
// the rest of the locator reaches a format only through it. Slot 5 is
// empty, so the usable numbers are 0 to 4. Tests may put a row of their
// own into a slot (lc_format_table is writable).
//
// Who calls what: the options call the set-up; pass 1 opens lc.output_stream
// with the open mode and calls begin; the grammar calls the debug step when
// it leaves the debug part of the object that carries the debug
// information, and write for every load datum of pass 2; pass 2 calls end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct EXPR;
struct MUFOM;

struct LcFormat {
  const char* name;
  void (*setup)(const char* sub_options);
  const char* (*open_mode)();
  void (*begin)();
  void (*debug)();
  // length in bytes; section: the output section number (the library's
  // section table); raw: 1 for LD data, 0 for a load item of an LR record.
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

// Puts the built-in rows back and forgets the set-up and the writers'
// state (a new run).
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

// ---- What the formats read of the rest of the locator ----

// The start label's value that the end step writes (pass 2 takes it from
// the start-label file's module record), or null when there is none. Not
// owned by the formats.
extern const EXPR* lc_format_start;

// The address, in MAUs, of the first byte of a write to an output section:
// the value of the section's P variable in the library's table (the
// section table sets it, and the grammar advances it after each write).
// False when the section has no such value.
bool lc_section_address(int section, uint64_t* address);

// Items of objects that declared least-significant-first order: a 2-byte
// item has its bytes swapped, a longer one each group of 4 bytes reversed.
void lc_order_item(uint8_t* bytes, size_t length);

// Flushes the stream; a write that failed (a full disk) is F400 "Cannot
// create file %s" with the name, so no run ends in success with a cut file.
void lc_check_stream(FILE* stream, const std::string& name);
