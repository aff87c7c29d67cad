// Macros: user-defined words of the command language with optional
// parameters $1, $2, ... Every command line is expanded before it is
// dispatched: each word that names a macro becomes its body, with the
// arguments in parentheses put in place of $n, and the result is expanded
// again until no macro is left. Macro files hold `set NAME "BODY"` lines,
// so playing one back defines the macros again.
#pragma once

#include <string>

struct Macro;

// Creates the empty macro table (any earlier macros are dropped).
void InitMacros();
// Defines or replaces a macro ("Redefining macro: %s\n").
void DefineMacro(const char* name, const char* body);
// "Unknown macro '%s'" when absent.
void UndefMacro(const char* name);
void ClearMacros();
void ShowMacro(const char* name);
void ListMacros();
// Writes the macro file; asks before overwriting an existing file unless
// `ask` is false (the exit-time save of its own file).
void SaveMacros(const char* file, bool ask = true);
bool HaveMacros();

// The fully expanded line; every failure is a user error prefixed
// "Macro expansion error: ". Results are limited to 199 characters.
std::string ExpandMacros(const char* line);

// The macros in name order, for the user interface.
struct Macro {
  const char* name;
  int params;
  const char* body;
  const Macro* next;
};
const Macro* MacroListHead();
