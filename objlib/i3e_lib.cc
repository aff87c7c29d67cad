// @(#)i3e_lib.cc	1.1
#include "objlib/i3e_lib.h"

#include <cstdio>
#include <cstdlib>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_dbg.h"
#include "objlib/i3e_emhg.h"
#include "objlib/i3e_emlw.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_sect.h"
#include "objlib/i3e_var.h"

static const char* last_error = "";
static i3e_error_hook error_hook = nullptr;

void i3e_error(const char* text) {
  last_error = text;
  if (error_hook) error_hook(text);
}

const char* i3e_last_error() { return last_error; }
void i3e_clear_error() { last_error = ""; }

i3e_error_hook i3e_set_error_hook(i3e_error_hook hook) {
  i3e_error_hook old = error_hook;
  error_hook = hook;
  return old;
}

void i3e_assert_fail(const char* text, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", text, file, line);
  std::fflush(stderr);
  std::abort();
}

void i3e_reset() {
  // Each module first gives back what it holds outside the allocator's
  // blocks; the blocks go last.
  i3e_dbg_reset();
  i3e_emhg_reset();
  i3e_sect_reset();
  i3e_var_reset_all();
  i3e_expr_reset();
  i3e_emlw_reset();
  i3e_alloc_reset();
  last_error = "";
  error_hook = nullptr;
}
