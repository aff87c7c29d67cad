// Name lookup of the expression evaluator over the current program: the
// special variables (registers first, through the register lookup that
// the register layer installs), globals and labels, and procedures, each
// filling a value record from its symbol (SeFSym).
#pragma once

#include "kernel/expr_names.h"
#include "kernel/value.h"

// Fills se from symbol isym: its name, value, symbol word, type words and
// array bounds; labels and procedures get the code bias when bias is set.
// Kinds 0, 8, 11, 13 and 16-63 are the fatal "Bad st in SeFSym (%d)".
void SeFSym(Se& se, long isym, bool bias);

// A member record (from SeFSym, its value the offset) placed in the
// struct or union agg: its address, and for a bit field the bit offset
// from that address.
void AddFieldOffset(const Se& agg, Se& member);

// The register layer's lookup of `$` names, tried before the special
// variables (null: none).
using RegisterLookup = bool (*)(const char* name, Se& out);
void SetRegisterLookup(RegisterLookup lookup);

// $mixedasm: the source window's disassembly shows source lines.
extern bool vfMixedAsm;

// Installs the program's scope into the evaluator (at start-up).
void InstallProgramScope();
ExprScope& ProgramScope();
