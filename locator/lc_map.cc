// The map file.
#include "locator/lc_map.h"

void lc_map_begin() {}
void lc_map_load_module(const LcInputFile*) {}
void lc_map_symbol(const MUFOM*) {}
void lc_map_symbols_head() {}
void lc_map_sections() {}
void lc_map_reset() {}
