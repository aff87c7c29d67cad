// The IEEE-695 record scanner. A record runs from its header byte (0xE0 or
// above) to the next byte above 0xDF that no number, string length or
// counted stretch covers; that byte is held back as the next header. The
// record is then checked by the template of its kind.
#include "program/ieee_scan.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>
#include <vector>

#include "kernel/output.h"

namespace {

// Put allocates this much for the first byte and then doubles the buffer as a record grows: 2010,
// 4020, 8040, 16080, 32160, and last the cap of 32767.
constexpr size_t kBufferStart = 2010;
// Bounds both a whole record (17) and the length a string may declare (06).
constexpr size_t kBufferMax = 0x7FFF;

// Indexed by header minus 0xE0, so the order must follow the header codes. The 27 entries cover
// 0xE0 to 0xFA, the same range that ieee_mnemonic lets through.
constexpr const char* kMnemonics[27] = {
    "MB", "ME", "AS", "IR", "LR", "SB", "ST", "SA", "NI", "NX", "XX", "XX", "AD", "LD",
    "CR", "RO", "NN", "AT", "TY", "XX", "WX", "XX", "XX", "RE", "BB", "BE", "LT",
};

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Indexed by error code, with entry 0 unused because code 0 means no error. Report passes start,
// mnemonic and one int to each text, so a new text may use those three in that order and no
// others.
constexpr const char* kErrorText[19] = {
    nullptr,
    "(01) %04lX %s: unknown record header.",
    "(02) %04lX %s: invalid attribute for ATN: %02X.",
    "(03) %04lX %s: invalid selector for AT or AS record: %02X.",
    "(04) %04lX %s: invalid block number: %02X.",
    "(05) %04lX %s: unsupported block number: %02X.",
    "(06) %04lX %s: string too long.",
    "(07) %04lX %s: missing argument %d for record.",
    "(08) %04lX %s: argument %d out of valid range for this record.",
    "(09) %04lX %s: index mismatch between records in a group.",
    "(10) %04lX %s: missing ASN record for ATN with attribute %02X.",
    "(11) %04lX %s: unexpected ASN follows ATN with attribute %02X.",
    "(12) %04lX %s: argument %d is not a valid value for this record.",
    "(13) %04lX %s: no LD or LR data for repeat record.",
    "(14) %04lX %s: bad number format, length = %d.",
    "(15) %04lX %s: bad string format, length = %d.",
    "(16) %04lX %s: bad expression format for argument %d.",
    "(17) %04lX %s: not enough buffer space for record.",
    "(18) %04lX %s: file error when reading.",
};

constexpr const char* kWarningText[4] = {
    nullptr,
    "(01) %04lX %s: extra fields found at end of record.",
    "(02) %04lX %s: argument %d out of valid range.",
    "(03) %04lX %s: string too long for argument %d, truncated.",
};

// Whether an attribute record wants the ASN record that gives its value.
enum class Asn { kNone, kNeeded, kOptional };

// One attribute number with the fields that follow the three leading numbers of its record.
// CheckAttribute takes the internal number and template from here, and the ASN demand that is
// carried over to the next record.
struct AttributeRow {
  int attribute;
  int number;  // internal record number
  const char* tmpl;
  Asn asn;
  int max_value;  // "5_n_e" values checked per kind: the largest valid one (-1: unchecked)
};

// Attribute records (AT with selector N or I) by attribute number.
constexpr AttributeRow kAttributes[] = {
    {1, 33, "5_n_[n]_e", Asn::kNone, -1},         // automatic variable: frame offset
    {2, 34, "5_n_[n]_e", Asn::kNone, -1},         // register variable: register number
    {3, 35, "5_[0n]_[0n]_e", Asn::kNeeded, -1},   // static variable
    {4, 36, "5_[0n]_[0n]_e", Asn::kNeeded, -1},   // external function
    {5, 37, "5_[0n]_[0n]_e", Asn::kNeeded, -1},   // external variable
    {7, 38, "5_n_n_[n]_[n]_e", Asn::kNeeded, -1}, // line number
    {8, 39, "5_[0n]_e", Asn::kNeeded, -1},        // global variable
    {9, 40, "5_n_e", Asn::kNone, -1},
    {10, 41, "5_n_n_n_[n]_[n]_e", Asn::kNone, -1},
    {11, 42, "5_n_n_n_[n]_[n]_e", Asn::kNone, -1},
    {12, 43, "5_n_n_n_[n]_[n]_e", Asn::kNone, -1},
    {16, 44, "5_[n]_[n]_[n]_[n]_e", Asn::kNone, -1},
    {19, 45, "5_[0n]_[0n]_e", Asn::kOptional, -1},  // constant
    {37, 4, "5_n_[0n]_e", Asn::kNone, -1},          // object format version
    {38, 5, "5_n_e", Asn::kNone, 4},                // object format type
    {39, 6, "5_n_e", Asn::kNone, 2},                // case sensitivity
    {50, 7, "5_d_e", Asn::kNone, -1},               // creation date
    {51, 8, "5_*s_e", Asn::kNone, -1},              // command line
    {52, 9, "5_n_e", Asn::kNone, 3},                // execution status
    {53, 10, "5_n_e", Asn::kNone, 15},              // host environment
    {54, 11, "5_n_n_n_[l]_e", Asn::kNone, -1},      // tool and version
    {55, 12, "5_*s_e", Asn::kNone, -1},             // comment
    {62, 46, "5_n_n_[*s]_e", Asn::kNone, -1},
    {63, 47, "5_n_n_[*s]_e", Asn::kNone, -1},
    {64, 48, "5_n_n_[*s]_e", Asn::kNone, -1},
    {65, 49, "5_*s_e", Asn::kNone, -1},
};

// One assignment letter and its template. The leading 2 in the templates is no field: it sets the
// argument number that diagnostics name.
struct AssignRow {
  char letter;
  int number;
  const char* tmpl;
};

constexpr AssignRow kAssignments[] = {
    {'W', 3, "2_n_n_e"},  {'P', 53, "2_n_x_e"}, {'G', 59, "2_[c]_x_[c]_e"}, {'S', 15, "2_n_n_e"},
    {'L', 16, "2_n_n_e"}, {'R', 62, "2_n_x_e"}, {'A', 63, "2_n_n_e"},       {'B', 64, "2_n_n_e"},
    {'F', 65, "2_n_n_e"}, {'M', 66, "2_n_n_e"}, {'I', 67, "2_n_x_e"},       {'N', 68, "2_n_x_e"},
};

// The records that their template alone checks (null: no check).
struct PlainRow {
  // Matched by FindPlain against the whole header byte. A header with neither a row here nor a
  // case of its own in ieee_check_record is answered with (01).
  uint8_t header;
  int number;  // internal record number
  const char* tmpl;
};

constexpr PlainRow kPlainRecords[] = {
    {kRecMB, 1, "*s_*s_e"},  // processor, module name
    {kRecME, 60, nullptr},
    {kRecIR, 56, "l_x_e"},
    {kRecLR, 57, nullptr},
    {kRecSB, 52, "n_e"},
    {kRecST, 13, "n_l_[l]_[l]_[*s]_[0n]_[0n]_[0n]_e"},
    {kRecSA, 14, "n_[0n]_[0n]_e"},
    {kRecNI, 17, "n_*s_e"},
    {kRecNX, 21, "n_*s_e"},
    {kRecNN, 61, "n_*s_e"},
    {kRecTY, 32, "n_l_n_a_e"},
    {kRecWX, 23, "n_[0n]_e"},
    {kRecBE, 50, "[x]_e"},
};

const PlainRow* FindPlain(uint8_t header) {
  for (const PlainRow& p : kPlainRecords)
    if (p.header == header) return &p;
  return nullptr;
}

struct BlockRow {
  int block;
  int number;
  const char* tmpl;  // null: no check
};

// A block number absent from this table is refused by CheckBlock. The length prefix 0 in the
// template of block 11 means no limit, so that name is kept whole, while *s takes the limit passed
// to ieee_scan_fields.
constexpr BlockRow kBlocks[] = {
    {1, 24, "3_*s_e"},       {2, 25, nullptr},           {3, 26, "3_*s_[n]_[n]_[n]_e"},
    {4, 27, "3_*s_n_n_x_e"}, {5, 28, "3_*s_[d]_e"},      {6, 29, "3_*s_n_n_x_e"},
    {10, 30, "3_*s_[*s]_[n]_[*s]_[d]_e"},                {11, 31, "3_0s_n_n_x_e"},
    {20, 51, "3_[n]_[n]_[n]_e"},
};

// The state of the one scanner, shared by all functions here. A record is first cut into buf, then
// decoded from buf into rec; the group fields carry what one record demands of the next. Since
// rec.bytes points into buf, it holds only until the next read or reset.
struct Scanner {
  FILE* stream = nullptr;
  std::vector<uint8_t> buf;
  size_t len = 0;
  // Once set, Put drops further bytes, but reading goes on to the end of the record, so the next
  // read still starts at a header.
  bool overflow = false;
  bool read_error = false;
  bool eof = false;
  // The header byte that ended the previous record, or -1. It is already counted in pos, which is
  // why ieee_tell takes one off while a byte is held.
  int held = -1;
  uint32_t pos = 0;  // bytes read from the start of the file
  bool raw = false;
  IeeeRecord rec;
  // The attribute group: an ATN that waits for its ASN, or the last ATN.
  Asn pending = Asn::kNone;
  int pending_attr = 0;
  int32_t pending_index = 0;
  uint32_t pending_start = 0;
  // Holds -1 when the previous record was no such ATN. Together with pending it tells an ASN that
  // nobody wanted from one that stands alone.
  int last_attr = -1;        // the previous record was an ATN with this attribute
  uint8_t last_header = 0;   // header of the previous record
  // Template interpretation.
  int arg = 2;
  // While set, Error still returns -1 but neither prints nor marks the record, and Warning does
  // nothing.
  bool quiet = false;  // trying an alternative template: no diagnostics
  bool warnings_shown = true;
};

Scanner S;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void Report(const char* format, uint32_t start, uint8_t header, int value) {
  char text[160];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long>(start), ieee_mnemonic(header),
                value);
  MsgPrintf("%s\n", text);
}
#pragma GCC diagnostic pop

// An error of the current record (or of the record at start).
long Error(int code, int value = 0) {
  // The -1 comes back in quiet mode too, so callers can return the result of Error directly and a
  // failed trial still counts as failed.
  if (!S.quiet) {
    S.rec.error = code;
    Report(kErrorText[code], S.rec.start, S.rec.header, value);
  }
  return -1;
}

// Keeps the first warning code of a record, though later ones are printed as well. Hiding warnings
// suppresses only the text: the code is still stored, and ieee_check_record still returns 0 for
// the record.
void Warning(int code, int value = 0) {
  if (S.quiet) return;
  if (!S.rec.warning) S.rec.warning = code;
  if (S.warnings_shown) Report(kWarningText[code], S.rec.start, S.rec.header, value);
}

// The end of the file is latched in eof until a seek or reset, so later calls return -1 without
// touching the stream. A read failure ends the file in the same way but also sets read_error,
// which ieee_read_record turns into (18).
int ReadByte() {
  if (!S.stream || S.eof) return -1;
  int c = std::fgetc(S.stream);
  if (c == EOF) {
    S.eof = true;
    if (std::ferror(S.stream)) S.read_error = true;
    return -1;
  }
  ++S.pos;
  return c;
}

void Put(int c) {
  if (S.overflow) return;
  if (S.len == S.buf.size()) {
    if (S.buf.size() >= kBufferMax) {
      S.overflow = true;
      return;
    }
    try {
      S.buf.resize(std::min(S.buf.empty() ? kBufferStart : S.buf.size() * 2, kBufferMax));
    } catch (const std::bad_alloc&) {
      // Running out of memory is treated like a record that is too long, so it ends in diagnostic
      // (17) instead of an exception.
      S.overflow = true;
      return;
    }
  }
  S.buf[S.len++] = uint8_t(c);
}

// Copies n bytes without looking at them; false at the end of the file.
bool CopyBytes(int n) {
  for (int i = 0; i < n; ++i) {
    int c = ReadByte();
    if (c < 0) return false;
    Put(c);
  }
  return true;
}

// Takes one byte of the record body: false when it ends the record (it is
// then held back) or the file ends. Numbers and string lengths are copied
// whole, so that none of their bytes can end the record.
bool TakeByte(int c) {
  if (c < 0) return false;
  // The byte belongs to the next record. It is kept out of buf and becomes the header when
  // ieee_read_record is called again.
  if (c > 0xDF) {
    S.held = c;
    return false;
  }
  Put(c);
  // 0x81 to 0x84 announce 1 to 4 value bytes. In the body 81 E5 the E5 is thus copied as data,
  // where on its own it would end the record.
  if (c >= 0x81 && c <= 0x84) return CopyBytes(c - 0x80);
  // Only the length bytes are covered here, one after 0xDE and two after 0xDF. The text itself
  // then passes through TakeByte like other body bytes.
  if (c == 0xDE) return CopyBytes(1);
  if (c == 0xDF) return CopyBytes(2);
  return true;
}

// The body of LD, LR and LT records: counted stretches and bracketed
// fields whose closing bracket is followed by one more data byte. Returns
// false when the record has ended; true when the rest is read as usual.
bool CutCountedItems(uint8_t header) {
  for (;;) {
    int c = ReadByte();
    if (c < 0) return false;
    // A byte below 0x80 is a count, and that many bytes follow unexamined. With 03 E5 E0 01 the
    // two high bytes are data and do not end the record.
    if (c < 0x80) {
      Put(c);
      if (!CopyBytes(c)) return false;
      continue;
    }
    if (header == kRecLD && c == 0x81) {  // a count of 128 to 255
      Put(c);
      int n = ReadByte();
      if (n < 0) return false;
      Put(n);
      if (!CopyBytes(n)) return false;
      continue;
    }
    // The closing bracket is the opening code plus one, so 0xBA closes with 0xBB. Bytes between
    // them go through TakeByte, so a header byte there still ends the record.
    if (c == 0xBA || c == 0xBC || c == 0xBE) {
      Put(c);
      for (;;) {
        int d = ReadByte();
        if (d == c + 1) {
          Put(d);
          if (!CopyBytes(1)) return false;
          break;
        }
        if (!TakeByte(d)) return false;
      }
      continue;
    }
    // Any other byte leaves the counted form. If it did not end the record, the caller's loop
    // takes the rest byte by byte.
    return TakeByte(c);
  }
}

// ---- field decoding ----

enum class Got { kValue, kOmitted, kMissing };

// A number at pos: its value and the offset after it. -1 after (14).
long DecodeNumber(long pos, uint32_t* value, Got* got) {
  // Writes value only when got is kValue. The bytes 82 01 F4 give 500 and advance by three. An
  // omitted number (0x80) uses up its byte, while a missing one leaves pos alone, so the next
  // field of the template can try the same byte.
  const uint8_t* b = S.buf.data();
  long n = long(S.len);
  if (pos >= n) {
    *got = Got::kMissing;
    return pos;
  }
  uint8_t c = b[pos];
  if (c < 0x80) {
    *value = c;
    *got = Got::kValue;
    return pos + 1;
  }
  if (c == 0x80) {
    *got = Got::kOmitted;
    return pos + 1;
  }
  if (c <= 0x84) {
    int k = c - 0x80;
    // The record was cut before all k value bytes arrived. Checking first keeps the loop below
    // from reading past the record.
    if (pos + 1 + k > n) return Error(kIeeeErrNumber, k);
    uint32_t v = 0;
    for (int i = 0; i < k; ++i) v = (v << 8) | b[pos + 1 + i];
    *value = v;
    *got = Got::kValue;
    return pos + 1 + k;
  }
  *got = Got::kMissing;
  return pos;
}

// 0xC1 to 0xDA stand for A to Z, so the letter is 'A' plus the distance from 0xC1.
bool IsLetterByte(uint8_t c) { return c >= 0xC1 && c <= 0xDA; }

// An expression in reverse Polish form: numbers, variables (a letter and,
// but for G, an index) and the operators that fold to a value. Variables
// count as 0 (an absolute file's bases are 0). -1 after (16).
long DecodeExpression(long pos, int32_t* value, Got* got) {
  constexpr int kDepth = 16;
  int64_t st[kDepth];
  int depth = 0;
  long n = long(S.len);
  const uint8_t* b = S.buf.data();
  auto bad = [&]() { return Error(kIeeeErrExpr, S.arg); };
  if (pos < n && b[pos] == 0x80) {
    *got = Got::kOmitted;
    return pos + 1;
  }
  // Evaluates on a stack until a byte that is no number, letter or operator, and leaves that byte
  // to the next field. 05 03 A5 pushes 5 and 3 and adds them to 8. Each term leaves at least one
  // value, so an empty stack afterwards means that nothing was consumed.
  while (pos < n) {
    uint8_t c = b[pos];
    if (c < 0x80 || (c >= 0x81 && c <= 0x88)) {
      int64_t v = c;
      if (c >= 0x81) {
        int k = c - 0x80;
        if (pos + 1 + k > n) return bad();
        uint64_t u = 0;
        for (int i = 0; i < k; ++i) u = (u << 8) | b[pos + 1 + i];
        v = int64_t(u);
        pos += k;
      }
      ++pos;
      if (depth == kDepth) return bad();
      st[depth++] = v;
      continue;
    }
    if (IsLetterByte(c)) {
      ++pos;
      // Comparing the low five bits matches the letter byte with its ASCII form: 0xC7 and 'G'
      // (0x47) both give 7. Any other letter must be followed by an index, which is read and
      // dropped.
      if ((c & 0x1F) != ('G' & 0x1F)) {
        uint32_t index;
        Got g;
        long next = DecodeNumber(pos, &index, &g);
        if (next < 0 || g != Got::kValue) return bad();
        pos = next;
      }
      if (depth == kDepth) return bad();
      st[depth++] = 0;
      continue;
    }
    if (c < 0xA0 || c > 0xB3) break;
    ++pos;
    // Operand count by code: 0xA0 and 0xA1 are constants, 0xA2 to 0xA4 take one, 0xB3 takes three
    // and the rest two. The depth check that follows keeps the operand reads inside the stack.
    int arity = c <= 0xA1 ? 0 : c <= 0xA4 ? 1 : c == 0xB3 ? 3 : 2;
    if (depth < arity) return bad();
    int64_t x = arity >= 1 ? st[depth - arity] : 0;
    int64_t y = arity >= 2 ? st[depth - arity + 1] : 0;
    int64_t z = arity >= 3 ? st[depth - arity + 2] : 0;
    // Sums, products and negation are done unsigned so that they wrap; signed overflow would be
    // undefined behaviour.
    uint64_t ux = uint64_t(x), uy = uint64_t(y);
    int64_t r = 0;
    switch (c) {
      case 0xA0: r = 0; break;
      case 0xA1: r = 1; break;
      case 0xA2: r = x < 0 ? int64_t(0 - ux) : x; break;
      case 0xA3: r = int64_t(0 - ux); break;
      case 0xA4: r = x == 0; break;
      case 0xA5: r = int64_t(ux + uy); break;
      case 0xA6: r = int64_t(ux - uy); break;
      case 0xA7:
        // Both refused cases are undefined in C++: division by zero, and INT64_MIN by -1, whose
        // quotient does not fit. The remainder below needs the same test.
        if (y == 0 || (y == -1 && x == INT64_MIN)) return bad();
        r = x / y;
        break;
      case 0xA8: r = int64_t(ux * uy); break;
      case 0xA9: r = std::max(x, y); break;
      case 0xAA: r = std::min(x, y); break;
      case 0xAB:
        if (y == 0 || (y == -1 && x == INT64_MIN)) return bad();
        r = x % y;
        break;
      case 0xAC: r = x < y; break;
      case 0xAD: r = x > y; break;
      case 0xAE: r = x == y; break;
      case 0xAF: r = x != y; break;
      case 0xB0: r = int64_t(ux & uy); break;
      case 0xB1: r = int64_t(ux | uy); break;
      case 0xB2: r = int64_t(ux ^ uy); break;
      case 0xB3: {  // @EXT: value, first bit, bit count
        // Limits the shift to 0 to 63, and the full width of 64 bits gets its own branch because
        // shifting by 64 is undefined. For value 0xABCD, first bit 4 and count 8, the shift gives
        // 0xABC and the mask leaves 0xBC.
        if (y < 0 || y > 63 || z < 0 || z > 64) return bad();
        uint64_t v = ux >> y;
        r = int64_t(z == 64 ? v : v & ((uint64_t(1) << z) - 1));
        break;
      }
    }
    depth -= arity;
    if (depth == kDepth) return bad();
    st[depth++] = r;
  }
  if (depth == 0) {
    *got = Got::kMissing;
    return pos;
  }
  // Operands without an operator to join them, such as 05 03 alone, leave two values and are
  // refused.
  if (depth != 1) return bad();
  *value = int32_t(uint32_t(uint64_t(st[0])));
  *got = Got::kValue;
  return pos;
}

// A length-prefixed string. -1 after (06) or (15).
long DecodeString(long pos, size_t limit, IeeeField* f, Got* got) {
  // The length comes in three forms: one byte below 0x80, 0xDE with one byte, or 0xDF with two,
  // high byte first. A length of 0 is a given, empty string, while 0x80 means the string is
  // omitted.
  long n = long(S.len);
  const uint8_t* b = S.buf.data();
  if (pos >= n) {
    *got = Got::kMissing;
    return pos;
  }
  uint8_t c = b[pos];
  long length;
  if (c < 0x80) {
    length = c;
    pos += 1;
  } else if (c == 0x80) {
    *got = Got::kOmitted;
    return pos + 1;
  } else if (c == 0xDE) {
    if (pos + 1 >= n) return Error(kIeeeErrString, 0);
    length = b[pos + 1];
    pos += 2;
  } else if (c == 0xDF) {
    if (pos + 2 >= n) return Error(kIeeeErrString, 0);
    length = (long(b[pos + 1]) << 8) | b[pos + 2];
    if (size_t(length) > kBufferMax) return Error(kIeeeErrStringLong);
    pos += 3;
  } else {
    *got = Got::kMissing;
    return pos;
  }
  // A declared length that runs past the end of the record is refused before any text is copied.
  if (pos + length > n) return Error(kIeeeErrString, int(length));
  size_t keep = size_t(length);
  // The limit counts a terminator, so a limit of 32 keeps 31 characters. The return value still
  // skips the full length, so the next field starts in the right place. A limit of 0 keeps
  // everything.
  if (limit && keep > limit - 1) {
    keep = limit - 1;
    Warning(kIeeeWarnTruncated, S.arg);
  }
  f->text.assign(reinterpret_cast<const char*>(b + pos), keep);
  *got = Got::kValue;
  return pos + length;
}

// Six numbers: year, month, day, hour, minute, second. -1 after (08).
long DecodeDate(long pos, IeeeField* f, Got* got) {
  uint32_t v[6];
  for (int i = 0; i < 6; ++i) {
    Got g;
    long next = DecodeNumber(pos, &v[i], &g);
    if (next < 0) return -1;
    if (g != Got::kValue) {
      // Only the year may be absent, which makes the whole date absent. Once a year has been read,
      // a gap in the other five numbers is an error (07).
      if (i == 0) {
        *got = g;
        return g == Got::kOmitted ? next : pos;
      }
      return Error(kIeeeErrMissing, S.arg);
    }
    pos = next;
  }
  // Month and day may be 0. The text then leaves them out, giving "Mar 1992" without a day or just
  // "1992" without a month, followed by the time. The upper bounds also keep the month index
  // inside kMonths.
  if (v[0] > 9999 || v[1] > 12 || v[2] > 31 || v[3] > 23 || v[4] > 59 || v[5] > 59)
    return Error(kIeeeErrRange, S.arg);
  char text[48];
  int year = int(v[0]), month = int(v[1]), day = int(v[2]);
  int used;
  if (month && day)
    used = std::snprintf(text, sizeof text, "%s %02d, %04d ", kMonths[month - 1], day, year);
  else if (month)
    used = std::snprintf(text, sizeof text, "%s %04d ", kMonths[month - 1], year);
  else
    used = std::snprintf(text, sizeof text, "%04d ", year);
  std::snprintf(text + used, sizeof text - size_t(used), "%02d:%02d:%02d", int(v[3]), int(v[4]),
                int(v[5]));
  f->text = text;
  // The year is stored in two bytes, high first: 1992 becomes 07 C8. The five other numbers take
  // one byte each from date[2] on.
  f->date[0] = uint8_t(year >> 8);
  f->date[1] = uint8_t(year);
  for (int i = 1; i < 6; ++i) f->date[i + 1] = uint8_t(v[i]);
  *got = Got::kValue;
  return pos;
}

// Clears the slot before use, because ScanAlternatives winds nfields back and the slot may hold a
// field of a failed trial. Returns null when the table is full.
IeeeField* NewField(char kind) {
  IeeeRecord& r = S.rec;
  if (r.nfields == kIeeeMaxFields) return nullptr;
  IeeeField& f = r.field[r.nfields++];
  f = IeeeField{};
  f.kind = kind;
  return &f;
}

// One field of a template at pos; -1 after a diagnostic.
long ScanField(char kind, bool optional, int32_t dflt, size_t limit, long pos) {
  // Decodes one field by its kind letter, then settles the outcome in one place: a value marks the
  // field as given, an absent optional field takes the default, and an absent mandatory one is
  // error (07).
  IeeeField* f = NewField(kind);
  if (!f) return pos;
  Got got = Got::kMissing;
  long next = pos;
  long n = long(S.len);
  const uint8_t* b = S.buf.data();
  switch (kind) {
    case 'n': {
      uint32_t v = 0;
      next = DecodeNumber(pos, &v, &got);
      f->value = int32_t(v);
      break;
    }
    case 'l':
      if (pos < n && IsLetterByte(b[pos])) {
        f->value = 'A' + (b[pos] - 0xC1);
        got = Got::kValue;
        next = pos + 1;
      } else if (pos < n && b[pos] == 0x80) {
        got = Got::kOmitted;
        next = pos + 1;
        // An optional letter that is explicitly omitted reads as 0, so it can be told from one
        // that is simply not there, which keeps the template's default of -1.
        if (optional) dflt = 0;
      }
      break;
    case 'c':
      if (pos < n && IsLetterByte(b[pos])) {
        f->value = 'A' + (b[pos] - 0xC1);
        got = Got::kValue;
        next = pos + 1;
      } else if (pos < n && b[pos] >= 0x90 && b[pos] <= 0xBF) {
        f->value = b[pos];
        got = Got::kValue;
        next = pos + 1;
      }
      break;
    case 's':
      next = DecodeString(pos, limit, f, &got);
      break;
    case 'x':
      next = DecodeExpression(pos, &f->value, &got);
      break;
    case 'd':
      next = DecodeDate(pos, f, &got);
      break;
    case 'a':
      // Stores the offset of the remaining bytes, not a copy, and consumes them all. It succeeds
      // even when none are left; the check of LD compares the count afterwards.
      f->value = int32_t(pos);
      got = Got::kValue;
      next = n;
      break;
    default:
      return pos;
  }
  if (next < 0) return -1;
  if (got == Got::kValue) {
    f->given = true;
    return next;
  }
  // Omitted and missing are the same failure for a mandatory field.
  if (!optional) return Error(kIeeeErrMissing, S.arg);
  f->value = dflt;
  return next;
}

// The template of an attribute record, or null.
const AttributeRow* FindAttribute(int attribute) {
  for (const AttributeRow& a : kAttributes)
    if (a.attribute == attribute) return &a;
  return nullptr;
}

// Checks the record against the first template that fits, reporting by
// the last one.
long ScanAlternatives(std::initializer_list<const char*> templates, long pos) {
  size_t i = 0;
  for (const char* t : templates) {
    bool last = ++i == templates.size();
    int nfields = S.rec.nfields;
    // Earlier templates are tried silently, since their failure proves nothing about the record.
    // Only the last one may report, and a failed trial has its fields taken back by restoring
    // nfields.
    S.quiet = !last;
    long r = ieee_scan_fields(t, pos);
    S.quiet = false;
    if (r >= 0 || last) {
      if (r >= 0 && !last) {
        // Replay the template that fits so that its warnings are shown.
        S.rec.nfields = nfields;
        r = ieee_scan_fields(t, pos);
      }
      return r;
    }
    S.rec.nfields = nfields;
  }
  return -1;
}

int CheckAttribute(long pos) {
  IeeeRecord& r = S.rec;
  int selector = r.selector;
  if (selector == 'X') {
    r.number = 22;
    return ieee_scan_fields("2_n_[0n]_[n]_[0n]_e", pos) < 0 ? -1 : 0;
  }
  if (selector != 'N' && selector != 'I') return int(Error(kIeeeErrSelector, S.buf[1]));
  pos = ieee_scan_fields("n_n_n", pos);
  if (pos < 0) return -1;
  int attribute = r.field[2].value;
  const AttributeRow* row = FindAttribute(attribute);
  if (!row) return int(Error(kIeeeErrAttribute, attribute & 0xFF));
  r.number = row->number;
  // Attributes 8 and 19 have internal numbers of their own under selector I, replacing the 39 and
  // 45 of the table.
  if (selector == 'I' && attribute == 8) r.number = 19;
  if (selector == 'I' && attribute == 19) r.number = 18;
  if (ieee_scan_fields(row->tmpl, pos) < 0) return -1;
  // Field 3 is the first field after the three leading numbers, hence argument 5. For attribute 39
  // the values 0 to 2 pass and 3 draws a warning, but the record is still accepted.
  if (row->max_value >= 0 && r.nfields > 3 && (r.field[3].value < 0 || r.field[3].value > row->max_value))
    Warning(kIeeeWarnRange, 5);
  S.pending = selector == 'I' && row->asn != Asn::kNone ? Asn::kOptional : row->asn;
  S.pending_attr = attribute;
  S.pending_index = r.field[0].value;
  S.pending_start = r.start;
  return 0;
}

int CheckAssignment(long pos) {
  IeeeRecord& r = S.rec;
  for (const AssignRow& a : kAssignments) {
    if (a.letter != r.selector) continue;
    r.number = a.number;
    if (ieee_scan_fields(a.tmpl, pos) < 0) return -1;
    // The value is a part number of the file's directory, which runs from 0 to 7; 8 is refused
    // with (08).
    if (a.letter == 'W' && (r.field[0].value < 0 || r.field[0].value > 7))
      return int(Error(kIeeeErrRange, 2));
    return 0;
  }
  return int(Error(kIeeeErrSelector, r.size > 1 ? S.buf[1] : 0));
}

// Here the selector is the raw byte after the header, not a letter. A few numbers without a row
// are reported as unsupported (05), the remaining ones as invalid (04).
int CheckBlock(long pos) {
  IeeeRecord& r = S.rec;
  for (const BlockRow& b : kBlocks) {
    if (b.block != r.selector) continue;
    r.number = b.number;
    // The block size that the tool set's writers put before the fields: a
    // number where a name stands cannot be taken for its length.
    if (b.tmpl && std::strchr(b.tmpl, 's') && pos < long(S.len) && S.buf[pos] >= 0x81 &&
        S.buf[pos] <= 0x84) {
      uint32_t size;
      Got got;
      pos = DecodeNumber(pos, &size, &got);
      // The size was decoded only to step over it; its value is not used.
      if (pos < 0) return -1;
    }
    if (b.tmpl && ieee_scan_fields(b.tmpl, pos) < 0) return -1;
    return 0;
  }
  if (r.selector == 7 || r.selector == 8 || r.selector == 9 || (r.selector >= 12 && r.selector < 20))
    return int(Error(kIeeeErrBlockUnsupported, r.selector));
  return int(Error(kIeeeErrBlock, r.selector & 0xFF));
}

}  // namespace

const char* ieee_mnemonic(int header) {
  if (header < 0xE0 || header > 0xFA) return "??";
  return kMnemonics[header - 0xE0];
}

void ieee_reset_scanner(FILE* stream) {
  // Swapping with an empty vector gives the memory back, which clear() would not do. Record bytes
  // handed out earlier become invalid here.
  std::vector<uint8_t>().swap(S.buf);
  // The warning setting outlives a reset. Everything else returns to its initial state, raw mode
  // included, so a caller that wants raw mode must set it after the reset.
  bool shown = S.warnings_shown;
  S = Scanner{};
  S.warnings_shown = shown;
  S.stream = stream;
  // Counting starts at the stream's present position, because the stream is not rewound here. A
  // failed ftell counts as 0.
  if (stream) S.pos = uint32_t(std::max(0L, std::ftell(stream)));
}

// In raw mode ieee_read_record only cuts the record and returns 1. The caller can then have the
// buffered record checked by ieee_check_record.
void ieee_set_raw_mode(bool raw) { S.raw = raw; }

void ieee_set_warnings_shown(bool shown) { S.warnings_shown = shown; }

int ieee_seek(long offset) {
  // A byte held from the old position would otherwise be taken for the header of the first record
  // at the new one.
  S.held = -1;
  S.eof = false;
  S.read_error = false;
  // A part offset past the end of the file is a file cut short, though
  // the stream would seek there.
  if (!S.stream || offset < 0 || std::fseek(S.stream, 0, SEEK_END) != 0 ||
      offset > std::ftell(S.stream) || std::fseek(S.stream, offset, SEEK_SET) != 0)
    return 1;
  S.pos = uint32_t(offset);
  // The record read next does not follow the last one in the file, so it must not be held to that
  // one's ASN demand.
  S.pending = Asn::kNone;
  S.last_attr = -1;
  return 0;
}

long ieee_tell() { return long(S.pos) - (S.held >= 0 ? 1 : 0); }

// A held byte is the header of a record still to be read, so the end of the stream alone is not
// enough.
bool ieee_at_end() { return S.held < 0 && S.eof; }

const IeeeRecord& ieee_record() { return S.rec; }

// Returns 1 for a record without complaint, 0 for one with a warning, and -1 after an error or at
// the end of the file.
int ieee_read_record() {
  IeeeRecord& r = S.rec;
  S.last_header = r.header;
  r = IeeeRecord{};
  S.len = 0;
  S.overflow = false;
  int h = S.held >= 0 ? S.held : ReadByte();
  S.held = -1;
  // The header byte is already counted in pos whether it was held or just read, so its offset is
  // one less in both cases.
  r.start = S.pos ? S.pos - 1 : 0;
  if (h < 0) {
    r.start = S.pos;
    if (S.read_error) return int(Error(kIeeeErrRead));
    // The file ended while an ATN was still waiting for its ASN. The error is reported at that
    // ATN's offset, and pending is cleared first so that a further call simply returns -1.
    if (S.pending == Asn::kNeeded) {
      S.pending = Asn::kNone;
      r.start = S.pending_start;
      r.header = kRecAT;
      return int(Error(kIeeeErrNoAsn, S.pending_attr));
    }
    return -1;
  }
  r.header = uint8_t(h);
  Put(h);
  bool more = true;
  if (h == kRecLD || h == kRecLR || h == kRecLT) more = CutCountedItems(uint8_t(h));
  while (more) more = TakeByte(ReadByte());
  // Set only after the record is complete, because a growing buffer may move.
  r.bytes = S.buf.data();
  r.size = S.len;
  if (S.read_error) return int(Error(kIeeeErrRead));
  if (S.overflow) return int(Error(kIeeeErrBuffer));
  if (S.raw) return 1;
  return ieee_check_record();
}

// Works on the bytes in buf and starts by clearing the fields and codes. It finds the selector,
// settles the ASN demand of the previous record, decodes by the kind's template, and last checks
// that an ASN fits its group.
int ieee_check_record() {
  IeeeRecord& r = S.rec;
  r.nfields = 0;
  r.error = r.warning = 0;
  r.bytes = S.buf.data();
  r.size = S.len;
  int h = r.header;
  bool has_selector = h == kRecAS || h == kRecAT || h == kRecBB;
  if (has_selector && S.len > 1)
    r.selector = h == kRecBB ? S.buf[1] : IsLetterByte(S.buf[1]) ? 'A' + (S.buf[1] - 0xC1) : 0;
  long pos = has_selector ? 2 : 1;

  // The ASN that closes an attribute group.
  bool asn = h == kRecAS && r.selector == 'N';
  // Taken out and cleared at once, so a demand reaches no further than the next record.
  // CheckAttribute may then set a new one.
  Asn pending = S.pending;
  int last_attr = S.last_attr;
  S.pending = Asn::kNone;
  S.last_attr = -1;
  if (pending == Asn::kNeeded && !asn) {
    uint32_t start = r.start;
    uint8_t header = r.header;
    // The fault lies with the earlier ATN, so its offset and header are put in place for the
    // message and then restored. The present record is not decoded.
    r.start = S.pending_start;
    r.header = kRecAT;
    Error(kIeeeErrNoAsn, S.pending_attr);
    r.start = start;
    r.header = header;
    return -1;
  }

  S.arg = 2;
  int status = 0;
  switch (h) {
    case kRecAS:
      if (has_selector && S.len > 1 && !r.selector) {
        status = int(Error(kIeeeErrSelector, S.buf[1]));
        break;
      }
      if (S.len < 2) {
        status = int(Error(kIeeeErrMissing, 2));
        break;
      }
      status = CheckAssignment(pos);
      break;
    case kRecAD:
      r.number = 2;
      status = ieee_scan_fields("n_n_[l]_e", pos) < 0 ? -1 : 0;
      if (status == 0 && r.field[2].given && r.field[2].value != 'L' && r.field[2].value != 'M')
        status = int(Error(kIeeeErrValue, 4));
      break;
    case kRecLD: {
      r.number = 55;
      status = ieee_scan_fields("n_a_e", pos) < 0 ? -1 : 0;
      // Field 1 holds the offset of the data, so the record size minus it is the number of bytes
      // present. With a count of 4, three bytes are an error (07), while six give only a warning
      // about extra fields.
      long data = r.field[1].value;
      if (status == 0 && long(S.len) - data != long(r.field[0].value)) {
        if (long(S.len) - data < long(r.field[0].value))
          status = int(Error(kIeeeErrMissing, 3));
        else
          Warning(kIeeeWarnExtra);
      }
      break;
    }
    case kRecAT:
      if (S.len < 2) {
        status = int(Error(kIeeeErrMissing, 2));
        break;
      }
      status = CheckAttribute(pos);
      break;
    case kRecRE:
      r.number = 54;
      // A repeat needs data to repeat, so the record just before must be LD or LR.
      if (S.last_header != kRecLD && S.last_header != kRecLR) {
        status = int(Error(kIeeeErrRepeat));
        break;
      }
      status = ieee_scan_fields("x_e", pos) < 0 ? -1 : 0;
      break;
    case kRecBB:
      if (S.len < 2) {
        status = int(Error(kIeeeErrMissing, 2));
        break;
      }
      status = CheckBlock(pos);
      break;
    case kRecLT:
      r.number = 58;
      status = ScanAlternatives({"n_a_e", "l_n_e", "c_x_c_e"}, pos) < 0 ? -1 : 0;
      break;
    default: {
      const PlainRow* row = FindPlain(uint8_t(h));
      if (!row) {
        status = int(Error(kIeeeErrHeader));
        break;
      }
      r.number = row->number;
      if (row->tmpl && ieee_scan_fields(row->tmpl, pos) < 0) status = -1;
      break;
    }
  }
  if (status < 0) return -1;

  if (asn) {
    // When an ATN awaits or allows an ASN, the two must carry the same index. If the previous ATN
    // takes none, the ASN is refused with (11); with no ATN before it at all, it passes.
    if (pending != Asn::kNone) {
      if (r.field[0].value != S.pending_index) return int(Error(kIeeeErrIndex));
    } else if (last_attr >= 0) {
      return int(Error(kIeeeErrExtraAsn, last_attr));
    }
  }
  if (h == kRecAT && (r.selector == 'N' || r.selector == 'I')) S.last_attr = r.field[2].value;
  return r.warning ? 0 : 1;
}

// Walks the template token by token: a plain number sets the argument number for diagnostics,
// brackets make a field optional, and the letter is the kind given to ScanField. In "5_n_[0n]_e"
// counting starts at 5, one number is required, a second defaults to 0, and e checks that nothing
// is left.
long ieee_scan_fields(const char* tmpl, long pos, size_t limit) {
  const char* p = tmpl;
  while (*p) {
    while (*p == '_' || *p == ' ') ++p;
    if (!*p) break;
    const char* q = p;
    while (*q && *q != '_' && *q != ' ') ++q;
    std::string token(p, q);
    p = q;
    if (std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      S.arg = std::atoi(token.c_str());
      continue;
    }
    size_t i = 0;
    bool optional = false;
    int32_t dflt = -1;
    if (token[i] == '[') {
      optional = true;
      ++i;
      // A 0 after the bracket is the default value, otherwise -1, except before s, where digits
      // are a string limit.
      if (i + 1 < token.size() && token[i] == '0' && token[i + 1] != 's') {
        dflt = 0;
        ++i;
      }
    }
    size_t field_limit = kIeeeStringMax;
    if (i < token.size() && token[i] == '*') {
      field_limit = limit;
      ++i;
    } else if (i < token.size() && token[i] >= '0' && token[i] <= '9') {
      field_limit = size_t(std::atoi(token.c_str() + i));
      while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
    }
    char kind = i < token.size() ? token[i] : 0;
    if (kind == 'e') {
      // The e consumes nothing. Bytes left over are only a warning, so the record is still
      // accepted.
      if (pos < long(S.len)) Warning(kIeeeWarnExtra);
      ++S.arg;
      continue;
    }
    pos = ScanField(kind, optional, dflt, field_limit, pos);
    if (pos < 0) return -1;
    ++S.arg;
  }
  return pos;
}

void ieee_dump_record(char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  const IeeeRecord& r = S.rec;
  std::string out = ieee_mnemonic(r.header);
  if (r.header == kRecBB && r.selector >= 0) out += std::to_string(r.selector);
  if ((r.header == kRecAS || r.header == kRecAT) && r.selector > 0) out += char(r.selector);
  char item[64];
  for (int i = 0; i < r.nfields; ++i) {
    const IeeeField& f = r.field[i];
    out += ' ';
    // Fields that were not given show as a dash, so their defaults are not mistaken for values in
    // the file.
    if (!f.given && f.kind != 'a') {
      out += '-';
      continue;
    }
    switch (f.kind) {
      case 's': out += '"' + f.text + '"'; break;
      case 'd': out += f.text; break;
      case 'l': out += char(f.value); break;
      case 'c':
        if (f.value < 0x80) {
          out += char(f.value);
        } else {
          std::snprintf(item, sizeof item, "0x%02X", unsigned(f.value));
          out += item;
        }
        break;
      case 'a':
        std::snprintf(item, sizeof item, "<%ld bytes>", long(r.size) - long(f.value));
        out += item;
        break;
      default:
        std::snprintf(item, sizeof item, "0x%lX", static_cast<unsigned long>(uint32_t(f.value)));
        out += item;
        break;
    }
  }
  if (r.error) {
    out += " [";
    // A refused record also shows its first bytes, at most 16, with dots when there are more.
    size_t shown = std::min<size_t>(r.size, 16);
    for (size_t i = 0; i < shown; ++i) {
      std::snprintf(item, sizeof item, i ? " %02X" : "%02X", r.bytes[i]);
      out += item;
    }
    if (r.size > shown) out += " ...";
    out += ']';
  }
  // Strings come straight from the file, so control and non-ASCII bytes are replaced by dots
  // before the text reaches the caller's buffer, where it is cut to size.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '.';
  std::snprintf(buffer, size, "%s", out.c_str());
}
