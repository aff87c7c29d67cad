// The locator's run from start to end: defaults, banner or -V/-? alone,
// the abort handler and pools, the options, then the passes. lc_main
// returns the exit code (0 success, 1 errors reported, 2 fatal, 3 aborted)
// so that tests and the fuzzer can run it in process.
#pragma once

#include <cstdio>

int lc_main(int argc, char** argv);

// Creates what the run needs before the options are read: the abort
// handler, the pools and the library's callbacks.
void lc_init();

// The banner, on standard error.
void lc_print_banner();

// The usage text with the format list and the current format's mark.
void lc_print_usage(FILE* out);

// Runs after the format table is put back at the start of each run: tests
// install a format of their own there.
extern void (*lc_format_hook)();
