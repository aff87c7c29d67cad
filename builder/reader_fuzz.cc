// Reads arbitrary bytes as a makefile over an in-memory host, then makes
// its default goal in question mode, which compares file times and infers
// rules but runs nothing. Every way out must be a normal end or one of the
// builder's reports (Exit).
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "builder/engine.h"
#include "builder/fake_host.h"
#include "builder/macros.h"
#include "builder/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  std::string text(reinterpret_cast<const char*>(data), size);
  mk::FakeHost host;
  host.files["makefile"] = text;
  host.files["inc.mk"] = "I = inc\nall: $(I)\n";
  host.env["ENV"] = "from env";
  host.env["LOOP"] = "$(LOOP)x";
  mk::Builder b(host);
  b.errors = sink;
  mk::define_builtin_macros(b);
  std::istringstream in(text);
  try {
    mk::read_makefile(b, in, "makefile");
    for (auto& [name, rule] : b.tables.rules) mk::expand(b, "$(" + name + ") $(@F)");
    b.opt.question = b.opt.dry_run = true;
    b.opt.touch = false;
    if (b.tables.default_goal) mk::make_target(b, b.tables.default_goal->name->name, true);
  } catch (const mk::Exit&) {
  }
  return 0;
}
