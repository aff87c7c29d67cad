// Fuzz target: any bytes as an object file, read by the scanner and the
// grammar in pass 1 and in pass 2 (as the debug file, three processes).
// Every outcome must be an accepted object or a locator message; the
// locator's actions on the records run as in tarnloc.
#include <cstdint>
#include <cstdio>

#include "locator/formats/lc_format.h"
#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_gram.h"
#include "locator/lc_hash2.h"
#include "locator/lc_job.h"
#include "locator/lc_mufom.h"
#include "locator/lc_objact.h"
#include "locator/lc_scan.h"
#include "locator/lc_sect.h"
#include "locator/lc_types.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_dbg.h"
#include "objlib/i3e_lib.h"

namespace {

int three() { return 3; }
void no_switch() {}

// A format that takes everything and writes nothing.
void no_step() {}
void no_write(size_t, const uint8_t*, int, int) {}
const char* binary() { return "wb"; }
void install_sink() {
  for (LcFormat& row : lc_format_table) row = {"sink", nullptr, binary, no_step, no_step, no_write, no_step, nullptr};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FILE* sink = std::fopen("/dev/null", "w");
  static char name[] = "fuzz.out";
  if (size == 0) return 0;
  lc_scan_hooks = {three, no_switch};
  lc_action_hook = lc_object_action;
  i3e_set_mufom_size(sizeof(LcSymbol), lc_report_hook, lcm::F411);
  i3e_dbg_init(0, lc_report_hook, lcm::F411, nullptr);
  lc_alloc_init();
  lc_sect_reset();
  lc_objact_reset();
  install_sink();
  LcInputFile file{};
  for (int pass = 1; pass <= 2; ++pass) {
    lc_reset_job();
    lc_reset_messages();
    if (pass == 1) lc_gram_reset();
    lc.messages = sink;
    file.name = name;
    file.flags = LC_DEBUG_MARK;
    lc.current_file = &file;
    lc_pass = pass;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    lc.object_stream = f;
    try {
      object_grammar();
    } catch (const LcExit&) {
    }
    // A message that ended the run closed the stream already.
    if (lc.object_stream) std::fclose(lc.object_stream);
    lc.object_stream = nullptr;
    lc.current_file = nullptr;
    lc_var_clear();
  }
  lc_sect_reset();
  type_reset();
  lc_var_release();
  lc_reset_symbols();
  i3e_reset();
  lc_alloc_release();
  return 0;
}
