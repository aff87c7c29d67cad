// @(#)i3e_emlw.cc	1.1
#include "objlib/i3e_emlw.h"

#include <cstring>

#include "objlib/i3e_expr.h"
#include "objlib/i3e_lib.h"

static int put_c(int byte, FILE* stream) { return std::fputc(byte, stream) == EOF ? -1 : byte; }

static i3e_output_hook output = put_c;
static bool standard = false;
// The stream whose last record is a load with relocation still open.
static FILE* lr_stream = nullptr;

i3e_output_hook i3e_set_output_hook(i3e_output_hook hook) {
  i3e_output_hook old = output;
  output = hook ? hook : put_c;
  return old;
}

void i3e_set_standard_form(bool s) { standard = s; }
bool i3e_standard_form() { return standard; }

int i3e_emit_byte(int byte, FILE* stream) {
  if (!stream) return 1;
  return output(byte & 0xFF, stream) == -1 ? 0 : 1;
}

// Writes the bytes in order; the count, or 0 when one of them fails.
static int emit_all(const uint8_t* b, size_t n, FILE* stream) {
  for (size_t i = 0; i < n; ++i)
    if (!i3e_emit_byte(b[i], stream)) return 0;
  return int(n);
}

int i3e_emit_bytes(const uint8_t* bytes, size_t n, FILE* stream) {
  return n == 0 ? 0 : emit_all(bytes, n, stream);
}

int i3e_emit_num(uint16_t n, FILE* stream) {
  if (n < 128) return i3e_emit_byte(n, stream);
  if (n < 256) {
    uint8_t b[] = {0x81, uint8_t(n)};
    return emit_all(b, 2, stream);
  }
  uint8_t b[] = {0x82, uint8_t(n >> 8), uint8_t(n)};
  return emit_all(b, 3, stream);
}

int i3e_emit_long(uint32_t n, FILE* stream) {
  if (n < 128) return i3e_emit_byte(int(n), stream);
  int k = n > 0xFFFFFF ? 4 : n > 0xFFFF ? 3 : n > 0xFF ? 2 : 1;
  uint8_t b[5] = {uint8_t(0x80 + k)};
  for (int i = 0; i < k; ++i) b[1 + i] = uint8_t(n >> (8 * (k - 1 - i)));
  return emit_all(b, size_t(k) + 1, stream);
}

int i3e_emit_var(int letter, FILE* stream) { return i3e_emit_byte(0xC0 | (letter & 0x1F), stream); }

int i3e_emit_op(int code, FILE* stream) {
  I3E_ASSERT(code < 0xc0 && code >= 0x90, "operation < 0xc0 && operation >= 0x90");
  return i3e_emit_byte(code, stream);
}

struct RecordCode {
  uint8_t first;
  int16_t second;  // -1: none
};
// Ids 257..289 in order.
static constexpr RecordCode record_codes[] = {
    {0xE0, -1}, {0xEC, -1}, {0xE2, -1}, {0xF1, -1}, {0xF0, -1}, {0xE6, -1}, {0xE7, -1},
    {0xE8, -1}, {0xE9, -1}, {0xF4, -1}, {0xE5, -1}, {0xED, -1}, {0xE3, -1}, {0xE4, -1},
    {0xF7, -1}, {0xE1, -1}, {0xEE, -1}, {0xEF, -1}, {0xF8, 1},  {0xF8, 3},  {0xF8, 4},
    {0xF8, 5},  {0xF8, 6},  {0xF8, 10}, {0xF8, 11}, {0xF9, -1}, {0xF2, -1}, {0xF8, 2},
    {0xEA, -1}, {0xEB, -1}, {0xF8, 0},  {0xF6, -1}, {0xFB, -1},
};
static_assert(sizeof record_codes / sizeof record_codes[0] == REC_FB - REC_MB + 1);

int i3e_emit_record(int id, FILE* stream) {
  if (id < REC_MB || id > REC_FB) return 0;
  if (stream) {
    if (id == REC_LR && lr_stream == stream) return 0;  // joined with the open one
    lr_stream = id == REC_LR ? stream : nullptr;
  }
  const RecordCode& rc = record_codes[id - REC_MB];
  if (rc.second < 0) return i3e_emit_byte(rc.first, stream);
  uint8_t b[] = {rc.first, uint8_t(rc.second)};
  return emit_all(b, 2, stream);
}

static int emit_number_cell(const EXPR* e, FILE* stream) {
  if (e->code == I3E_NUM_SHORT) return i3e_emit_byte(e->v[7], stream);
  int len = i3e_num_len(e);
  int code = e->code;
  if (standard && len > 4) {
    // The standard form carries at most four value bytes.
    len = 4;
    code = 0x84;
  }
  uint8_t b[9] = {uint8_t(code)};
  std::memcpy(b + 1, e->v + 8 - len, size_t(len));
  return emit_all(b, size_t(len) + 1, stream);
}

// The bytes written, -1 on an output failure (an empty item writes none).
static int emit_expr(const EXPR* e, FILE* stream, bool expanded) {
  if (!e) return 0;
  if (i3e_is_num(e->code)) {
    int n = emit_number_cell(e, stream);
    return n ? n : -1;
  }
  if (i3e_is_var(e->code)) {
    if (!i3e_emit_var(e->code, stream)) return -1;
    int n;
    if (expanded) {
      EXPR idx{};
      i3e_ulong_to_num(e->index, &idx);
      if (e->width) i3e_num_set_width(static_cast<I3E_NUM*>(&idx), e->width > 7 ? 7 : e->width);
      n = emit_number_cell(&idx, stream);
    } else {
      n = i3e_emit_long(e->index, stream);
    }
    return n ? n + 1 : -1;
  }
  if (e->code == 0x93 || e->code == 0x95) {
    if (e->a) return emit_expr(e->a, stream, expanded);
    if (e->code == 0x95) return 0;
    return i3e_emit_byte(0x93, stream) ? 1 : -1;
  }
  if (!i3e_is_op(e->code)) return 0;
  int a = emit_expr(e->a, stream, expanded);
  if (a < 0) return -1;
  int b = emit_expr(e->b, stream, expanded);
  if (b < 0) return -1;
  if (e->code == EXPR_NOP) return a + b;
  return i3e_emit_op(e->code, stream) ? a + b + 1 : -1;
}

static int total(int n) { return n < 0 ? 0 : n; }

int i3e_emit_expr(const EXPR* cell, FILE* stream) { return total(emit_expr(cell, stream, false)); }
int i3e_emit_expr_expanded(const EXPR* cell, FILE* stream) {
  return total(emit_expr(cell, stream, true));
}

int i3e_emit_name(const char* text, FILE* stream) {
  if (!text) return i3e_emit_byte(0, stream);
  size_t n = std::strlen(text);
  uint8_t head[3];
  size_t h;
  if (n < 128) {
    head[0] = uint8_t(n);
    h = 1;
  } else if (n < 256) {
    head[0] = 0xDE;
    head[1] = uint8_t(n);
    h = 2;
  } else if (n <= 0xFFFF) {
    head[0] = 0xDF;
    head[1] = uint8_t(n >> 8);
    head[2] = uint8_t(n);
    h = 3;
  } else {
    i3e_error("name too long");
    return 0;
  }
  if (!emit_all(head, h, stream)) return 0;
  if (n && !emit_all(reinterpret_cast<const uint8_t*>(text), n, stream)) return 0;
  return int(h + n);
}

void i3e_emlw_reset() {
  output = put_c;
  standard = false;
  lr_stream = nullptr;
}
