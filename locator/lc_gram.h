// The object-file grammar: one parser over the scanner's tokens reads every
// relocatable object in both passes. It checks the order of the module's
// parts and the shape of every record, keeps the processor characteristics
// of the run, and hands each record's contents to the rest of the locator
// as an action. Pass 1 stops after the first block of the debug part.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objlib/i3e_num.h"

// An expression of a record as the object spells it (postfix), as a tree.
struct LcExpr {
  enum Kind { NUMBER, VARIABLE, OPERATOR } kind = NUMBER;
  I3E_NUM num{};         // NUMBER (code 0x80 for an omitted field)
  int code = 0;          // VARIABLE: the letter byte 0xC1..0xDA; OPERATOR: its byte
  int64_t index = -1;    // VARIABLE: its index, -1 when omitted or none
  int height = 1;        // levels of the tree (bounded, so walks stay shallow)
  std::vector<std::unique_ptr<LcExpr>> operands;  // OPERATOR, in the order pushed
};

// The postfix text of an expression: "L1 4 +", "@IF" and kin for operators.
std::string lc_expr_text(const LcExpr& e);

enum LcActionKind {
  LC_ACT_MODULE_BEGIN,    // name: the module name
  LC_ACT_SECTION,         // ST: index, name (has_name), letters
  LC_ACT_SECTION_MAU,     // REC_FB: index, numbers[0] the section's MAU width
  LC_ACT_SECTION_ALIGN,   // SA: index, numbers[0] the alignment exponent, more numbers
  LC_ACT_ASSIGN,          // AS: letter, index, expr (part tells where)
  LC_ACT_PUBLIC,          // NI: index, name
  LC_ACT_EXTERNAL,        // NX: index, name
  LC_ACT_WEAK,            // WX: index, expr (the default; null when none)
  LC_ACT_EXTERNAL_SECTION,  // REC_F6: index, name
  LC_ACT_ATTRIBUTE,       // AT: letter, index, numbers
  LC_ACT_EXTERNALS_END,
  LC_ACT_DEBUG_NAME,      // NN inside the debug information: index, name
  LC_ACT_BLOCK_OPEN,      // BB: index the block type, name, letters and third_name (BB10), numbers
  LC_ACT_BLOCK_CLOSE,     // BE: index the block type, expr the end address (or null)
  LC_ACT_TYPE,            // TY: index, bytes the body atoms
  LC_ACT_DEBUG_END,
  LC_ACT_SELECT_SECTION,  // SB: index
  LC_ACT_LOAD,            // LD: bytes
  LC_ACT_LOAD_ITEM,       // LR item: bytes (counted item) or expr with letter '[' or '('
  LC_ACT_MODULE_END,
};

struct LcAction {
  explicit LcAction(LcActionKind k) : kind(k) {}
  LcActionKind kind;
  int part = 0;             // part state of the module (1 header .. 7 trailer)
  int letter = 0;           // variable letter byte (0xC1..0xDA) or '[' / '('
  int64_t index = -1;
  bool has_name = false;
  std::string name;
  std::string letters;       // ST type letters; MB processor; BB10 second name
  std::string third_name;    // BB10
  std::vector<I3E_NUM> numbers;
  const LcExpr* expr = nullptr;
  const LcExpr* expr2 = nullptr;  // the second expression of "( e e )"
  std::string bytes;
  // Debug part, pass 2: the object carries its debug information to the
  // output (the others' blocks are handed on for the map only).
  bool for_output = false;
};

// The grammar's consumer. The passes install the locator's; tests their own.
using LcActionHook = void (*)(const LcAction& action);
extern LcActionHook lc_action_hook;

// Pass number (1 or 2) set by the passes.
extern int lc_pass;

// Parses one object from lc.object_stream; 0 when it accepts (also when
// pass 1 stops early). Syntax errors and a parser deeper than 150 end the
// run with F413, other faults with their own F messages.
int object_grammar();

// What the run keeps across objects: the processor name, the MAU width,
// address width and byte order of the first object.
struct LcTarget {
  bool known = false;
  std::string processor;
  int mau_bits = 0;
  int address_maus = 0;
  char order = 'M';
  bool mismatch_reported = false;
};
extern LcTarget lc_target;

// Forgets the run's target (a new run).
void lc_gram_reset();
