/*
 * Feeds in-memory streams to platform::explode and checks its return code and output. run supplies
 * the two callbacks: a reader that hands over the input piece by piece and a writer that collects
 * the decoded bytes. The table from vectors serves both the decoding and the truncation test, so
 * an entry added there must be a complete stream with no whole byte after its end code.
 */
#include "platform/explode.h"

#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Result {
  int code;
  std::string out;
};

// Feeds `in` in reads of at most `chunk` bytes.
Result run(const Bytes& in, size_t chunk = 4096) {
  size_t pos = 0;
  Result r{0, ""};
  r.code = platform::explode(
      [&](uint8_t* buf, size_t size) {
        // pos never passes in.size(), so the subtraction cannot wrap; at the end n is 0, which
        // tells explode the input is used up.
        size_t n = std::min({size, chunk, in.size() - pos});
        std::copy_n(in.data() + pos, n, buf);
        pos += n;
        return n;
      },
      [&](const uint8_t* buf, size_t size) {
        r.out.append(reinterpret_cast<const char*>(buf), size);
        return true;
      });
  return r;
}

// A binary-mode stream of literals only: a 0 bit and the byte's 8 bits
// each, then the end code (a 1 bit, seven 0 bits, eight 1 bits).
Bytes literal_stream(const std::string& data) {
  Bytes out = {0x00, 0x06};
  unsigned acc = 0, n = 0;
  auto put = [&](unsigned v, unsigned bits) {
    for (unsigned i = 0; i < bits; ++i) {
      // Bits fill a byte from the lowest up: 'h' is 0x68, shifted left once to put its 0 flag bit
      // first, so its first byte is 0xd0.
      acc |= ((v >> i) & 1) << n;
      if (++n == 8) {
        out.push_back(static_cast<uint8_t>(acc));
        acc = n = 0;
      }
    }
  };
  for (unsigned char c : data) put(static_cast<unsigned>(c) << 1, 9);
  put(1, 1);
  put(0, 7);
  put(0xFF, 8);
  if (n) out.push_back(static_cast<uint8_t>(acc));
  return out;
}

// The standard fixes the output of mt19937, so one seed gives the same bytes again; the last
// vector calls this twice and relies on it.
std::string random_bytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, 0);
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

struct Vector {
  const char* name;
  Bytes in;
  std::string out;
};

std::vector<Vector> vectors() {
  return {
      {"binary, 1024 dictionary", {0x00, 0x04, 0x82, 0x24, 0x25, 0x8f, 0x80, 0x7f}, "AIAIAIAIAIAIA"},
      {"binary, 4096 dictionary", {0x00, 0x06, 0x82, 0x24, 0x25, 0x0f, 0x02, 0xfe, 0x01}, "AIAIAIAIAIAIA"},
      {"ASCII", {0x01, 0x06, 0x62, 0x41, 0xf2, 0x20, 0xe0, 0x1f}, "AIAIAIAIAIAIA"},
      {"empty", {0x00, 0x06, 0x01, 0xff}, ""},
      {"literals", {0x00, 0x06, 0xd0, 0xa4, 0x51, 0x08, 0xf8, 0x07}, "hi\n"},
      {"3000 random literals", literal_stream(random_bytes(3000, 1)), random_bytes(3000, 1)},
  };
}

TEST(Explode, DecodesVectorsWhateverTheReadSize) {
  EXPECT_EQ(literal_stream("hi\n"), (Bytes{0x00, 0x06, 0xd0, 0xa4, 0x51, 0x08, 0xf8, 0x07}));
  for (const auto& v : vectors())
    for (size_t chunk : {1, 3, 4096}) {
      Result r = run(v.in, chunk);
      EXPECT_EQ(r.code, platform::kExplodeOk) << v.name;
      EXPECT_EQ(r.out, v.out) << v.name;
    }
}

TEST(Explode, EveryCutStreamAborts) {
  for (const auto& v : vectors())
    for (size_t n = 0; n < v.in.size(); ++n)
      EXPECT_EQ(run(Bytes(v.in.begin(), v.in.begin() + n)).code, platform::kExplodeAbort) << v.name << " " << n;
}

// Dictionary bytes 7 and 3 lie just outside the 6 and 4 that the vectors use.
TEST(Explode, RefusesBadHeadersAndData) {
  struct Row {
    Bytes in;
    int code;
  } rows[] = {
      {{0x00, 0x07, 0x82, 0x24}, platform::kExplodeBadDictionary},
      {{0x00, 0x03, 0x82, 0x24}, platform::kExplodeBadDictionary},
      {{0x02, 0x06, 0x82, 0x24}, platform::kExplodeBadMode},
      // A copy of length 3 at distance 1 as the first thing: nothing to copy.
      {{0x00, 0x06, 0x07, 0x00, 0x00}, platform::kExplodeBadData},
  };
  for (const auto& row : rows) EXPECT_EQ(run(row.in).code, row.code);
}

TEST(Explode, EndlessLiteralsWithoutEndCodeAbort) {
  Bytes in(1 << 20, 0);
  in[0] = 0x00;
  in[1] = 0x06;
  Result r = run(in);
  EXPECT_EQ(r.code, platform::kExplodeAbort);
  // The 1048574 bytes after the header hold 932065 whole 9-bit literals with 7 bits over; what was
  // decoded before the input ran out must still reach the writer.
  EXPECT_EQ(r.out.size(), (in.size() - 2) * 8 / 9);
}

// The writer refuses its second call, and a count of exactly 2 shows it is not called again. The
// data must be long enough to need a second write.
TEST(Explode, FailedWriteAborts) {
  Bytes in = literal_stream(random_bytes(10000, 2));
  size_t pos = 0;
  int calls = 0;
  int code = platform::explode(
      [&](uint8_t* buf, size_t size) {
        size_t n = std::min(size, in.size() - pos);
        std::copy_n(in.data() + pos, n, buf);
        pos += n;
        return n;
      },
      [&](const uint8_t*, size_t) { return ++calls > 1 ? false : true; });
  EXPECT_EQ(code, platform::kExplodeAbort);
  EXPECT_EQ(calls, 2);
}

}  // namespace
