// Output format 2: the located image as Motorola S records.
#include "locator/formats/lc_format.h"

namespace {

void srec_setup(const char* sub) {
  lc_format_state.buffer_size = lc_buffer_option(sub, lc_format_srec.name, 32, 0);
}
const char* text_mode() { return "w"; }
void no_step() {}
void no_write(size_t, const uint8_t*, int, int) {}

}  // namespace

const LcFormat lc_format_srec = {"Motorola S records", srec_setup, text_mode, no_step, no_step,
                                 no_write, no_step, "a.sre"};
