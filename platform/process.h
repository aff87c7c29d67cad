// Starting programs: the one place that forks and execs. A program is found
// on PATH (':'-separated, no extension added); a command line goes through
// the command interpreter, $COMSPEC -c when COMSPEC is set, else /bin/sh -c.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Extra environment entries ("NAME=value") laid over the current environment.
using EnvList = std::vector<std::string>;

// The command interpreter: $COMSPEC when set and not empty, else "/bin/sh".
std::string shell_interpreter();

// Runs argv[0] (searched on PATH when it holds no '/') with argv and the
// environment plus `env`. When `wait` is true returns the exit status
// (128 + signal when killed); else returns 0 once started. Returns -1 when
// the program cannot be started (errno is kept).
int run_program(const std::vector<std::string>& argv, const EnvList& env = {}, bool wait = true);

// Runs `line` through the command interpreter ("-c line"); an empty line
// starts the interpreter interactively. Result as run_program.
int run_shell(const std::string& line, const EnvList& env = {}, bool wait = true);

// Full path of `name` found on PATH, or "" when it is not there. A name
// holding '/' is returned as it is when it exists.
std::string find_on_path(const std::string& name);

}  // namespace platform
