// Fuzz target of the expression evaluator: any command-line text is lexed,
// parsed, evaluated and printed; every outcome is a value or a user error.
#include <cstdint>
#include <cstdio>
#include <string>

#include "kernel/display.h"
#include "kernel/error.h"
#include "kernel/expr.h"
#include "kernel/lexer.h"
#include "kernel/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    InitResStore();
    return std::freopen("/dev/null", "w", stdout) != nullptr;
  }();
  (void)ready;
  std::string line(reinterpret_cast<const char*>(data), size);
  line = line.substr(0, line.find('\0'));
  SetLexCursor(line.c_str());
  try {
    NextToken();
    Se v;
    EvalExpression(v);
    PrintValue(v, nullptr, true, true, 0);
  } catch (const UserError&) {
  }
  return 0;
}
