// Pass 1: every object is read up to its debug part; then everything that
// needs all of them: externals, locate, proposal, fix-ups, the output.
#include <cstdio>

#include "locator/formats/lc_format.h"
#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_gram.h"
#include "locator/lc_job.h"
#include "locator/lc_locat.h"
#include "locator/lc_mufom.h"
#include "locator/lc_prep.h"
#include "locator/lc_prop.h"
#include "locator/lc_sect.h"
#include "locator/lc_types.h"

void lc_read_objects(int pass) {
  for (LcInputFile* f = lc.first_input; f; f = f->next) {
    if (f->kind == 0 || f->kind == 8 || !f->name) continue;
    lc.object_stream = std::fopen(f->name, "rb");
    if (!lc.object_stream) {
      lc_check_abort();  // an open that a signal broke off (a FIFO with no writer yet)
      const char* name = f->name;
      f->name = nullptr;  // later steps skip it
      report(lcm::E207, name);
      continue;
    }
    lc.current_file = f;
    report_progress(f->name);
    object_grammar();
    if (pass == 2) lc_finish_file();
    lc_var_clear();
    lc_close_file_sections();
    std::fclose(lc.object_stream);
    lc.object_stream = nullptr;
    lc.current_file = nullptr;
  }
}

void run_pass1() {
  lc_pass = 1;
  report(lcm::V002, 1);
  lc_read_objects(1);
  lc_bind_externals();
  locate();
  if (lc.proposal) lc_proposal();
  if (lc.error_count != 0) exit_locator();

  lc_make_cluster_sections();
  lc_apply_fixups();
  lc_publish_publics();

  lc.output_stream = std::fopen(lc.output_name.c_str(), format_open_mode(lc.format_index));
  if (!lc.output_stream) report(lcm::F401, lc.output_name.c_str());
  format_begin(lc.format_index);
  lc.current_file = nullptr;
}
