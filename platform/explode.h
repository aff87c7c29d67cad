// Expanding data compressed in the PKWARE Data Compression Library's
// implode format (a mode byte, a dictionary-size byte, then literals and
// copies under fixed Huffman codes), in that library's shape: input comes
// from a read callback, output goes to a write callback, and the result is
// one of the library's codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

enum ExplodeResult {
  kExplodeOk = 0,
  kExplodeBadDictionary = 1,  // dictionary-size byte not 4, 5 or 6
  kExplodeBadMode = 2,        // mode byte not 0 (binary) or 1 (ASCII)
  kExplodeBadData = 3,        // a copy reaches back before the output's start
  kExplodeAbort = 4,          // input ended before the end code, or a write failed
};

// Fills up to `size` bytes of `buf`; returns the count, 0 at end of input.
using ExplodeRead = std::function<size_t(uint8_t* buf, size_t size)>;
// Takes `size` bytes of output; false stops the expansion.
using ExplodeWrite = std::function<bool(const uint8_t* buf, size_t size)>;

int explode(const ExplodeRead& read, const ExplodeWrite& write);

}  // namespace platform
