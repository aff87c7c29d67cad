// Drives the expression stack, the evaluator, the emitters and the debug
// builder with byte programs, as a reader of object files would from file
// data: no input may abort, leak or touch memory it does not own.
#include <cstddef>
#include <cstdint>

#include "objlib/i3e_alloc.h"
#include "objlib/i3e_dbg.h"
#include "objlib/i3e_emlw.h"
#include "objlib/i3e_lib.h"
#include "objlib/i3e_var.h"

namespace {

struct Var {
  MUFOM m;
  EXPR* value;
};
EXPR* value_of(MUFOM* m) { return reinterpret_cast<Var*>(m)->value; }
constexpr char letters[] = "IXNLSPRGWA";

// Copies of big trees only measure memory: the stack's own operations are
// linear in the input, dup and copy are not.
size_t cells(const EXPR* e) {
  if (!e) return 0;
  if (!i3e_is_op(e->code)) return 1;
  return 1 + cells(e->a) + (e->code == 0x93 || e->code == 0x95 ? 0 : cells(e->b));
}
bool small_top() {
  EXPR* e = i3e_exp_pop();
  if (!e) return false;
  size_t n = cells(e);
  i3e_exp_push_copy(e);
  i3e_expr_free(e);
  return n < 5000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  i3e_reset();
  i3e_set_mufom_size(sizeof(Var), nullptr, 0);
  i3e_set_range_hook([](const char*) {});
  i3e_dbg_init(data && size ? data[0] % 3 : 0, nullptr, 0, "fuzz");
  int marker = 0;
  for (size_t i = 0; i < size; ++i) {
    uint8_t c = data[i];
    uint8_t arg = i + 1 < size ? data[i + 1] : 0;
    if (c < 0x80) {
      i3e_exp_push_num(c);
    } else if (c < 0x90) {
      i3e_exp_push_var(letters[c & 7], arg % 40);
      ++i;
    } else if (c < 0xC0) {
      i3e_exp_push_op(c);
    } else {
      switch (c) {
        case 0xC0:
          if (small_top()) i3e_exp_dup();
          break;
        case 0xC1: i3e_exp_swap(); break;
        case 0xC2:
          if (EXPR* e = i3e_exp_pop()) {
            i3e_eval(e, value_of, nullptr);
            i3e_emit_expr(e, nullptr);
            i3e_emit_expr_expanded(e, nullptr);
            i3e_expr_free(e);
          }
          break;
        case 0xC3: i3e_exp_push_empty(); break;
        case 0xC4: i3e_exp_set_width(arg & 15); ++i; break;
        case 0xC5:
          if (!small_top()) break;
          if (EXPR* e = i3e_exp_pop()) {
            EXPR* copy = i3e_expr_copy(e);
            i3e_exp_push_copy(copy);
            i3e_expr_free(copy);
            i3e_expr_free(e);
          }
          break;
        case 0xC6: {  // a variable takes the top tree as its value
          int fresh;
          MUFOM* m = i3e_var_get(letters[arg & 7], arg % 40, nullptr, &fresh);
          ++i;
          if (m) {
            if (!fresh) i3e_expr_free(reinterpret_cast<Var*>(m)->value);
            reinterpret_cast<Var*>(m)->value = i3e_exp_pop();
            m->flags = arg & 0x80 ? MUFOM_WEAK : 0;
          }
          break;
        }
        case 0xC7: i3e_exp_push_long(int32_t(0x80000000u | arg)); ++i; break;
        case 0xD0: i3e_dbg_open("b", 0, i3e_exp_pop()); break;
        case 0xD1: i3e_dbg_close(&marker); break;
        case 0xD2: i3e_dbg_add_line(&marker); break;
        case 0xD3: {
          EXPR* e = i3e_exp_pop();
          if (e) i3e_dbg_add_sym(e, arg);
          i3e_expr_free(e);
          break;
        }
        case 0xD4: i3e_dbg_asm_enter(); break;
        case 0xD5: i3e_dbg_asm_leave(); break;
        case 0xD6: i3e_dbg_add_item("s", 1, 2, 3, 4); break;
        case 0xD7: i3e_dbg_add_type(&marker); break;
        default: break;
      }
    }
  }
  while (EXPR* e = i3e_exp_depth() ? i3e_exp_pop() : nullptr) {
    i3e_eval(e, value_of, nullptr);
    i3e_emit_expr(e, nullptr);
    i3e_expr_free(e);
  }
  i3e_reset();
  return 0;
}
