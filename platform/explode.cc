/*
 * Expands an imploded stream in one pass: run reads the two header bytes, then turns each item
 * into a literal or a copy of earlier output. Input flows from the read callback through byte and
 * bits, and decode maps bits to symbols with the three fixed tables. Each output byte goes through
 * put into a circular window, which is both dictionary and output buffer and goes to the write
 * callback when full and once more at the end. Faults are thrown as Stop and become the result
 * code in run.
 */
#include "platform/explode.h"

#include <array>
#include <vector>

namespace platform {
namespace {

// Code lengths of the format's three fixed Huffman codes, by symbol. The
// codes are canonical (shorter first, then by symbol) and stored with every
// bit inverted, first bit first.
constexpr uint8_t kLiteralLengths[256] = {
    11, 12, 12, 12, 12, 12, 12, 12, 12, 8,  7,  12, 12, 7,  12, 12,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 13, 12, 12, 12, 12, 12,
    4,  10, 8,  12, 10, 12, 10, 8,  7,  7,  8,  9,  7,  6,  7,  8,
    7,  6,  7,  7,  7,  7,  8,  7,  7,  8,  8,  12, 11, 7,  9,  11,
    12, 6,  7,  6,  6,  5,  7,  8,  8,  6,  11, 9,  6,  7,  6,  6,
    7,  11, 6,  6,  6,  7,  9,  8,  9,  9,  11, 8,  11, 9,  12, 8,
    12, 5,  6,  6,  6,  5,  6,  6,  6,  5,  11, 7,  5,  6,  5,  5,
    6,  10, 5,  5,  5,  5,  8,  7,  8,  8,  10, 11, 11, 12, 12, 12,
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
    13, 12, 13, 13, 13, 12, 13, 13, 13, 12, 13, 13, 13, 13, 12, 13,
    13, 13, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
};
constexpr uint8_t kLengthLengths[16] = {2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7};
constexpr uint8_t kDistanceLengths[64] = {
    2, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

// Copy length of each length symbol: a base and a number of extra bits.
struct LengthCode {
  uint16_t base;
  uint8_t extra;
};
constexpr LengthCode kLengthCodes[16] = {
    {3, 0}, {2, 0},  {4, 0},  {5, 0},  {6, 0},  {7, 0},   {8, 0},   {9, 0},
    {10, 1}, {12, 2}, {16, 3}, {24, 4}, {40, 5}, {72, 6}, {136, 7}, {264, 8},
};
// The last length symbol gives 264 plus 8 extra bits, 264 + 255 = 519 at most, so the longest real
// copy is 518 bytes.
constexpr unsigned kEndLength = 519;  // the largest length ends the stream
constexpr unsigned kMaxBits = 13;
constexpr size_t kWindow = 4096;      // largest dictionary, and the output chunk
constexpr size_t kInputChunk = 4096;

// Canonical codes follow from their lengths alone, so the number of codes of each length and the
// symbols in code order are all that decode needs.
struct Huffman {
  std::array<uint16_t, kMaxBits + 1> count{};
  std::vector<uint16_t> symbols;  // by code length, then by symbol
  template <size_t N>
  explicit Huffman(const uint8_t (&lengths)[N]) {
    for (uint8_t len : lengths) ++count[len];
    for (unsigned len = 1; len <= kMaxBits; ++len)
      for (size_t s = 0; s < N; ++s)
        if (lengths[s] == len) symbols.push_back(static_cast<uint16_t>(s));
  }
};

struct Stop {
  int code;
};

class Exploder {
 public:
  Exploder(const ExplodeRead& read, const ExplodeWrite& write) : read_(read), write_(write) {}

  int run() {
    try {
      unsigned mode = byte();
      unsigned dict = byte();
      // The dictionary byte is the number of low distance bits. With 6 the farthest copy is (63 <<
      // 6) + 63 + 1 = 4096, exactly kWindow; a larger value would reach past the window.
      if (dict < 4 || dict > 6) return kExplodeBadDictionary;
      if (mode > 1) return kExplodeBadMode;
      for (;;) {
        if (bits(1) == 0) {
          put(mode ? decode(literals()) : bits(8));
          continue;
        }
        const LengthCode& lc = kLengthCodes[decode(lengths())];
        unsigned len = lc.base + bits(lc.extra);
        if (len == kEndLength) break;
        // Two-byte copies carry only 2 low bits, so they reach back at most (63 << 2) + 3 + 1 =
        // 256 bytes.
        unsigned low = len == 2 ? 2 : dict;
        size_t dist = (static_cast<size_t>(decode(distances())) << low) + bits(low) + 1;
        // A copy may not start before the first output byte. It may overlap itself, since it runs
        // byte by byte: distance 1 and length 5 repeat the last byte five times.
        if (dist > total_) throw Stop{kExplodeBadData};
        while (len--) put(window_[(next_ + kWindow - dist) % kWindow]);
      }
      return flush() ? kExplodeOk : kExplodeAbort;
    } catch (const Stop& stop) {
      // What was expanded before the fault still goes out.
      return flush() ? stop.code : kExplodeAbort;
    }
  }

 private:
  static const Huffman& literals() {
    static const Huffman h(kLiteralLengths);
    return h;
  }
  static const Huffman& lengths() {
    static const Huffman h(kLengthLengths);
    return h;
  }
  static const Huffman& distances() {
    static const Huffman h(kDistanceLengths);
    return h;
  }

  unsigned byte() {
    if (in_pos_ == in_end_) {
      in_end_ = read_(input_.data(), input_.size());
      in_pos_ = 0;
      // A count larger than the buffer is treated like end of input, so in_pos_ never runs past
      // input_.
      if (in_end_ == 0 || in_end_ > input_.size()) {
        in_end_ = 0;
        throw Stop{kExplodeAbort};
      }
    }
    return input_[in_pos_++];
  }

  // `n` bits, first bit lowest.
  unsigned bits(unsigned n) {
    // Callers ask for at most 8 bits, so the buffer never holds more than 15. With n = 0 nothing
    // is read and the result is 0.
    while (bit_count_ < n) {
      bit_buf_ |= byte() << bit_count_;
      bit_count_ += 8;
    }
    unsigned v = bit_buf_ & ((1u << n) - 1);
    bit_buf_ >>= n;
    bit_count_ -= n;
    return v;
  }

  // Reads a code bit by bit. first is the lowest code of the current length and index the number
  // of symbols with shorter codes. In the length table the stream bits 1, 0, 1 invert to 010: no
  // code has length 1, at length 2 code 1 is past the single code 0, and at length 3 first is 2
  // and index 1, so code 2 gives symbols[1], which is symbol 1.
  unsigned decode(const Huffman& h) {
    unsigned code = 0, first = 0, index = 0;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
      code |= bits(1) ^ 1;
      unsigned count = h.count[len];
      if (code - first < count) return h.symbols[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    throw Stop{kExplodeBadData};  // not reached: the codes are complete
  }

  void put(unsigned c) {
    window_[next_++] = static_cast<uint8_t>(c);
    ++total_;
    // The window must be written out before next_ wraps, or new bytes would overwrite output not
    // yet handed over.
    if (next_ == kWindow) {
      if (!flush()) throw Stop{kExplodeAbort};
      next_ = 0;
    }
  }

  bool flush() {
    // put flushes at each window end, so the pending bytes never wrap: with 5000 produced and 4096
    // flushed, 904 bytes go out from position 0.
    size_t from = flushed_ % kWindow, n = total_ - flushed_;
    // After a failed write the writer is not called again, even by the last flush in run.
    if (n == 0 || write_failed_) return !write_failed_;
    write_failed_ = !write_(window_.data() + from, n);
    flushed_ = total_;
    return !write_failed_;
  }

  const ExplodeRead& read_;
  const ExplodeWrite& write_;
  std::array<uint8_t, kInputChunk> input_{};
  size_t in_pos_ = 0, in_end_ = 0;
  unsigned bit_buf_ = 0, bit_count_ = 0;
  std::array<uint8_t, kWindow> window_{};
  size_t next_ = 0;      // next position in the window
  size_t total_ = 0;     // bytes produced
  size_t flushed_ = 0;   // bytes handed to the writer
  bool write_failed_ = false;
};

}  // namespace

int explode(const ExplodeRead& read, const ExplodeWrite& write) {
  return Exploder(read, write).run();
}

}  // namespace platform
