// The image converter beyond the download: pieces of at most the asked
// number of bytes, extended addresses, start addresses, and the S-record
// and Intel hex encoders.
#include "sim/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/settings.h"

namespace {

std::string WriteTemp(const std::string& name, const std::string& text) {
  std::string path = testing::TempDir() + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

struct Piece {
  uint32_t addr;
  std::string bytes;
};

// Drains the open converter until a call returns 0 or less. The bytes are copied because the
// converter's pointer holds only until the next call. last ends with the closing return value: 0
// at a normal end, -1 after an invalid record.
std::vector<Piece> Pieces(long* last = nullptr) {
  std::vector<Piece> out;
  for (;;) {
    uint32_t addr = 0;
    const uint8_t* data = nullptr;
    long n = image_next_chunk(&addr, &data);
    if (last) *last = n;
    if (n <= 0) break;
    out.push_back({addr, std::string(reinterpret_cast<const char*>(data), size_t(n))});
  }
  return out;
}

// The checksum is the two's complement of the sum of the length, address, type and data bytes:
// address 0x1000 with data 1, 2, 3 sums to 0x19, so the record ends in E7. Address bits above 16
// are left out of the text and reach only bits of the sum that the final mask drops.
std::string Hex(uint32_t addr, const std::vector<int>& data, int type = 0) {
  int sum = int(data.size()) + int(addr >> 8) + int(addr & 0xFF) + type;
  char b[16];
  std::snprintf(b, sizeof b, ":%02X%04X%02X", unsigned(data.size()), unsigned(addr & 0xFFFF), unsigned(type));
  std::string s = b;
  for (int v : data) {
    std::snprintf(b, sizeof b, "%02X", unsigned(v));
    s += b;
    sum += v;
  }
  std::snprintf(b, sizeof b, "%02X", unsigned(-sum & 0xFF));
  return s + b + "\n";
}

TEST(Image, RawPiecesOfTheAskedSize) {
  std::vector<int> forty;
  for (int i = 0; i < 40; ++i) forty.push_back(i);
  // The 40 bytes at 0x100 come out as 16, 16 and 8. The type 05 record yields no piece; its value
  // comes back from image_close.
  std::string path = WriteTemp("forty.hex", Hex(0x100, forty) + Hex(0, {0x00, 0x01}, 4) + Hex(0x10, {0xAA}) +
                                                Hex(0, {0x12, 0x34, 0x56, 0x78}, 5) + ":00000001FF\n");
  ASSERT_EQ(image_open(path.c_str(), "@", 16, nullptr), '@');
  std::vector<Piece> p = Pieces();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].addr, 0x100u);
  EXPECT_EQ(p[0].bytes.size(), 16u);
  EXPECT_EQ(p[1].addr, 0x110u);
  EXPECT_EQ(p[2].addr, 0x120u);
  EXPECT_EQ(p[2].bytes.size(), 8u);
  EXPECT_EQ(p[2].bytes[7], char(39));
  // A type 04 record with the value 1 puts what follows 64 KB higher.
  EXPECT_EQ(p[3].addr, 0x10010u);
  EXPECT_EQ(image_progress(), 100);
  EXPECT_EQ(image_close(), 0x12345678u);
}

TEST(Image, EncodersWriteRecordsWithTheirChecksums) {
  std::string hex = WriteTemp("enc.hex", Hex(0x1000, {1, 2, 3}) + Hex(0, {0x00, 0x00, 0x00, 0x80}, 5) + ":00000001FF\n");
  ASSERT_EQ(image_open(hex.c_str(), "S", 0, nullptr), 'S');
  std::vector<Piece> s = Pieces();
  image_close();
  ASSERT_EQ(s.size(), 3u);
  // An S-record checksum is the one's complement of the sum from the length byte on:
  // 06+10+00+01+02+03 is 1C, giving E3. The type 05 start address 0x80 ends up in the S9 record.
  EXPECT_EQ(s[0].bytes, "S0030000FC");
  EXPECT_EQ(s[1].bytes, "S1061000010203E3");
  EXPECT_EQ(s[2].bytes, "S90300807C");

  // The S2 record lies at 0x010020, beyond a 16-bit Intel hex address field, so conversion to ":"
  // delivers one piece and then fails at record 2.
  std::string sre = WriteTemp("enc.sre", "S1061000010203E3\nS2060100200708C9\nS9030000FC\n");
  // ":" is listed first, yet "@" is chosen for this input.
  ASSERT_EQ(image_open(sre.c_str(), ":@", 0, nullptr), '@');
  image_close();
  ASSERT_EQ(image_open(sre.c_str(), ":", 0, nullptr), ':');
  testing::internal::CaptureStdout();
  long last = 0;
  std::vector<Piece> h = Pieces(&last);
  std::string out = testing::internal::GetCapturedStdout();
  image_close();
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].bytes, ":03100000010203E7");
  EXPECT_EQ(last, -1);
  EXPECT_EQ(out, "Conversion to extended Intel Hex not yet supported\nError: record 2 is invalid\n");
}

TEST(Image, SameFormatPassesThrough) {
  std::string tek = WriteTemp("t.tek", "/00100401020304\n");
  ASSERT_EQ(image_open(tek.c_str(), "/", 0, nullptr), '/');
  std::vector<Piece> p = Pieces();
  image_close();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].bytes, "/00100401020304");
  testing::internal::CaptureStdout();
  EXPECT_EQ(image_open(tek.c_str(), "@S", 0, nullptr), -1);
  EXPECT_EQ(image_open(tek.c_str(), "x", 0, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error: no conversion for current input format available\nError: no conversion for x available\n");
  uint32_t a;
  const uint8_t* d;
  EXPECT_EQ(image_next_chunk(&a, &d), -1);  // nothing open
}

}  // namespace
