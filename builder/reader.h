// The makefile reader: logical lines become macro definitions, rules with
// their dependencies and commands, and special targets; `ifdef`, `ifndef`,
// `else`, `endif`, `include` and `export` are handled on the way. Every
// error is fatal through the builder's report, with the file and line.
#pragma once

#include <istream>
#include <string>

#include "builder/builder.h"

namespace mk {

// Reads the makefile `in` (reported as `name`) to its end.
void read_makefile(Builder& b, std::istream& in, const std::string& name);

}  // namespace mk
