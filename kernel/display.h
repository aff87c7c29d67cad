// Display of values: the display format (count, mode, item length), its
// parse from the command line, and the printer that shows a value record
// through CmdPrintf in decimal, unsigned, octal, hexadecimal and floating
// forms, as characters, strings in target or debugger memory, enum names,
// structure dumps, type declarations and addresses, several items a line
// with the name or address at the start of each line. A value the record
// holds itself (a constant or a computed value) prints once, unlabelled.
// Errors are user errors with the system's own texts.
#pragma once

#include <cstdint>
#include <string_view>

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

// The current display format of the display commands and of a lone
// expression: natural at start-up, changed by every format given.
extern DisplayFormat vCurFormat;

// Reads a format from the command lexer (the current token is the one
// before it) and changes format in place: at the end of the command
// nothing changes; a number sets the count (else it is 1); a word then
// sets the mode and length. "Unknown display mode", "Improper display
// count", "Improper integer format length", "Improper floating point
// format length", "Improper string format length".
void ParseFormat(DisplayFormat& format);
// The same over a text ("4x", "c5"), from the natural format.
DisplayFormat ParseFormat(std::string_view text);

// Prints the value; with no format, count 1, natural mode, no length. With
// contents clear the item addresses print instead of the contents; label
// puts the name or address at the start of each line. The last item ends
// without a newline: the calling command ends the line. The window goes to
// the structure and type printers.
void PrintValue(const Se& value, const DisplayFormat* format, bool label, bool contents,
                int window);

// The display commands: prints the value labelled and ends the line, and
// remembers where the display stood, so ContinueDisplay can show the items
// after it (direction 1) or before it (-1), in format or, when null, the
// display's own. False when there is nothing to continue: nothing shown
// yet, or the last value was a constant.
void ShowDisplay(const Se& value, const DisplayFormat& format, bool contents);
bool ContinueDisplay(int direction, const DisplayFormat* format);
// Forgets the last display (a program load).
void ForgetDisplay();

// Moves the value's address (and its value, for pointers) by direction
// times the format's span: count items, or the span of the instruction or
// string last shown.
void NextAddr(Se& value, const DisplayFormat& format, int direction);

// The natural display mode of a value's type.
int NaturalFormat(const Se& value);

// True for pointers, functions, arrays and labels.
bool IsAddressLike(const Se& value);

// A character: 32-125 as itself, any other as a caret and a letter.
void PrintChar(int c);

// Prints at most n bytes of target memory from addr with PrintChar, up to
// a NUL when stop_at_nul; returns the number printed.
int PrintTargetString(uint32_t addr, int n, bool stop_at_nul);
// Copies target memory into buffer (n bytes) up to and including the
// first NUL; without one the last byte becomes a NUL. Returns the bytes
// taken, the NUL included.
int ReadTargetString(uint32_t addr, char* buffer, int n);

// The enum member name of the value ("Value %d is not defined for this
// enum." when none; "%d" without type information).
void PrintEnum(const Se& value);
// The members of a struct or union, one a line, indented by nesting; with
// contents their values, else their declarations. Members print in
// member_format when given (a numeric display of the whole).
void DumpStruct(const Se& value, bool contents, int window,
                const DisplayFormat* member_format = nullptr);
// The C declaration of the value ("global int tab[12]").
void TypeOf(const Se& value, int window);
// "name(params)" and each parameter's declaration, for the procedure that
// holds the code address.
void PrintProto(const Se& procedure);
// The memory-space word of a pointer's pq field: "xdat ", "pdat ", ...
const char* SpaceName(int pq);
