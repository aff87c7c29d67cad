// Output format 3: the located image as Intel hexadecimal records.
#include "locator/formats/lc_format.h"

namespace {

void ihex_setup(const char* sub) {
  lc_format_state.buffer_size = lc_buffer_option(sub, lc_format_ihex.name, 32, 0);
}
const char* text_mode() { return "w"; }
void no_step() {}
void no_write(size_t, const uint8_t*, int, int) {}

}  // namespace

const LcFormat lc_format_ihex = {"Intel hex", ihex_setup, text_mode, no_step, no_step, no_write,
                                 no_step, "a.hex"};
