// @(#)i3e_num.cc	1.1
#include "objlib/i3e_num.h"

#include <cstring>

#include "objlib/i3e_lib.h"

bool i3e_is_num(uint8_t code) { return (code >= 0x80 && code <= 0x88) || code == I3E_NUM_SHORT; }

int i3e_num_len(const I3E_NUM* a) { return a->code == I3E_NUM_SHORT ? 1 : (a->code & 0x0F); }

uint64_t i3e_num_value(const I3E_NUM* a) {
  int len = i3e_num_len(a);
  if (len > 8) len = 8;  // a cell that is no number reads as its 8 bytes
  uint64_t v = 0;
  for (int i = 8 - len; i < 8; ++i) v = v << 8 | a->v[i];
  return v;
}

bool i3e_num_negative(const I3E_NUM* a) { return i3e_num_len(a) == 8 && (a->v[0] & 0x80); }

// The value with its bytes right-aligned, the given count of bytes kept.
static void put(I3E_NUM* r, uint64_t v, int len) {
  for (int i = 7; i >= 0; --i, v >>= 8) r->v[i] = i >= 8 - len ? uint8_t(v) : 0;
}

// Normal form: the length drops by each leading zero byte; a single byte
// below 0x80 (and zero) takes the short code.
static void normal(I3E_NUM* r, uint64_t v) {
  int len = 8;
  while (len > 0 && (v >> (8 * (len - 1))) == 0) --len;
  put(r, v, len);
  r->code = uint8_t(0x80 + len);
  if (len <= 1 && r->v[7] < 0x80) r->code = I3E_NUM_SHORT;
}

void i3e_num_add(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b) {
  int la = i3e_num_len(a), lb = i3e_num_len(b);
  int n = la > lb ? la : lb;
  uint64_t va = i3e_num_value(a), vb = i3e_num_value(b);
  uint64_t sum = va + vb;
  // A carry out of the longer operand's top byte produces one more byte.
  if (n < 8 && (sum >> (8 * n)) != 0) ++n;
  put(r, sum, n);
  r->code = uint8_t(0x80 + n);
  if (n == 1 && r->v[7] < 0x80) r->code = I3E_NUM_SHORT;
}

void i3e_num_sub(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b) {
  normal(r, i3e_num_value(a) - i3e_num_value(b));
}
void i3e_num_and(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b) {
  normal(r, i3e_num_value(a) & i3e_num_value(b));
}
void i3e_num_or(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b) {
  normal(r, i3e_num_value(a) | i3e_num_value(b));
}
void i3e_num_xor(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b) {
  normal(r, i3e_num_value(a) ^ i3e_num_value(b));
}
void i3e_num_not(I3E_NUM* r, const I3E_NUM* a) { normal(r, ~i3e_num_value(a)); }
void i3e_num_neg(I3E_NUM* r, const I3E_NUM* a) { normal(r, 0 - i3e_num_value(a)); }

static void shift(I3E_NUM* r, const I3E_NUM* a, int n, bool left) {
  if (n < 0) {
    n = -n;
    left = !left;
  }
  uint64_t v = i3e_num_value(a);
  if (n >= 64)
    v = 0;
  else
    v = left ? v << n : v >> n;
  normal(r, v);
}
void i3e_num_shl(I3E_NUM* r, const I3E_NUM* a, int16_t n) { shift(r, a, n, true); }
void i3e_num_shr(I3E_NUM* r, const I3E_NUM* a, int16_t n) { shift(r, a, n, false); }

static int result(I3E_NUM* r, int truth) {
  if (r) normal(r, uint64_t(truth));
  return truth;
}

// Values below 8 bytes are never negative, so comparing the 8-byte values
// as signed integers orders every pair as the byte-wise rule does.
static int64_t signed_value(const I3E_NUM* a) { return int64_t(i3e_num_value(a)); }

int i3e_num_gt(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b) {
  return result(r, signed_value(a) > signed_value(b));
}
int i3e_num_lt(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b) {
  return result(r, signed_value(a) < signed_value(b));
}
int i3e_num_eq(I3E_NUM* r, const I3E_NUM* a, const I3E_NUM* b) {
  return result(r, i3e_num_value(a) == i3e_num_value(b));
}

uint32_t i3e_num_to_ulong(const I3E_NUM* a) { return uint32_t(i3e_num_value(a)); }
uint16_t i3e_num_to_short(const I3E_NUM* a) { return uint16_t(i3e_num_value(a)); }

I3E_NUM* i3e_u64_to_num(uint64_t v, I3E_NUM* r) {
  normal(r, v);
  return r;
}
I3E_NUM* i3e_ulong_to_num(uint32_t v, I3E_NUM* r) { return i3e_u64_to_num(v, r); }
I3E_NUM* i3e_ushort_to_num(uint16_t v, I3E_NUM* r) { return i3e_u64_to_num(v, r); }
I3E_NUM* i3e_long_to_num(int32_t v, I3E_NUM* r) { return i3e_u64_to_num(uint64_t(int64_t(v)), r); }
I3E_NUM* i3e_short_to_num(int16_t v, I3E_NUM* r) { return i3e_u64_to_num(uint64_t(int64_t(v)), r); }

uint8_t* i3e_num_to_bytes(const I3E_NUM* a, uint8_t* dst, int count) {
  uint64_t v = i3e_num_value(a);
  for (int i = 0; i < count; ++i) {
    int s = 8 * (count - 1 - i);
    dst[i] = s >= 64 ? 0 : uint8_t(v >> s);
  }
  return dst + count;
}

int i3e_num_set_width(I3E_NUM* a, int w) {
  if (!i3e_is_num(a->code)) return 1;
  if (!(w < 8 && w > 0)) {
    i3e_error("w < 8 && w > 0");
    return -1;
  }
  int old = i3e_num_len(a);
  std::memset(a->v, 0, size_t(8 - w));
  a->code = uint8_t(0x80 + w);
  return w < old ? 2 : 0;
}
