// Pass 2: every object is read whole again and its data go through the
// output format; then the format's end step.
#include "locator/formats/lc_format.h"
#include "locator/lc_err.h"
#include "locator/lc_gram.h"
#include "locator/lc_job.h"
#include "locator/lc_map.h"
#include "locator/lc_prep.h"
#include "locator/lc_sect.h"

void lc_finish_file() {
  lc_take_start_value();
  lc_write_table_data();
  if (lc.map_file) lc_map_sections();
}

void run_pass2() {
  lc_pass = 2;
  report(lcm::V002, 2);
  lc_prepare_pass2();
  lc_read_objects(2);
  lc_format_start = lc_start_value();
  format_end(lc.format_index);
}
