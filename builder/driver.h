// The builder's entry: options (from MAKEFLAGS, then the command line), the
// environment set for the tools, PRODDIR and command-line macros, the
// default rules file and the makefiles, .INIT, the targets, .DONE and the
// exit status. A command that starts the builder runs it again in-process.
#pragma once

#include <string>
#include <vector>

#include "builder/builder.h"

namespace mk {

// One build with `args` (args[0] is the program as started). Returns its
// exit status; a fatal error throws Exit.
int build(Builder& b, const std::vector<std::string>& args);

// The program: a build at level 0 and its end (the interrupt notice and
// the removal of a half-made target). Returns the process's exit status.
int tarnmake_main(int argc, char** argv);

}  // namespace mk
