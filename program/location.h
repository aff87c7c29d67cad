// The current location of the program (file, procedure, line, address)
// and its printer. The location moves to the pc at every stop, after a
// download and a reset; `12 b`, `b`, `bi` and `d` without an argument
// work on it. docs/debugging.md lists what each flag bit shows.
#pragma once

#include <cstdint>
#include <string>

enum : int {
  kLocFile = 1,     // the file, where no line is shown: "in calls.c"
  kLocProc = 2,     // the procedure; "+0x2" from its start when no line is shown
  kLocLine = 4,     // the file and line: "at calls.c:6"
  kLocSource = 8,   // the source line's text
  kLocAddr = 16,    // the address, in parentheses after a name
  kLocKeep = 32,    // print only: the current location stays
  kLocInstr = 64,   // the instruction at the address; ShowCurLoc: the registers too
};

// Makes the address the current location: its file, procedure and line.
void SetCurLoc(uint32_t addr);
// The first line of a location, without its newline: "main at calls.c:6
// (0ff0003h)", "sq+0x2 (0ff0017h)", or the address alone.
std::string LocText(uint32_t addr, int flags);
// Prints the location; without kLocKeep the address becomes current first.
void PrintLoc(uint32_t addr, int flags);
// Shows the current location: the register dump while no program is
// loaded, else its line (and with kLocInstr the dump after it).
void ShowCurLoc(int flags);
