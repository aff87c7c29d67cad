// A byte-level reader of IEEE-695 files for tests, written from the public
// encoding and independent of the library's emitters: it cuts the bytes into
// records, decodes each by its own template and prints one line per record,
// indented by block nesting. It also checks what a writer can get wrong: the
// part directory (each offset the start of a record), block sizes, the one-
// byte count of LD records and bytes left over in a record; each fault is a
// line starting "error:".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ieee695 {

struct DumpOptions {
  bool offsets = false;  // print the directory's offsets (else "set" or 0)
};

// One text line per record; a "== part N" line before the record that
// starts part N.
std::vector<std::string> dump(const std::vector<uint8_t>& bytes, DumpOptions options = {});

}  // namespace ieee695
