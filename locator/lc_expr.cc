// Numbers and expression trees of the locator.
#include "locator/lc_expr.h"

#include <algorithm>
#include <cstring>

#include "locator/lc_gram.h"
#include "locator/lc_hash2.h"
#include "locator/lc_mufom.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_expr.h"

// An empty range gives 0 and leaves the cursor where it is. 82 01 2C gives n = 2, then v = 0x01
// and 0x012C, which is 300. A lone 0x80 has n = 0 and reads as 0.
uint64_t read_number(const uint8_t*& cursor, const uint8_t* end) {
  if (cursor >= end) return 0;
  uint8_t first = *cursor++;
  if (first < 0x80) return first;
  int n = first & 0x0F;
  // The low four bits can say up to 15, but a 64-bit value holds eight bytes; the bytes beyond
  // these stay unread.
  if (n > 8) n = 8;
  uint64_t v = 0;
  for (int i = 0; i < n && cursor < end; ++i) v = (v << 8) | *cursor++;
  return v;
}

uint8_t* write_number(uint8_t* cursor, uint16_t value) {
  // Tested before the size cases, which would write 82 FF FF. Reading the nine bytes back gives a
  // 64-bit value of all ones.
  if (value == 0xFFFF) {
    *cursor++ = 0x88;
    std::memset(cursor, 0xFF, 8);
    return cursor + 8;
  }
  // 0x80 itself already needs the long form 81 80, as a single byte of 0x80 would be taken for a
  // length.
  if (value < 0x80) {
    *cursor++ = static_cast<uint8_t>(value);
    return cursor;
  }
  if (value < 0x100) {
    *cursor++ = 0x81;
    *cursor++ = static_cast<uint8_t>(value);
    return cursor;
  }
  *cursor++ = 0x82;
  *cursor++ = static_cast<uint8_t>(value >> 8);
  *cursor++ = static_cast<uint8_t>(value);
  return cursor;
}

void number_to_address_bytes(uint64_t value, uint8_t* buffer, int width) {
  // Runs from the last byte to the first, taking the low byte each time. Width 1 keeps 34 of
  // 0x1234; width 10 puts two zero bytes in front of the eight of the value.
  for (int i = width - 1; i >= 0; --i) {
    buffer[i] = i >= width - 8 ? static_cast<uint8_t>(value) : 0;
    if (i >= width - 8) value >>= 8;
  }
}

namespace {

EXPR* cell(uint8_t code) {
  EXPR* c = i3e_cell_alloc();
  if (c) c->code = code;
  return c;
}

// A leaf has depth 0 but counts as one level, and a missing operand counts as none.
int height(const EXPR* e) { return !e ? 0 : e->depth ? e->depth : 1; }

// Takes over both operands: when no cell is left it frees them, so callers can return the null
// without any cleanup. Null is accepted for an operand that is missing.
EXPR* join(uint8_t code, EXPR* a, EXPR* b) {
  EXPR* c = cell(code);
  if (!c) {
    i3e_expr_free(a);
    i3e_expr_free(b);
    return nullptr;
  }
  c->a = a;
  c->b = b;
  // Two leaves give depth 2. The grammar refuses trees above height 1000 and a holder adds at most
  // one level for each operator, so its trees fit in 16 bits.
  c->depth = static_cast<uint16_t>(std::max(height(a), height(b)) + 1);
  return c;
}

}  // namespace

// Builds the operands first and joins them afterwards; nothing of the grammar's tree is taken
// over, so both trees are freed separately.
EXPR* lc_expr_to_tree(const LcExpr& e) {
  switch (e.kind) {
    case LcExpr::NUMBER: {
      EXPR* c = cell(e.num.code);
      if (c) std::memcpy(c->v, e.num.v, sizeof c->v);
      return c;
    }
    case LcExpr::VARIABLE: {
      EXPR* c = cell(static_cast<uint8_t>(e.code));
      // The cell's index is unsigned, so the grammar's -1 for "no index" becomes 0 and can no
      // longer be told from a real index 0.
      if (c) c->index = e.index < 0 ? 0 : static_cast<uint32_t>(e.index);
      return c;
    }
    case LcExpr::OPERATOR: break;
  }
  std::vector<EXPR*> ops;
  for (const auto& o : e.operands) {
    EXPR* t = lc_expr_to_tree(*o);
    if (!t) {
      // The operand that failed has cleaned up after itself; the ones converted before it are
      // still owned here.
      for (EXPR* done : ops) i3e_expr_free(done);
      return nullptr;
    }
    ops.push_back(t);
  }
  uint8_t code = static_cast<uint8_t>(e.code);
  switch (ops.size()) {
    case 0: return join(code, nullptr, nullptr);
    case 1: return join(code, ops[0], nullptr);
    case 2: return join(code, ops[0], ops[1]);
    case 3: {
      // Three operands become code(first, holder(second, third)), four become code(holder(first,
      // second), holder(third, fourth)).
      EXPR* holder = join(EXPR_NOP, ops[1], ops[2]);
      if (!holder) {
        i3e_expr_free(ops[0]);
        return nullptr;
      }
      return join(code, ops[0], holder);
    }
    default: {
      EXPR* first = join(EXPR_NOP, ops[0], ops[1]);
      EXPR* second = join(EXPR_NOP, ops[2], ops[3]);
      // A join that failed has freed its own two operands, so only the other holder, if there is
      // one, remains to be freed.
      if (!first || !second) {
        i3e_expr_free(first);
        i3e_expr_free(second);
        return nullptr;
      }
      return join(code, first, second);
    }
  }
}

EXPR* variable_value(MUFOM* record) {
  return record ? static_cast<LcSymbol*>(record)->value_expr : nullptr;
}

EXPR* lc_number_cell(uint64_t value) {
  EXPR* c = i3e_cell_alloc();
  if (c) i3e_u64_to_num(value, c);
  return c;
}

namespace {

// Rewrites the tree. An omitted field, code 0x80, is excluded by a test of its own, and *result is
// written only on success.
bool eval(EXPR* tree, const I3E_VARTAB* table, uint64_t* result) {
  bool folded = i3e_eval(tree, variable_value, table) == 0 && tree->code != 0x80 &&
                i3e_is_num(tree->code);
  if (folded) *result = i3e_num_value(tree);
  return folded;
}

bool eval_copy(const EXPR* value, const I3E_VARTAB* table, uint64_t* result) {
  if (!value) return false;
  EXPR* copy = i3e_expr_copy(value);  // null only after the out-of-memory hook ran
  if (!copy) return false;
  bool folded = eval(copy, table, result);
  i3e_expr_free(copy);
  return folded;
}

}  // namespace

bool lc_eval_in_place(EXPR* tree, uint64_t* result) { return eval(tree, &lc_vartab, result); }

bool lc_eval_number(const EXPR* value, uint64_t* result) {
  return eval_copy(value, &lc_vartab, result);
}

bool lc_fold_value(const EXPR* value, uint64_t* result) { return eval_copy(value, nullptr, result); }

namespace {

// The low five bits count letters from A = 1: 0xCC gives 12, the letter L.
bool is_section_letter(uint8_t code) {
  if (!i3e_is_var(code)) return false;
  char c = static_cast<char>('A' + (code & 0x1F) - 1);
  return c == 'L' || c == 'P' || c == 'R' || c == 'S';
}

char letter(uint8_t code) { return static_cast<char>('A' + (code & 0x1F) - 1); }

// In 0x93 and 0x95 cells only the first link is a child.
bool pair_cell(uint8_t code) { return code == 0x93 || code == 0x95; }

}  // namespace

// Takes over the tree and may return another root, so the caller must go on with the result. A
// holder around 1 and 2 returns 1 and frees 2; a chain of empty holders returns null.
EXPR* expr_simplify(EXPR* e) {
  while (e && e->code == EXPR_NOP) {
    EXPR* first = e->a ? e->a : e->b;
    EXPR* other = e->a ? e->b : nullptr;
    i3e_expr_free(other);
    i3e_cell_free(e);
    e = first;
  }
  if (!e || i3e_is_num(e->code)) return e;
  // The status is not needed: an expression that does not fold is returned as an expression.
  i3e_eval(e, variable_value, &lc_vartab);
  return e;
}

// The caller owns the operand returned. From holder(1, holder(2, 3)) three calls give 1, 2 and 3;
// the last finds no holder, hands over the rest and sets the cursor to null.
EXPR* expr_take_first(EXPR** cursor) {
  while (*cursor && (*cursor)->code == EXPR_NOP) {
    EXPR* holder = *cursor;
    if (!holder->a) {
      *cursor = holder->b;
      i3e_cell_free(holder);
      continue;
    }
    if (holder->a->code == EXPR_NOP) {
      // A holder in front: take from it first.
      EXPR* first = expr_take_first(&holder->a);
      if (!holder->a) {
        *cursor = holder->b;
        i3e_cell_free(holder);
      }
      return first;
    }
    EXPR* first = holder->a;
    *cursor = holder->b;
    i3e_cell_free(holder);
    return first;
  }
  EXPR* first = *cursor;
  *cursor = nullptr;
  return first;
}

int expr_relocatable(EXPR* e, int rewrite) {
  if (!e) return 1;
  if (i3e_is_var(e->code)) {
    char c = letter(e->code);
    if (c == 'S') return 0;
    // The cell itself turns into the sum, so the parent's link to it stays valid. The new S
    // variable is not visited in this walk, which returns 1, but a second walk over the same tree
    // meets it and returns 0.
    if (rewrite && (c == 'L' || c == 'R')) {
      EXPR* size = i3e_cell_alloc();
      EXPR* low = i3e_cell_alloc();
      // Out of cells: the variable stays as it was, and whichever cell was obtained is given back.
      if (!size || !low) {
        i3e_cell_free(size);
        i3e_cell_free(low);
        return 1;
      }
      size->code = static_cast<uint8_t>(0xC0 | ('S' & 0x1F));
      size->index = e->index;
      low->code = static_cast<uint8_t>(0xC0 | ('L' & 0x1F));
      low->index = e->index;
      e->code = 0xA5;
      e->a = size;
      e->b = low;
      e->depth = 2;
    }
    return 1;
  }
  if (!i3e_is_op(e->code) && e->code != EXPR_NOP) return 1;
  int result = expr_relocatable(e->a, rewrite);
  // Both sides are walked even when the first gave 0, so variables on the right are still
  // rewritten.
  if (!pair_cell(e->code)) result &= expr_relocatable(e->b, rewrite);
  return result;
}

uint32_t expr_section_of(const EXPR* e) {
  if (!e) return 0;
  if (is_section_letter(e->code)) return e->index;
  if (!i3e_is_op(e->code) && e->code != EXPR_NOP) return 0;
  // Index 0 doubles as "none", so after a section variable with index 0 the search goes on to the
  // second operand.
  if (uint32_t first = expr_section_of(e->a)) return first;
  return pair_cell(e->code) ? 0 : expr_section_of(e->b);
}
