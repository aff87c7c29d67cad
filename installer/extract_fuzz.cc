// Extract on arbitrary bytes into a fresh destination: it must end with a
// mapped result or a status, and nothing may appear beside the destination.
// An input whose first byte is odd is a list of packets (opcode, length
// byte, payload) that are framed with the right sequence bytes and sums,
// after a version packet, so that mutations reach the operations instead
// of stopping at the first sum.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "installer/archive/car_testing.h"
#include "installer/extract.h"

namespace fs = std::filesystem;

namespace {

Bytes framed(const uint8_t* data, size_t size) {
  ArchiveBuilder archive;
  archive.version({0, 0, static_cast<uint8_t>(data[0] >> 1 & 1), 0});
  for (size_t i = 1; i + 1 < size;) {
    uint8_t op = data[i];
    size_t len = std::min<size_t>(data[i + 1], size - i - 2);
    Bytes payload(data + i + 2, data + i + 2 + len);
    i += 2 + len;
    archive.add(op, payload);
    // The reader's flags decide whether data packets carry a sum: follow them.
    if (len == 1 && op == kOpSetFlags) archive.m->flags |= payload[0];
    if (len == 1 && op == kOpClearFlags) archive.m->flags &= static_cast<uint8_t>(~payload[0]);
  }
  return archive.bytes();
}

// Every path under `root` outside `dest`, except `keep`.
bool only(const fs::path& root, const fs::path& dest, const fs::path& keep) {
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& p = it->path();
    if (p == dest) {
      it.disable_recursion_pending();
    } else if (p != keep && p != dest.parent_path() && p != dest.parent_path().parent_path()) {
      std::fprintf(stderr, "archive wrote %s outside the destination\n", p.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char pattern[] = "/tmp/extract-fuzz-XXXXXX";
  if (!::mkdtemp(pattern)) return 0;
  fs::path root = pattern;
  // Two levels down, so that names climbing out with ".." land where they
  // are seen.
  fs::path dest = root / "a" / "b" / "dest";
  fs::create_directories(dest);
  Bytes archive = size && (data[0] & 1) ? framed(data, size) : Bytes(data, data + size);
  std::ofstream(root / "a.car", std::ios::binary).write(reinterpret_cast<const char*>(archive.data()), archive.size());
  int r = Extract((root / "a.car").string(), dest.string(), {});
  bool mapped = (r >= -9 && r <= 0) || (r >= 2 && r <= 44 && r != 5 && r != 6 && r != 7 && r != 8 &&
                                        r != 9 && r != 13 && r != 22);
  if (!mapped) {
    std::fprintf(stderr, "unexpected result %d\n", r);
    std::abort();
  }
  if (!only(root, dest, root / "a.car")) std::abort();
  fs::remove_all(root);
  return 0;
}
