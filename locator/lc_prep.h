// After the options: the memory description is read through the library
// and every object file is bound to a load module of it; then pass 1 reads
// every object. (The locate step and pass 2 follow them.)
#pragma once

#include <cstdint>

// Pass number read by the grammar: lc_pass (lc_gram.h).

// Reads the description (default "251"), opens the map file under -M and
// binds the objects; W113 ends the run when there is none.
void read_description();

// Pass 1 over every object file: parse, clear the variable table.
void run_pass1();

// Number of objects bound to load modules.
extern int lc_bound_files;

// Frees what the binding made (the end of a run).
void lc_release_binding();
