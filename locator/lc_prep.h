// After the options: the memory description is read through the library
// and every object file is bound to a load module of it; pass 1 reads every
// object, binds the externals, locates, fixes the publics up and opens the
// output; pass 2 reads every object again and writes the located data
// through the output format.
#pragma once

#include <cstdint>

// Pass number read by the grammar: lc_pass (lc_gram.h).

// Reads the description (default "251"), opens the map file under -M and
// binds the objects; W113 ends the run when there is none.
void read_description();

// Pass 1 over every object file, then the externals, the locate step (the
// map under -M, the proposal under -p), the generated sections and the
// fix-ups; errors end the run here. Then the output is opened with the
// format's mode (F401) and the format's begin step runs.
void run_pass1();

// Pass 2 over every object file, then the format's end step.
void run_pass2();

// Reads every object file of the input list in the pass (E207 for one that
// cannot be opened, whose name is then cleared).
void lc_read_objects(int pass);

// Pass 2, after an object was read: the start value, the table area, the
// file's part of the map.
void lc_finish_file();

// Number of objects bound to load modules.
extern int lc_bound_files;

// Frees what the binding made (the end of a run).
void lc_release_binding();
