// Display of values: the display format (mode, item length, count) and the
// printer that shows a value record through CmdPrintf. A value the record
// holds itself (a constant or a computed value) prints once, without
// label; a named object prints as "name = value". The natural mode of each
// type: signed decimal, unsigned decimal, a quoted character, "%.17g" for
// floating values, a string for the debugger's own strings, and the
// address for pointers, arrays, functions and labels.
#pragma once

#include <cstdint>

#include "kernel/value.h"

// Display modes.
enum : int {
  dmNatural = 0,
  dmDecimal = 1,
  dmUnsigned = 2,
  dmOctal = 3,
  dmHex = 4,
  dmFixed = 5,
  dmExponent = 6,
  dmShortest = 7,
  dmChar = 8,
  dmStringPtr = 10,
  dmStringAt = 11,
  dmProcedure = 12,
  dmAddress = 13,
  dmStruct = 14,
  dmType = 15,
  dmEnum = 16,
  dmLocation = 17,
  dmInstruction = 18,
  dmSourceInstruction = 19,
};

struct DisplayFormat {
  int16_t mode = dmNatural;
  int32_t length = -1;  // item length in bytes; -1 when none was given
  int16_t count = 1;
};

// Prints the value; with no format, count 1, natural mode, no length. With
// contents clear the item addresses print instead of the contents; label
// puts the name or address at the start of each line. The last item ends
// without a newline: the calling command ends the line.
void PrintValue(const Se& value, const DisplayFormat* format, bool label, bool contents,
                int window);

// The natural display mode of a value's type.
int NaturalFormat(const Se& value);

// True for pointers, functions, arrays and labels.
bool IsAddressLike(const Se& value);

// A character: 32-125 as itself, any other as a caret and a letter.
void PrintChar(int c);
