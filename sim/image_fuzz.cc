// Fuzzes the image converter and the register-file reader: any Intel hex,
// S-record or other text, and any register file, must be answered with the
// converter's or the reader's messages; nothing may crash, hang or touch
// memory outside the buffers. The first byte chooses the target formats.
#include <cstdint>
#include <cstdio>

#include <unistd.h>

#include "kernel/settings.h"
#include "sim/image.h"
#include "sim/regfile.h"
#include "tests/fuzz_workdir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (enter_fuzz_workdir().empty()) return 0;
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  InitResStore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const char* const kTargets[] = {"@", "S", ":", "@S:", "/%"};
  const char* targets = kTargets[data[0] % 5];
  FILE* f = std::fopen("fuzz.img", "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  if (image_open("fuzz.img", targets, data[0] & 0x1F ? data[0] & 0x1F : 255, nullptr) >= 0) {
    uint32_t addr;
    const uint8_t* bytes;
    for (int i = 0; i < 100000 && image_next_chunk(&addr, &bytes) > 0; ++i) {
    }
  }
  image_close();

  f = std::fopen("fuzz.img", "rb");
  if (!f) return 0;
  RegTable table;
  ParseRegFile(f, table);
  std::fclose(f);
  return 0;
}
