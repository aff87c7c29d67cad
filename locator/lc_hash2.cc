// The locator's symbol hash.
#include "locator/lc_hash2.h"

#include <cstring>

#include "locator/lc_err.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_expr.h"

namespace {

constexpr int kChains = 128;
MUFOM* chains[kChains];

}  // namespace

LcSymbol* lc_find_symbol(const char* name) {
  // Different names can share a chain, so the hash only picks where to look and strcmp decides.
  for (MUFOM* m = chains[i3e_symb_hash(name)]; m; m = m->next)
    if (m->name && std::strcmp(m->name, name) == 0) return static_cast<LcSymbol*>(m);
  return nullptr;
}

LcSymbol* lc_enter_symbol(const char* name) {
  if (LcSymbol* s = lc_find_symbol(name)) return s;
  MUFOM* m = i3e_mufom_alloc();
  if (!m) report(lcm::F411);
  m->name = i3e_strdup(name);
  if (!m->name) report(lcm::F411);
  MUFOM*& head = chains[i3e_symb_hash(name)];
  m->next = head;
  head = m;
  // The cast needs i3e_set_mufom_size to have been given sizeof(LcSymbol) earlier, so that the
  // record has room for the locator's fields.
  LcSymbol* s = static_cast<LcSymbol*>(m);
  s->hashed = true;
  return s;
}

void lc_reset_symbols() {
  for (MUFOM*& head : chains) {
    // Records are not freed in this walk, so m->next stays readable after the name and expression
    // are gone.
    for (MUFOM* m = head; m; m = m->next) {
      i3e_str_free(m->name);
      m->name = nullptr;
      LcSymbol* s = static_cast<LcSymbol*>(m);
      i3e_expr_free(s->value_expr);
      s->value_expr = nullptr;
    }
    head = nullptr;
  }
}
