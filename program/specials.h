// The debugger's special variables, the `$` names of the command
// language: the system ones ($FILE, $PROCEDURE, $LINE, $mixedasm,
// $autosrc, $symbols, $result), the CPU ones ($dsc, $mcs51, see sim/cpumode.h) and
// the user's, created on first use up to init_special_max of them. Each
// keeps its own value record; text-valued ones keep their text.
#pragma once

#include <string>

#include "kernel/value.h"

struct SpecialVar {
  std::string name;  // with its '$'
  Se value;          // the variable's own value record (numeric ones)
  std::string text;  // text-valued ones
  bool is_text = false;
  bool read_only = false;
  uint16_t flags = 0;  // kSpecialRegisterValue: shown with the registers
};

enum : uint16_t { kSpecialRegisterValue = 1 };

// Creates the system special variables (at start-up); any earlier ones go.
void InitSpecials();
// The variable of that name, or null.
SpecialVar* FindSpecial(const char* name);
// Defines (or redefines) a text-valued special variable.
SpecialVar* DefineTextSpecial(const char* name, const std::string& text);
// A new user special variable; "Too many special variables (> %d)" past
// init_special_max.
SpecialVar* NewUserSpecial(const char* name);
// The variables in the order they were made (null past the last).
SpecialVar* SpecialAt(size_t i);
// Number of user special variables.
int UserSpecialCount();
