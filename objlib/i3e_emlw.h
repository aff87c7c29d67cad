// The low layer of the IEEE-695 writer: numbers, names, variables,
// operators, record codes and expressions, one byte at a time through the
// output hook. Each returns the bytes written, 0 on an output failure; with
// a null stream nothing is written and the result is the size the item
// takes.
#pragma once

#include <cstdint>
#include <cstdio>

struct EXPR;

// Writes one byte; -1 on failure. The default is fputc.
using i3e_output_hook = int (*)(int byte, FILE* stream);
i3e_output_hook i3e_set_output_hook(i3e_output_hook hook);

// The standard form of IEEE-695 (else the variant form); the writer sets
// it before it starts.
void i3e_set_standard_form(bool standard);
bool i3e_standard_form();

// Record ids 257..289 and the code bytes they write.
enum I3E_RECORD : int {
  REC_MB = 257, REC_AD, REC_AS, REC_AT, REC_NN, REC_ST, REC_SA, REC_NI, REC_NX, REC_WX, REC_SB,
  REC_LD, REC_IR, REC_LR, REC_RE, REC_ME, REC_CS, REC_EF, REC_BB1, REC_BB3, REC_BB4, REC_BB5,
  REC_BB6, REC_BB10, REC_BB11, REC_BE, REC_TY, REC_BB2, REC_CO, REC_DT, REC_BB0, REC_F6,
  REC_FB,
};

int i3e_emit_byte(int byte, FILE* stream);
// One byte below 128; 0x81 n below 256; else 0x82 and two bytes.
int i3e_emit_num(uint16_t n, FILE* stream);
// One byte below 128; else 0x80 + k and the k bytes (k = 1..4).
int i3e_emit_long(uint32_t n, FILE* stream);
int i3e_emit_var(int letter, FILE* stream);
// An operator code 0x90..0xBF.
int i3e_emit_op(int code, FILE* stream);
// The record code of an id; 0 for an id outside 257..289. A load with
// relocation right after another writes nothing: the two become one.
int i3e_emit_record(int id, FILE* stream);
// The tree in reverse Polish form.
int i3e_emit_expr(const EXPR* cell, FILE* stream);
// The same with every variable's index as a full number (of the variable's
// width when it has one).
int i3e_emit_expr_expanded(const EXPR* cell, FILE* stream);
// Null writes the byte 0; else the length (n, 0xDE n, or 0xDF and two
// bytes) and the characters. A name over 65535 characters is refused with
// the library error "name too long" and writes nothing.
int i3e_emit_name(const char* text, FILE* stream);
// n bytes as they are.
int i3e_emit_bytes(const uint8_t* bytes, size_t n, FILE* stream);

// Forgets the hook, the form and the load-with-relocation run (part of
// i3e_reset).
void i3e_emlw_reset();
