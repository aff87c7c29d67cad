// The explode decoder on arbitrary bytes: it must end with one of its five
// results, and its output stays bounded by what the input can describe.
#include <cstdint>
#include <cstdlib>

#include "platform/explode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t pos = 0, out = 0;
  int code = platform::explode(
      [&](uint8_t* buf, size_t n) {
        n = n < size - pos ? n : size - pos;
        for (size_t i = 0; i < n; ++i) buf[i] = data[pos + i];
        pos += n;
        return n;
      },
      [&](const uint8_t*, size_t n) {
        out += n;
        return true;
      });
  // A copy takes at least 5 bits and gives at most 518 bytes.
  if (code < 0 || code > 4 || out > size * 8 / 5 * 518) std::abort();
  return 0;
}
