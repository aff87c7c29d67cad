// The command runner: expands each command of a rule, writes its "<<"
// inline files, echoes it and runs it as a program, through the command
// interpreter, or, when it starts the builder itself, as a nested build in
// this process. Failures follow -i, -k and the "-" prefix.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "builder/builder.h"

namespace mk {

// Runs the commands for `target` (null for .INIT and .DONE). Returns true
// when the target was abandoned under -k.
bool run_commands(Builder& b, const std::vector<Command*>& commands, const std::string* target);

// The arguments of a command line as a DOS program's start-up code split
// its command tail: words at blanks and tabs, "..." groups, \" a quote.
std::vector<std::string> split_command_tail(std::string_view line);

}  // namespace mk
