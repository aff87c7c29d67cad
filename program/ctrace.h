// The C-level display of the simulator's execution trace: the newest
// entries (instruction addresses) as raw addresses, as disassembly or as
// the source lines they ran, oldest first, through the command output.
#pragma once

// Trace display modes.
enum : int { kCtraceRaw = 1, kCtraceAsm = 2, kCtraceHll = 4 };

// The number of newest entries and the mode of the next display.
void SetCtraceMode(long count, int mode);
// Prints the entries: Raw "0ff0010h", ASM "0ff0010h  mov     A,R7", HLL
// "fact.c:8  text" once for each run of entries in one line (entries
// outside the program's lines show as ASM). The argument is unused.
void ShowCtrace(int unused);
