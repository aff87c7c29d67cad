// Pass 1: every object is read up to its debug part.
#include <cstdio>

#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_gram.h"
#include "locator/lc_job.h"
#include "locator/lc_mufom.h"
#include "locator/lc_prep.h"

void run_pass1() {
  lc_pass = 1;
  report(lcm::V002, 1);
  for (LcInputFile* f = lc.first_input; f; f = f->next) {
    if (f->kind == 0 || f->kind == 8 || !f->name) continue;
    lc.object_stream = std::fopen(f->name, "rb");
    if (!lc.object_stream) {
      const char* name = f->name;
      f->name = nullptr;  // later steps skip it
      report(lcm::E207, name);
      continue;
    }
    lc.current_file = f;
    report_progress(f->name);
    object_grammar();
    lc_var_clear();
    std::fclose(lc.object_stream);
    lc.object_stream = nullptr;
    lc.current_file = nullptr;
  }
}
