// The recording output format.
#include "tests/locator/record_format.h"

#include <cstdio>

#include "locator/formats/lc_format.h"
#include "locator/lc_expr.h"
#include "locator/lc_sect.h"
#include "objlib/i3e_expr.h"
#include "objlib/i3e_var.h"

namespace {

const char* binary() { return "wb"; }
void begin() { std::printf("@ begin\n"); }
void debug() { std::printf("@ debug\n"); }

void write(size_t length, const uint8_t* bytes, int section, int raw) {
  EXPR* counter = variable_value(i3e_vartab_find(&i3e_vartab, 'P', static_cast<uint32_t>(section)));
  std::printf("@ write %d ", section);
  if (counter && i3e_is_num(counter->code))
    std::printf("0x%llx", static_cast<unsigned long long>(i3e_num_value(counter)));
  else
    std::printf("?");
  std::printf(" %s", raw ? "raw" : "item");
  for (size_t i = 0; i < length; ++i) std::printf(" %02x", bytes[i]);
  std::printf("\n");
}

void end() {
  uint64_t start = 0;
  if (const EXPR* e = lc_start_value(); e && i3e_is_num(e->code) && e->code != 0x80) {
    start = i3e_num_value(e);
    std::printf("@ end start 0x%llx\n", static_cast<unsigned long long>(start));
  } else {
    std::printf("@ end\n");
  }
  std::fflush(stdout);
}

}  // namespace

void lc_install_record_format() {
  for (LcFormat& row : lc_format_table) {
    if (!row.name) continue;
    row.open_mode = binary;
    row.begin = begin;
    row.debug = debug;
    row.write = write;
    row.end = end;
  }
}
