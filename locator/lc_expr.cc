// Numbers and expression trees of the locator.
#include "locator/lc_expr.h"

#include <algorithm>
#include <cstring>

#include "locator/lc_gram.h"
#include "objlib/i3e_alloc.h"
#include "objlib/i3e_expr.h"

uint64_t read_number(const uint8_t*& cursor, const uint8_t* end) {
  if (cursor >= end) return 0;
  uint8_t first = *cursor++;
  if (first < 0x80) return first;
  int n = first & 0x0F;
  if (n > 8) n = 8;
  uint64_t v = 0;
  for (int i = 0; i < n && cursor < end; ++i) v = (v << 8) | *cursor++;
  return v;
}

uint8_t* write_number(uint8_t* cursor, uint16_t value) {
  if (value == 0xFFFF) {
    *cursor++ = 0x88;
    std::memset(cursor, 0xFF, 8);
    return cursor + 8;
  }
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

int height(const EXPR* e) { return !e ? 0 : e->depth ? e->depth : 1; }

EXPR* join(uint8_t code, EXPR* a, EXPR* b) {
  EXPR* c = cell(code);
  if (!c) {
    i3e_expr_free(a);
    i3e_expr_free(b);
    return nullptr;
  }
  c->a = a;
  c->b = b;
  c->depth = static_cast<uint16_t>(std::max(height(a), height(b)) + 1);
  return c;
}

}  // namespace

EXPR* lc_expr_to_tree(const LcExpr& e) {
  switch (e.kind) {
    case LcExpr::NUMBER: {
      EXPR* c = cell(e.num.code);
      if (c) std::memcpy(c->v, e.num.v, sizeof c->v);
      return c;
    }
    case LcExpr::VARIABLE: {
      EXPR* c = cell(static_cast<uint8_t>(e.code));
      if (c) c->index = e.index < 0 ? 0 : static_cast<uint32_t>(e.index);
      return c;
    }
    case LcExpr::OPERATOR: break;
  }
  std::vector<EXPR*> ops;
  for (const auto& o : e.operands) {
    EXPR* t = lc_expr_to_tree(*o);
    if (!t) {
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
      if (!first || !second) {
        i3e_expr_free(first);
        i3e_expr_free(second);
        return nullptr;
      }
      return join(code, first, second);
    }
  }
}
