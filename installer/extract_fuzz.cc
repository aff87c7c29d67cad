// Extract on arbitrary bytes into a fresh destination: it must end with a
// mapped result or a status, and nothing may appear beside the destination.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "installer/extract.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char pattern[] = "/tmp/extract-fuzz-XXXXXX";
  if (!::mkdtemp(pattern)) return 0;
  fs::path root = pattern;
  fs::create_directory(root / "dest");
  std::ofstream(root / "a.car", std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  int r = Extract((root / "a.car").string(), (root / "dest").string(), {});
  bool mapped = (r >= -9 && r <= 0) || (r >= 2 && r <= 44 && r != 5 && r != 6 && r != 7 && r != 8 &&
                                        r != 9 && r != 13 && r != 22);
  if (!mapped) {
    std::fprintf(stderr, "unexpected result %d\n", r);
    std::abort();
  }
  for (auto& e : fs::directory_iterator(root)) {
    auto n = e.path().filename();
    if (n != "dest" && n != "a.car") {
      std::fprintf(stderr, "archive wrote %s outside the destination\n", e.path().c_str());
      std::abort();
    }
  }
  fs::remove_all(root);
  return 0;
}
