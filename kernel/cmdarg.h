// The numeric argument that an expression before a command word gives it
// ("10 s" steps ten times), and the refusal of a command whose work needs
// a loaded program.
#pragma once

#include "kernel/value.h"

struct CmdArg {
  bool given = false;
  Se value = seNil;  // the expression's value record
  long number = 0;   // its value as a long
  const char* text = nullptr;  // where the command's text begins: its expression, else its word
};

// "Command '%s' not allowed while no symbols loaded".
[[noreturn]] void NoSymbolsLoaded(const char* word);
