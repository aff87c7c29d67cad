#include "builder/runner.h"

#include <gtest/gtest.h>

namespace mk {
namespace {

TEST(CommandTail, SplitsAsDosStartUpCode) {
  struct Row {
    const char* line;
    std::vector<std::string> args;
  } rows[] = {
      {"cc -c  a.c\tb.c", {"cc", "-c", "a.c", "b.c"}},
      {"echo \"a  b\" c", {"echo", "a  b", "c"}},
      {"echo a\\\"b", {"echo", "a\"b"}},
      {"echo a\\\\\"b c\"", {"echo", "a\\b c"}},    // 2n backslashes: n, then a quote run
      {"echo a\\\\\\\"b", {"echo", "a\\\"b"}},       // 2n+1: n and a literal quote
      {"echo c:\\dir\\ x\\\\", {"echo", "c:\\dir\\", "x\\\\"}},  // no quote after them: kept
      {"echo \"\"", {"echo", ""}},
  };
  for (const Row& r : rows) EXPECT_EQ(split_command_tail(r.line), r.args) << r.line;
}

}  // namespace
}  // namespace mk
