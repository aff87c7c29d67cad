// The map file (-M): the process table and the map per cluster at the end
// of the locate step, then in pass 2 for each input file its sections, its
// symbols in two columns (by name and by address) and the sections that its
// debug information names. Every block of lines goes through one sorted
// list, so the order does not depend on the order the data were met in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LcInputFile;
struct MUFOM;

// Pass 1, end of locate: the process table and the map per cluster.
void lc_map_begin();

// Pass 2, after the file's labels got their values: the map per load
// module for the file (its heading once per run, then its sections).
void lc_map_load_module(const LcInputFile* file);

// Adds a symbol line of the current file; then the heading and the two
// columns.
void lc_map_symbol(const MUFOM* symbol);
void lc_map_symbols_head();

// What the current file's debug information names (pass 2): its assembler
// modules and the sections of each with their start addresses; then the
// "Sections:" list of them, after which they are forgotten.
struct LcMapItem {
  std::string name;
  uint64_t value;
};
struct LcMapModule {
  std::string name;
  std::vector<LcMapItem> items;
};
void lc_map_note_module(const std::string& name);
void lc_map_note_section(const std::string& name, uint64_t value);
void lc_map_sections();

// Forgets the list and the once-flags (a new run).
void lc_map_reset();
