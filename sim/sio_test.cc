#include "sim/sio.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(SioConvert, BytesToText) {
  struct Row {
    std::string bytes;
    int n;
    char format;
    std::string text;
  } rows[] = {
      {"hi\n", 3, 'x', "68 69 0a "},
      {"hi\n", 3, 'o', "150 151 012 "},
      {"\xff\x00\x80"s, 3, 'x', "ff 00 80 "},
      {"\xff\x00\x80"s, 3, 'o', "377 000 200 "},
      {"abcd", 2, 'x', "61 62 "},  // n bytes of the buffer
      {"", 0, 'x', ""},
      // c: control characters but NUL become blanks, TAB too; DEL stays.
      {"a\tb\x07\x1f\x7f"s, 6, 'c', "a b  \x7f"},
      {"ab\0cd"s, 5, 'c', "ab\0cd"s},
      {"abc", 2, 'c', "ab"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(SioConvert(r.bytes, r.n, r.format, false), r.text);
  }
}

// A parse gives as many bytes as n characters hold items: (n + 2) / 3
// for x, (n + 3) / 4 for o and c; items that do not convert, and those
// past the text's end, give 0.
TEST(SioConvert, TextToBytes) {
  struct Row {
    std::string text;
    int n;
    char format;
    std::string bytes;
  } rows[] = {
      {"68 69 0a ", 9, 'x', "hi\n"},
      {"68 69 0a ", 7, 'x', "hi\n"},
      {"68 69 0a ", 6, 'x', "hi"},
      {"68 69 0a ", 4, 'x', "hi"},
      {"68 69 0a ", 3, 'x', "h"},
      {"68 69 0a ", 1, 'x', "h"},
      {"68 69 0a ", 12, 'x', "hi\n\0"s},
      {"ff", 3, 'x', "\xff"},
      {"4a zz 4c", 9, 'x', "J\0\0"s},  // the parse stops at the first bad item
      {"", 6, 'x', "\0\0"s},
      {"150 151 012 ", 12, 'o', "hi\n"},
      {"150 151 012 ", 9, 'o', "hi\n"},
      {"150 151 012 ", 8, 'o', "hi"},
      {"150 151 012 ", 5, 'o', "hi"},
      {"150 151 012 ", 4, 'o', "h"},
      {"101", 1, 'o', "A"},
      {"777", 4, 'o', "\xff"},
      {"\\104\\105", 8, 'c', "hi"},
      {"\\104x105", 8, 'c', "h\0"s},
      {"68 69", 0, 'x', ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text + " n=" + std::to_string(r.n) + " " + r.format);
    EXPECT_EQ(SioConvert(r.text, r.n, r.format, true), r.bytes);
  }
}

TEST(SioConvertDeathTest, UnknownFormatIsFatal) {
  EXPECT_DEATH(SioConvert("ab", 2, 'z', false), "unknown format type");
}

}  // namespace
