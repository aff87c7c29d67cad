// The object-file scanner: the bytes of a relocatable IEEE-695 object
// become the tokens of the object grammar, in both passes. Numbers carry
// their nine-byte value, letters and operators their byte. A module end
// (0xE1) is delivered only after the data part has been read once for
// every process of the object's load module. A raw entry hands the bytes
// of a type record out one atom at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "objlib/i3e_num.h"

enum LcToken : int {
  T_END = 0,  // end of file
  T_NUMBER = 256,
  T_OMITTED,
  T_LETTER,   // value: the letter byte 0xC1..0xDA
  T_OP,       // value: the operator byte
  T_LBRACKET, T_RBRACKET, T_LBRACE, T_RBRACE, T_LPAREN, T_RPAREN,
  T_MB, T_ME, T_AS, T_IR, T_LR, T_SB, T_ST, T_SA, T_NI, T_NX, T_CO, T_DT, T_AD, T_LD,
  T_REC_EE, T_REC_EF, T_NN, T_AT, T_TY, T_WX, T_REC_F6, T_RE, T_REC_FB,
  T_BB0, T_BB1, T_BB2, T_BB3, T_BB4, T_BB5, T_BB6, T_BB10, T_BB11, T_BE,
};

// The current token's value.
struct LcTokenValue {
  I3E_NUM num;   // T_NUMBER, T_OMITTED (code 0x80)
  int byte = 0;  // T_LETTER, T_OP: the byte itself
};
extern LcTokenValue lc_token;

// Shared with the grammar: the processes served so far for the current
// module, and where its data part begins.
extern int lc_process_counter;
// Set when the scanner went back for the next process; the grammar calls
// the hook's next_process once the record before it has been acted on.
extern bool lc_process_switch_pending;
extern long lc_data_offset;  // -1 until the grammar enters the data part

// Where the current token began in the stream.
extern long lc_token_offset;

// What the scanner asks of the rest of the locator at a module end: the
// process count of the object's load module, and the switch to the next
// process. The passes install the real ones; tests their own.
struct LcScanHooks {
  int (*process_count)();
  void (*next_process)();
};
extern LcScanHooks lc_scan_hooks;

// The next token (T_END at end of file). F402, F404 and F406 end the run
// with the stream offset after the offending byte.
int object_lexer();

// The next atom of a type body, or -1 (the byte is pushed back) at
// anything that is no part of one.
int object_raw_atom();

// Reads `length` bytes straight from the stream (names, data bytes);
// F413 when the file ends first.
std::string object_read_bytes(uint64_t length);

// The grammar's error routine: F413 "Illegal object".
[[noreturn]] void object_syntax_error(const char* text);

// The object stream's position.
long object_offset();

// F412 "Illegal object, offset 0x%lx" at the object stream's position (0
// between files): what the object holds cannot be what it claims.
[[noreturn]] void object_malformed();

// Forgets the raw lookahead (a new file).
void lc_scan_reset();

// A printable name of a token (tests and the grammar driver).
const char* lc_token_name(int token);
