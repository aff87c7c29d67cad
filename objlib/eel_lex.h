// The description language's lexical level: a character layer (comments,
// "$(NAME)" environment references, a push-back buffer of 80 characters),
// a word reader (numbers with k/M/G suffixes, quoted names, one-character
// tokens), the keyword table and include files. One description is read at
// a time; the state is global and reset by eel_free_model.
#pragma once

#include <cstdint>
#include <cstdio>

#include "objlib/i3e_num.h"

// Token numbers shared with the grammar.
enum eel_token : int {
  EEL_T_ERROR = 256,
  EEL_T_ADDRESS = 257,
  EEL_T_ALIGN,
  EEL_T_AMODE,
  EEL_T_ASSERT,
  EEL_T_ATTRIBUTE,
  EEL_T_BLOCK,
  EEL_T_BUS,
  EEL_T_CHIPS,
  EEL_T_COPY,
  EEL_T_CPU,
  EEL_T_DST,
  EEL_T_FIXED,
  EEL_T_GAP,
  EEL_T_HEAP,
  EEL_T_LABEL,
  EEL_T_LAYOUT,
  EEL_T_LENGTH,
  EEL_T_LOAD_MOD,
  EEL_T_MAP,
  EEL_T_MAU,
  EEL_T_MEM,
  EEL_T_MEMORY,    // 278
  EEL_T_NUMBER,    // 279
  EEL_T_OTHERS,    // 280
  EEL_T_RESERVED,  // 281
  EEL_T_PAGE,      // 282
  EEL_T_POOL = 284,
  EEL_T_QUOTED = 285,
  EEL_T_PROCESS = 286,
  EEL_T_REGSFR,
  EEL_T_SECTION,
  EEL_T_CLUSTER,
  EEL_T_SELECTION,
  EEL_T_SKIP,
  EEL_T_SIZE,
  EEL_T_SOFTWARE,
  EEL_T_SPACE,
  EEL_T_SRC,
  EEL_T_STACK,
  EEL_T_START,     // 297
  EEL_T_IDENT,     // 298
  EEL_T_TABLE,     // 299
};

// The value that goes with the last token: the text of an identifier or a
// quoted name (in the string pool), or a new number cell.
union eel_dsc_value {
  char* str;
  I3E_NUM* num;
};
extern eel_dsc_value eel_dsc_lval;

// The grammar's token source: keywords looked up, quoted names delivered as
// identifiers, 0 at the end of input.
int eel_dsc_token();
// The word reader: -1 at the end of input, EEL_T_QUOTED for a quoted name.
int eel_dsc_lex();
// The character layer.
int eel_dsc_getc();
void eel_dsc_ungetc(int c);

// Starts reading an include file (right after its name was read).
void eel_dsc_include(const char* name);

struct eel_keyword {
  uint16_t token;
  const char* text;
};
void eel_dsc_keywords_init();
const eel_keyword* eel_dsc_keyword(const char* text);

// Attribute letters: w 0x01, R 0x02, b 0x08, x 0x10, i 0x40, f 0x80 set
// their bit ('-' before one clears it), p s r z g change nothing, digits form
// a number of which *number keeps the largest. Only the low 8 bits of
// initial change. Characters outside `allowed` are reported.
uint16_t eel_dsc_attr_bits(uint16_t* number, uint16_t initial, const char* text, const char* allowed);
// The same, reporting only when report is set.
uint16_t eel_dsc_attr_bits_as(uint16_t* number, uint16_t initial, const char* text, const char* allowed,
                              bool report);

// Starts reading stream (context: the name for messages), line 1.
void eel_dsc_open(FILE* stream, const char* context);
// The context name of the file being read (null outside one), the current
// line and the line of the word token before the last one.
const char* eel_dsc_context();
int eel_dsc_line();
int eel_dsc_prev_line();
// The text of the last token.
const char* eel_dsc_text();
// Reads the next token without keyword recognition.
void eel_dsc_no_keywords();
// Closes every file the reader has open (not standard input).
void eel_dsc_close_all();
