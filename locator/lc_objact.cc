// Actions of the object grammar: publics and their values so far.
#include "locator/lc_objact.h"

#include "locator/lc_alloc.h"
#include "locator/lc_err.h"
#include "locator/lc_expr.h"
#include "locator/lc_gram.h"
#include "locator/lc_hash2.h"
#include "locator/lc_job.h"
#include "locator/lc_mufom.h"
#include "objlib/i3e_expr.h"

namespace {

char letter_of(int byte) { return static_cast<char>('A' + ((byte & 0x1F) - 1)); }

// NI: a public of the current file, known by name across all files.
void define_public(const LcAction& a) {
  LcSymbol* symbol = lc_enter_symbol(a.name.c_str());
  if (symbol->file && symbol->file != lc.current_file) {
    report(lcm::E220, a.name.c_str(), symbol->file->name ? symbol->file->name : "");
    lc_var_define('I', static_cast<uint32_t>(a.index), nullptr);  // the object's own, dropped
    return;
  }
  if (!symbol->file) {
    symbol->file = lc.current_file;
    symbol->file_next = lc.current_file->symbols;
    lc.current_file->symbols = symbol;
  }
  lc_var_define('I', static_cast<uint32_t>(a.index), symbol);
}

// AS In in the external part: the public's value.
void assign_public(const LcAction& a) {
  uint32_t index = static_cast<uint32_t>(a.index);
  MUFOM* record = lc_var_find(a.letter, index);
  if (!record) {
    report(lcm::E203, letter_of(a.letter), static_cast<unsigned long>(index));
    return;
  }
  LcSymbol* symbol = static_cast<LcSymbol*>(record);
  if (symbol->value_expr) {
    report(lcm::E221, letter_of(a.letter), static_cast<unsigned long>(index));
    return;
  }
  symbol->value_expr = lc_expr_to_tree(*a.expr);
  if (!symbol->value_expr) report(lcm::F411);
}

// NX: an external reference of the current file, bound by name after pass 1.
void define_external(const LcAction& a) {
  LcSymbol* symbol = lc_enter_symbol(a.name.c_str());
  lc_add_external(lc.current_file, symbol);
  lc_var_define('X', static_cast<uint32_t>(a.index), symbol);
}

}  // namespace

void lc_object_action(const LcAction& a) {
  if (lc_pass != 1 || !lc.current_file) return;
  switch (a.kind) {
    case LC_ACT_PUBLIC:
      define_public(a);
      break;
    case LC_ACT_EXTERNAL:
      define_external(a);
      break;
    case LC_ACT_ASSIGN:
      if (a.part == 4 && letter_of(a.letter) == 'I' && a.index >= 0) assign_public(a);
      break;
    default:
      break;
  }
}
