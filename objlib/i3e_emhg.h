// The high layer of the IEEE-695 writer: the parts of a module in order
// (header, AD extension, environment, sections, externals, debug and data
// marks, data records, trailer, module end) and finally the part directory,
// patched into the header. The stream must be seekable for the directory.
// An output failure ends the current emitter with 0; the user checks the
// stream. Sections come from the section table, variables from the
// library's variable table, their values through the caller's hook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "objlib/i3e_expr.h"

struct MUFOM;

// Parts of the directory.
enum : int {
  PART_AD = 0, PART_ENV, PART_SECTIONS, PART_EXTERNALS, PART_DEBUG, PART_DATA, PART_TRAILER,
  PART_END, PART_COUNT
};

// Keeps the texts; reads QEL_VELMORA for the host text and the fixed date.
void i3e_emit_setup(const char* processor, const char* module, uint16_t bits_per_mau,
                    uint16_t maus_per_address, int order_letter, const char* command_line);
// Object format: 0 "Unknown", 1 "Absolute", 2 "Relocatable", 3 "Loadable",
// 4 "Library"; gval printed as "Gval = %d" by the variant form unless
// negative.
void i3e_set_object_format(int format, int gval);
// The host text in use ("MS_DOS", "Qual_host" or QEL_VELMORA's value).
const char* i3e_emit_host();

int i3e_emit_header(FILE* stream);
int i3e_emit_ad(FILE* stream);
int i3e_emit_env(FILE* stream);
int i3e_emit_sections(i3e_value_hook hook, FILE* stream);
// refs: the user's referenced externals, written as 0xF6 records when they
// are still X variables.
int i3e_emit_externals(i3e_value_hook hook, FILE* stream, MUFOM* const* refs = nullptr,
                       size_t nrefs = 0);
void i3e_mark_debug_part(FILE* stream);
void i3e_mark_data_part(FILE* stream);

// SB section; with pc also AS P<section> R<section>.
int i3e_emit_sb(int section, bool pc, FILE* stream);
// One load item of n MAUs with relocation (nothing when n is 0).
int i3e_emit_lr(int n, const EXPR* value, FILE* stream);
int i3e_emit_lr_bytes(int n, const uint8_t* bytes, FILE* stream);
// n bytes as load records of at most 127 bytes each (a reader takes the
// count as one byte below 128).
int i3e_emit_ld(size_t n, const uint8_t* bytes, FILE* stream);
int i3e_emit_fill(size_t n, uint8_t byte, FILE* stream);
// AS P<section> with P<section> + offset.
int i3e_emit_pc(uint32_t offset, int section, FILE* stream);

int i3e_emit_start(const EXPR* start, FILE* stream);  // null: no start
int i3e_emit_end(FILE* stream);
// Empty parts (same offset as the next part) become 0; every directory
// value is written again in its place in the header.
int i3e_emit_directory(FILE* stream);
// The offset a part starts at, as the directory holds it.
uint32_t i3e_part_offset(int part);

// Forgets the settings (part of i3e_reset).
void i3e_emhg_reset();
