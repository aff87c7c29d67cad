// The numeric argument that an expression before a command word gives it
// ("10 s" steps ten times), and the refusal of a command whose work needs
// a loaded program.
#pragma once

struct CmdArg {
  bool given = false;
  long value = 0;
};

// "Command '%s' not allowed while no symbols loaded".
[[noreturn]] void NoSymbolsLoaded(const char* word);
