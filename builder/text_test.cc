#include "builder/text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mk {
namespace {

TEST(ReadLine, JoinsContinuationsAndCountsPhysicalLines) {
  std::istringstream in("a \\\n  b\nnext\nx \\\\\nend \t \r\n");
  int line = 0;
  EXPECT_EQ(read_line(in, line), "a   b");
  EXPECT_EQ(line, 2);
  EXPECT_EQ(read_line(in, line), "next");
  EXPECT_EQ(line, 3);
  EXPECT_EQ(read_line(in, line), "x \\\\");  // two backslashes: complete
  EXPECT_EQ(read_line(in, line), "end");
  EXPECT_EQ(read_line(in, line), std::nullopt);
  EXPECT_EQ(line, 6);  // the read that met the end counts
}

TEST(ReadLine, LongLinesAndOddEnds) {
  std::string long_line(500, 'x');
  std::istringstream in(long_line + "\n\\\nlast \\");
  int line = 0;
  EXPECT_EQ(read_line(in, line), long_line);
  EXPECT_EQ(read_line(in, line), "\\");    // a lone backslash does not continue
  EXPECT_EQ(read_line(in, line), "last ");  // continued into the end of file
  EXPECT_EQ(read_line(in, line), std::nullopt);
}

TEST(Words, QuotedRunsStayWhole) {
  struct Row {
    const char* text;
    std::vector<std::string> words;
  } rows[] = {
      {"x 'a b' y", {"x", "'a b'", "y"}},
      {"  a\t\"b \\\" c\"d  ", {"a", "\"b \\\" c\"d"}},
      {"'unclosed run", {"'unclosed run"}},
      {"", {}},
  };
  for (const Row& r : rows) EXPECT_EQ(split_words(r.text), r.words) << r.text;

  WordScanner scan("a,b ,c");
  EXPECT_EQ(scan.next(","), "a");
  EXPECT_EQ(scan.next(","), "b");
  EXPECT_EQ(scan.rest(), " ,c");
}

TEST(Quoting, DequoteEscapeProtect) {
  struct Row {
    const char* text;
    const char* dequoted;
  } rows[] = {
      {"a\\\"b 'c\\d'", "a\"b c\\d"},
      {"\"x \\\\ \\\" y\" \\n", "x \\ \" y \\n"},
      {"'a\"b'", "a\"b"},
  };
  for (const Row& r : rows) {
    std::string s = r.text;
    dequote(s);
    EXPECT_EQ(s, r.dequoted) << r.text;
  }
  EXPECT_EQ(escape_quotes("a\"b"), "a\\\"b");
  EXPECT_EQ(protect("a b"), "\"a b\"");
  EXPECT_EQ(protect("ab"), "ab");
  EXPECT_EQ(protect("a\"b\\"), "\"a\\\"b\\\\\"");
}

TEST(FilePart, SplitsAtTheLastSlash) {
  std::optional<std::string> dir;
  EXPECT_EQ(file_part("src/sub/x.c", &dir), "x.c");
  EXPECT_EQ(dir, "src/sub");
  EXPECT_EQ(file_part("x.c", &dir), "x.c");
  EXPECT_EQ(dir, std::nullopt);
}

}  // namespace
}  // namespace mk
