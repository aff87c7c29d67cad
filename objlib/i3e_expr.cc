// @(#)i3e_expr.cc	1.1
//
// Where an operator's operands go when it is pushed:
//   four (0x92, 0xB4): both links are holders, (1, 2) and (3, 4);
//   three (0xB3, 0xB5, 0xB8): the first link operand 1, the second a holder
//     of 2 and 3;
//   one (0xA2, 0xA3, 0xA4, 0xB6, 0xB7, 0xB9): the first link;
//   0x93: the operand goes into a 0x93 cell paired with a second 0x93 cell
//     without operand, pushed after it; when the first folds, its partner
//     takes the operand over;
//   0x94: its two operands go into two 0x95 cells paired with each other;
//     once both operands are numbers each cell takes the other's value;
//   every other: two, the first link the one pushed first.
// In 0x93 and 0x95 cells only the first link is a child; the second links
// the partner.
#include "objlib/i3e_expr.h"

#include <cstring>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_lib.h"
#include "objlib/i3e_var.h"

static EXPR* stack[STACK_SIZE];
static int sp = 0;

static i3e_range_hook range_hook = nullptr;
static int eval_depth = 0;
static EXPR* eval_root = nullptr;
static MUFOM* eval_symbol = nullptr;
static bool if_folded = false;
static bool eval_abandoned = false;  // the depth limit was hit: stop everywhere
static i3e_value_hook eval_hook = nullptr;
static const I3E_VARTAB* eval_table = nullptr;

// A value that names itself (X1 = X1 + 1) would be substituted forever, and
// values that name others twice (X2 = X1 + X1, X3 = X2 + X2, ...) grow
// without bound: one evaluation stops at these limits.
constexpr int MAX_EVAL_DEPTH = 2000;
constexpr size_t MAX_EVAL_CELLS = 200000;
static size_t eval_cells = 0;  // cells substituted by the outermost evaluation

static bool is_pair(uint8_t code) { return code == 0x93 || code == 0x95; }
static int height_of(const EXPR* e) { return !e ? 0 : e->depth ? e->depth : 1; }

static int operands_of(uint8_t code) {
  switch (code) {
    case 0x92: case 0xB4: return 4;
    case 0xB3: case 0xB5: case 0xB8: return 3;
    case 0xA2: case 0xA3: case 0xA4: case 0xB6: case 0xB7: case 0xB9: case 0x93: return 1;
    default: return 2;
  }
}

int i3e_num_set_width(EXPR* cell, int w) {
  if (cell->code >= 0xC1 && cell->code <= 0xDF) {
    cell->width = uint16_t(w);
    return 0;
  }
  return i3e_num_set_width(static_cast<I3E_NUM*>(cell), w);
}

// ---- trees ----

void i3e_expr_free(EXPR* e) {
  if (!e) return;
  if (is_pair(e->code)) {
    // The partner stays behind in another place: it must not keep a link
    // to a freed cell.
    if (e->b && e->b->b == e) e->b->b = nullptr;
    i3e_expr_free(e->a);
  } else if (i3e_is_op(e->code)) {
    i3e_expr_free(e->a);
    i3e_expr_free(e->b);
  }
  i3e_cell_free(e);
}

namespace {
// Pairs whose first cell has been copied and whose partner has not.
struct OpenPairs {
  const EXPR* src[10];
  EXPR* copy[10];
  int used = 0;
  bool failed = false;
  size_t cells = 0;
};
}  // namespace

static EXPR* copy_tree(const EXPR* e, OpenPairs& pairs) {
  if (!e || pairs.failed) return nullptr;
  EXPR* c = i3e_cell_alloc();
  if (!c) {
    pairs.failed = true;
    return nullptr;
  }
  ++pairs.cells;
  *c = *e;
  c->a = c->b = nullptr;
  if (is_pair(e->code)) {
    c->a = copy_tree(e->a, pairs);
    if (e->b) {
      int i = 0;
      while (i < pairs.used && pairs.src[i] != e->b) ++i;
      if (i < pairs.used) {
        c->b = pairs.copy[i];
        pairs.copy[i]->b = c;
        pairs.src[i] = pairs.src[--pairs.used];
        pairs.copy[i] = pairs.copy[pairs.used];
      } else if (pairs.used < 10) {
        pairs.src[pairs.used] = e;
        pairs.copy[pairs.used++] = c;
      } else {
        i3e_error("i<10");
        pairs.failed = true;
      }
    }
  } else if (i3e_is_op(e->code)) {
    c->a = copy_tree(e->a, pairs);
    c->b = copy_tree(e->b, pairs);
  }
  return c;
}

static EXPR* copy_counted(const EXPR* tree, size_t* cells) {
  OpenPairs pairs;
  EXPR* c = copy_tree(tree, pairs);
  if (cells) *cells = pairs.cells;
  if (pairs.failed) {
    i3e_expr_free(c);
    return nullptr;
  }
  return c;
}

EXPR* i3e_expr_copy(const EXPR* tree) { return copy_counted(tree, nullptr); }

// ---- the stack ----

static int push(EXPR* e) {
  if (!e) return -1;
  if (!(sp < STACK_SIZE)) {
    i3e_expr_free(e);
    i3e_error("sp < STACK_SIZE");
    return -1;
  }
  stack[sp++] = e;
  return 0;
}

static int push_number(const I3E_NUM& n) {
  if (!(sp < STACK_SIZE)) {
    i3e_error("sp < STACK_SIZE");
    return -1;
  }
  EXPR* e = i3e_cell_alloc();
  if (!e) return -1;
  static_cast<I3E_NUM&>(*e) = n;
  return push(e);
}

int i3e_exp_push_long(int32_t v) {
  I3E_NUM n;
  return push_number(*i3e_long_to_num(v, &n));
}
int i3e_exp_push_ulong(uint32_t v) {
  I3E_NUM n;
  return push_number(*i3e_ulong_to_num(v, &n));
}
int i3e_exp_push_short(int16_t v) {
  I3E_NUM n;
  return push_number(*i3e_short_to_num(v, &n));
}
int i3e_exp_push_num(uint16_t v) {
  I3E_NUM n;
  return push_number(*i3e_ushort_to_num(v, &n));
}
int i3e_exp_push_empty() {
  I3E_NUM n{};
  n.code = 0x80;
  return push_number(n);
}

int i3e_exp_push_copy(const EXPR* tree) {
  if (!(sp < STACK_SIZE)) {
    i3e_error("sp < STACK_SIZE");
    return -1;
  }
  return push(i3e_expr_copy(tree));
}

int i3e_exp_push_var(int letter, uint32_t index) {
  if (!(sp < STACK_SIZE)) {
    i3e_error("sp < STACK_SIZE");
    return -1;
  }
  EXPR* e = i3e_cell_alloc();
  if (!e) return -1;
  e->code = uint8_t(0xC0 | (letter & 0x1F));
  e->index = index;
  return push(e);
}

int i3e_exp_push_mufom(const MUFOM* record) {
  if (!record) return i3e_exp_push_num(0);
  return i3e_exp_push_var(record->letter, record->index);
}

static bool need(int n) {
  if (sp >= n) return true;
  static const char* const text[] = {"", "sp >= 1", "sp >= 2", "sp >= 3", "sp >= 4"};
  i3e_error(text[n]);
  return false;
}

int i3e_exp_push_op(int code) {
  if (!i3e_is_op(uint8_t(code)) || code != uint8_t(code)) {
    i3e_error("IS_EXPR_OPERAND( ex ) || ex->t.ype == EXPR_NOP");
    return -1;
  }
  uint8_t op = uint8_t(code);
  int n = op == 0x94 ? 2 : operands_of(op);
  if (!need(n)) return -1;
  // Every cell is obtained before the stack changes, so a failure leaves it
  // as it was.
  int cells = n == 4 ? 3 : n == 3 || op == 0x93 || op == 0x94 ? 2 : 1;
  if (op == 0x93 && !(sp < STACK_SIZE)) {  // one operand in, two cells out
    i3e_error("sp < STACK_SIZE");
    return -1;
  }
  int height = 0;
  for (int i = sp - n; i < sp; ++i)
    if (height_of(stack[i]) > height) height = height_of(stack[i]);
  if (height + 2 > EXPR_MAX_DEPTH) {
    i3e_error("expression nested too deeply");
    return -1;
  }
  EXPR* c[3] = {};
  for (int i = 0; i < cells; ++i)
    if (!(c[i] = i3e_cell_alloc())) {
      for (EXPR* x : c) i3e_cell_free(x);
      return -1;
    }
  EXPR** top = &stack[sp - n];
  sp -= n;
  auto set = [](EXPR* e, uint8_t k, EXPR* a, EXPR* b) {
    e->code = k;
    e->a = a;
    e->b = b;
    int h = height_of(a);
    if (!is_pair(k) && height_of(b) > h) h = height_of(b);
    e->depth = uint16_t(h + 1);
  };
  if (op == 0x93) {
    set(c[0], 0x93, top[0], c[1]);
    set(c[1], 0x93, nullptr, c[0]);
    stack[sp++] = c[0];
    stack[sp++] = c[1];
  } else if (op == 0x94) {
    set(c[0], 0x95, top[0], c[1]);
    set(c[1], 0x95, top[1], c[0]);
    stack[sp++] = c[0];
    stack[sp++] = c[1];
  } else if (n == 4) {
    set(c[1], EXPR_NOP, top[0], top[1]);
    set(c[2], EXPR_NOP, top[2], top[3]);
    set(c[0], op, c[1], c[2]);
    stack[sp++] = c[0];
  } else if (n == 3) {
    set(c[1], EXPR_NOP, top[1], top[2]);
    set(c[0], op, top[0], c[1]);
    stack[sp++] = c[0];
  } else if (n == 1) {
    set(c[0], op, top[0], nullptr);
    stack[sp++] = c[0];
  } else {
    set(c[0], op, top[0], top[1]);
    stack[sp++] = c[0];
  }
  return 0;
}

int i3e_exp_dup() {
  if (!need(1)) return -1;
  return i3e_exp_push_copy(stack[sp - 1]);
}

int i3e_exp_swap() {
  if (!need(2)) return -1;
  EXPR* t = stack[sp - 1];
  stack[sp - 1] = stack[sp - 2];
  stack[sp - 2] = t;
  return 0;
}

EXPR* i3e_exp_pop() {
  if (!need(1)) return nullptr;
  return stack[--sp];
}

int i3e_exp_set_width(int w) {
  if (!need(1)) return -1;
  return i3e_num_set_width(stack[sp - 1], w);
}

int i3e_exp_depth() { return sp; }

void i3e_exp_clear() {
  while (sp > 0) i3e_expr_free(stack[--sp]);
}

// ---- evaluation ----

i3e_range_hook i3e_set_range_hook(i3e_range_hook hook) {
  i3e_range_hook old = range_hook;
  range_hook = hook;
  return old;
}
EXPR* i3e_eval_root() { return eval_root; }
MUFOM* i3e_eval_symbol() { return eval_symbol; }

static bool folded_num(const EXPR* e) {
  return e && e->code != 0x80 && i3e_is_num(e->code);
}

// Moves src's contents into dst and returns src's cell (not its children)
// to the allocator. A moved pair cell takes its partner's link along.
static void move_into(EXPR* dst, EXPR* src) {
  *dst = *src;
  if (is_pair(dst->code) && dst->b && dst->b->b == src) dst->b->b = dst;
  i3e_cell_free(src);
}

// The cell becomes the number n; its operands are freed.
static void become(EXPR* e, const I3E_NUM& n) {
  EXPR* a = e->a;
  EXPR* b = is_pair(e->code) ? nullptr : e->b;
  std::memset(e, 0, sizeof *e);
  static_cast<I3E_NUM&>(*e) = n;
  i3e_expr_free(a);
  i3e_expr_free(b);
}

static int eval(EXPR* e);

static int eval_var(EXPR* e) {
  MUFOM* m = i3e_vartab_find(eval_table, e->code, e->index);
  if (!m) return 1;
  EXPR* value = eval_hook ? eval_hook(m) : nullptr;
  int letter = e->code & 0x1F;
  if (!eval_symbol && (letter == ('X' & 0x1F) || letter == ('I' & 0x1F))) eval_symbol = m;
  if (!value || (m->flags & MUFOM_WEAK)) return 1;
  size_t cells;
  EXPR* copy = copy_counted(value, &cells);
  if (!copy) return 1;
  eval_cells += cells;
  if (eval_cells > MAX_EVAL_CELLS) {
    i3e_expr_free(copy);
    i3e_error("expression too large");
    eval_abandoned = true;
    return 1;
  }
  move_into(e, copy);
  return eval(e);
}

static const char* const range_text[] = {" ", "Jump out of range", "Branch out of range",
                                         "Value out of range"};

// Folds an operator whose operands are all numbers; 1 when it stays.
static int fold(EXPR* e) {
  EXPR* a = e->a;
  EXPR* b = e->b;
  I3E_NUM r;
  switch (e->code) {
    case 0x90: i3e_num_shl(&r, a, int16_t(i3e_num_to_short(b))); break;
    case 0x91: i3e_num_shr(&r, a, int16_t(i3e_num_to_short(b))); break;
    case 0x94: r = *a; break;
    case 0xA3: i3e_num_neg(&r, a); break;
    case 0xA4:
      if (b) {
        i3e_error("sav_a2==NULL");
        return 1;
      }
      i3e_num_not(&r, a);
      break;
    case 0xA5: i3e_num_add(&r, a, b); break;
    case 0xA6: i3e_num_sub(&r, a, b); break;
    case 0xAC: i3e_num_lt(&r, a, b); break;
    case 0xAD: i3e_num_gt(&r, a, b); break;
    case 0xAE: i3e_num_eq(&r, a, b); break;
    case 0xB0: i3e_num_and(&r, a, b); break;
    case 0xB1: i3e_num_or(&r, a, b); break;
    case 0xB2: i3e_num_xor(&r, a, b); break;
    case 0xB5: {
      // value, then a holder of the condition and the message number
      const EXPR* cond = b->a;
      if (i3e_num_value(cond) != 0 && range_hook) {
        uint32_t msg = i3e_num_to_ulong(b->b);
        range_hook(range_text[msg < 4 ? msg : 0]);
      }
      r = *a;
      break;
    }
    default: return 1;
  }
  become(e, r);
  return 0;
}

static bool one_operand(uint8_t code) { return operands_of(code) == 1 && code != 0x93; }

// Whether every operand of the operator is a number (holders count as
// numbers when both their links are).
static bool numbers(const EXPR* e) {
  auto num_or_holder = [](const EXPR* x) {
    return folded_num(x) || (x && x->code == EXPR_NOP && folded_num(x->a) && folded_num(x->b));
  };
  if (one_operand(e->code)) return folded_num(e->a);
  return num_or_holder(e->a) && num_or_holder(e->b);
}

static int eval_op(EXPR* e) {
  switch (e->code) {
    case 0x93: {
      if (!e->a || eval(e->a) != 0 || !folded_num(e->a)) return 1;
      EXPR* operand = e->a;
      EXPR* partner = e->b;
      I3E_NUM v = *operand;
      e->a = nullptr;
      if (partner) {
        partner->a = operand;  // the partner keeps the operand
        partner->b = nullptr;
      } else {
        i3e_cell_free(operand);
      }
      std::memset(e, 0, sizeof *e);
      static_cast<I3E_NUM&>(*e) = v;
      return 0;
    }
    case 0x95: {
      if (!e->a) return 1;
      eval(e->a);
      EXPR* partner = e->b;
      if (!partner || !folded_num(e->a) || !folded_num(partner->a)) return 1;
      I3E_NUM mine = *e->a, theirs = *partner->a;
      partner->b = nullptr;
      e->b = nullptr;
      become(partner, mine);
      become(e, theirs);
      return 0;
    }
    case 0xB6: {  // IF
      if_folded = eval(e->a) == 0 && folded_num(e->a);
      if (!if_folded) return 1;
      move_into(e, e->a);
      return 0;
    }
    case 0xB7: {  // ELSE
      int s = eval(e->a);
      if (!if_folded || !e->a) return 1;
      move_into(e, e->a);
      return s;
    }
    case 0xB8: {  // END (condition, then a holder of then and else)
      eval(e->a);
      EXPR* h = e->b;
      if (h) {
        eval(h->a);
        eval(h->b);
      }
      if (!if_folded || !folded_num(e->a) || !h) return 1;
      bool take_then = i3e_num_value(e->a) != 0;
      EXPR* chosen = take_then ? h->a : h->b;
      EXPR* dropped = take_then ? h->b : h->a;
      i3e_expr_free(e->a);
      i3e_expr_free(dropped);
      i3e_cell_free(h);
      if (!chosen) {
        std::memset(e, 0, sizeof *e);
        e->code = 0x80;
        return 1;
      }
      move_into(e, chosen);
      return eval(e);
    }
    default: break;
  }

  int sa = eval(e->a);
  int sb = eval(e->b);
  if (e->code == EXPR_NOP) return folded_num(e->a) && folded_num(e->b) ? 0 : 1;
  if (sa != 0 && sb != 0) return 1;
  if (e->code == 0xA5 && (sa != 0 || sb != 0)) {
    if (sa == 0) {  // keep the unfolded operand first
      EXPR* t = e->a;
      e->a = e->b;
      e->b = t;
      sa = sb;
    }
    EXPR* inner = e->a;
    // (x + c1) + c2 becomes x + (c2 + c1)
    if (sa == 0xA5 && inner->code == 0xA5 && folded_num(e->b)) {
      EXPR* x = inner->a;
      inner->a = e->b;
      e->a = x;
      e->b = inner;
      return eval(e);
    }
    return folded_num(e->b) ? 0xA5 : 1;
  }
  if (!numbers(e)) return 1;
  return fold(e);
}

static int eval(EXPR* e) {
  if (!e) return 0;
  if (folded_num(e)) return 0;
  if (eval_abandoned) return 1;
  if (eval_depth >= MAX_EVAL_DEPTH) {
    i3e_error("expression nested too deeply");
    eval_abandoned = true;
    return 1;
  }
  ++eval_depth;
  int s = 1;
  if (i3e_is_var(e->code))
    s = eval_var(e);
  else if (i3e_is_op(e->code))
    s = eval_op(e);
  --eval_depth;
  return s;
}

int i3e_eval(EXPR* tree, i3e_value_hook hook, const I3E_VARTAB* table) {
  bool outermost = eval_depth == 0;
  i3e_value_hook old_hook = eval_hook;
  const I3E_VARTAB* old_table = eval_table;
  if (outermost) {
    eval_root = tree;
    eval_symbol = nullptr;
    eval_abandoned = false;
    eval_cells = 0;
  }
  eval_hook = hook;
  eval_table = table ? table : &i3e_vartab;
  int s = eval(tree);
  eval_hook = old_hook;
  eval_table = old_table;
  return s;
}

void i3e_expr_reset() {
  sp = 0;  // the cells go back with the allocator's blocks
  range_hook = nullptr;
  eval_depth = 0;
  eval_root = nullptr;
  eval_symbol = nullptr;
  if_folded = false;
  eval_abandoned = false;
  eval_cells = 0;
  eval_hook = nullptr;
  eval_table = nullptr;
}
