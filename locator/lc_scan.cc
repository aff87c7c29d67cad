// The scanner of relocatable IEEE-695 objects.
#include "locator/lc_scan.h"

#include <cstring>

#include "locator/lc_err.h"
#include "locator/lc_job.h"

// Turns the bytes of lc.object_stream into tokens for the grammar and leaves a token's value in
// lc_token, where the next valued token overwrites it. object_raw_atom and object_read_bytes take
// bytes from the same stream position, so the grammar can change between the three ways of
// reading. At a module end the lexer may seek back to the data part and carry on, which feeds the
// same records to the grammar once per process. Bad bytes and early ends are reported with F
// messages, which end the run.
LcTokenValue lc_token;
int lc_process_counter = 0;
bool lc_process_switch_pending = false;
long lc_data_offset = -1;
long lc_token_offset = 0;

namespace {

int one_process() { return 1; }
void no_switch() {}

// Raw lookahead: the rewritten length code, then the value bytes.
uint8_t raw_buffer[9];
int raw_count = 0;
int raw_position = -1;

FILE* in() { return lc.object_stream; }

int read_byte() {
  int c = std::getc(in());
  // A plain end of file goes back to the caller, who knows whether it is allowed there. A read
  // error ends the run, after a check whether an abort caused it.
  if (c == EOF && std::ferror(in())) {
    lc_check_abort();
    report(lcm::F413);
  }
  return c;
}

[[noreturn]] void bad_byte(int index) {
  report(index, static_cast<unsigned long>(object_offset()));
  throw LcExit{lc.exit_code};  // not reached: F messages end the run
}

// n value bytes, right-aligned.
void read_value(I3E_NUM& num, int n, uint8_t code) {
  std::memset(&num, 0, sizeof num);
  num.code = code;
  for (int i = 0; i < n; ++i) {
    int c = read_byte();
    if (c == EOF) report(lcm::F413);
    // The bytes 12 34 land in v[6] and v[7] with zeros before them. The callers pass at most 8 for
    // n, which keeps the index in range.
    num.v[8 - n + i] = static_cast<uint8_t>(c);
  }
}

struct RecordCode {
  uint8_t byte;
  int token;
};
constexpr RecordCode kRecords[] = {
    {0xE0, T_MB}, {0xE1, T_ME}, {0xE2, T_AS}, {0xE3, T_IR}, {0xE4, T_LR}, {0xE5, T_SB},
    {0xE6, T_ST}, {0xE7, T_SA}, {0xE8, T_NI}, {0xE9, T_NX}, {0xEA, T_CO}, {0xEB, T_DT},
    {0xEC, T_AD}, {0xED, T_LD}, {0xEE, T_REC_EE}, {0xEF, T_REC_EF}, {0xF0, T_NN},
    {0xF1, T_AT}, {0xF2, T_TY}, {0xF4, T_WX}, {0xF6, T_REC_F6}, {0xF7, T_RE},
    {0xF9, T_BE}, {0xFB, T_REC_FB},
};

int block_token(int type) {
  switch (type) {
    case 0: return T_BB0;
    case 1: return T_BB1;
    case 2: return T_BB2;
    case 3: return T_BB3;
    case 4: return T_BB4;
    case 5: return T_BB5;
    case 6: return T_BB6;
    case 10: return T_BB10;
    case 11: return T_BB11;
    default: return T_BE;
  }
}

// A module end waits until every process of the load module was served.
bool serve_next_process() {
  // With three processes the first two module ends raise the counter to 1 and 2 and seek back; the
  // third raises it to 3 and lets T_ME through. One process means no second reading.
  ++lc_process_counter;
  if (lc_process_counter >= lc_scan_hooks.process_count()) return false;
  if (std::fseek(in(), lc_data_offset, SEEK_SET) != 0) report(lcm::F413);
  // The grammar switches once the record before the module end is done:
  // its last action comes after this token was scanned.
  lc_process_switch_pending = true;
  return true;
}

}  // namespace

LcScanHooks lc_scan_hooks = {one_process, no_switch};

long object_offset() { return std::ftell(in()); }

void lc_scan_reset() {
  raw_position = -1;
  raw_count = 0;
}

int object_lexer() {
  for (;;) {
    lc_check_abort();
    // Taken before the first byte is read, and again after a seek back, so it points at the start
    // of the token that is returned.
    lc_token_offset = object_offset();
    int c = read_byte();
    if (c == EOF) return T_END;
    if (c < 0x80) {
      std::memset(&lc_token.num, 0, sizeof lc_token.num);
      lc_token.num.code = I3E_NUM_SHORT;
      lc_token.num.v[7] = static_cast<uint8_t>(c);
      return T_NUMBER;
    }
    if (c == 0x80) {
      std::memset(&lc_token.num, 0, sizeof lc_token.num);
      lc_token.num.code = 0x80;
      return T_OMITTED;
    }
    // The low four bits give the number of value bytes: 82 01 00 is the number 256.
    if (c <= 0x88) {
      read_value(lc_token.num, c & 0x0F, static_cast<uint8_t>(c));
      return T_NUMBER;
    }
    if (c <= 0x8F) bad_byte(lcm::F404);
    // These two codes bring a number of one or two bytes. The code is rewritten to 0x81 or 0x82,
    // so users of the token see the ordinary form.
    if (c == 0xDE || c == 0xDF) {
      int n = c == 0xDE ? 1 : 2;
      read_value(lc_token.num, n, static_cast<uint8_t>(0x80 + n));
      return T_NUMBER;
    }
    if (c >= 0xC1 && c <= 0xDA) {
      lc_token.byte = c;
      return T_LETTER;
    }
    if (c == 0xC0 || (c >= 0xDB && c <= 0xDD)) bad_byte(lcm::F406);
    // 0x95..0x9D are no operator of the format: refused like unknown values.
    if (c >= 0x95 && c <= 0x9D) bad_byte(lcm::F406);
    if (c >= 0x90 && c <= 0xB9) {
      lc_token.byte = c;
      return T_OP;
    }
    // Depends on the bracket tokens standing in byte order in LcToken: 0xBC is two past 0xBA and
    // gives T_LBRACE.
    if (c >= 0xBA && c <= 0xBF) return T_LBRACKET + (c - 0xBA);
    if (c == 0xF8) {
      int type = read_byte();
      if (type == EOF) report(lcm::F413);
      return block_token(type);
    }
    // Has to be tested before the search of kRecords, which also lists 0xE1 and would return T_ME
    // without the further readings.
    if (c == 0xE1) {
      // Before the data part is entered the grammar serves the processes.
      if (lc_data_offset >= 0 && serve_next_process()) continue;
      return T_ME;
    }
    for (const RecordCode& r : kRecords)
      if (r.byte == c) return r.token;
    bad_byte(lcm::F402);  // 0xF3, 0xF5, 0xFA, 0xFC..0xFF
  }
}

// Hands a number out in its shortest form, one byte per call. The bytes 84 00 00 01 2C come out as
// 82, 01 and 2C; 82 00 05 comes out as 05 alone, and a number of zero bytes as 0.
int object_raw_atom() {
  if (raw_position >= 0) {
    int b = raw_buffer[raw_position++];
    if (raw_position > raw_count) raw_position = -1;
    return b;
  }
  int c = read_byte();
  if (c == EOF) return -1;
  if (c < 0x80 || (c >= 0x90 && c <= 0xBF) || c == 0xCE || c == 0xD4) return c;
  if (c == 0x80) return 0x80;
  if (c <= 0x88) {
    int n = c & 0x0F;
    uint8_t bytes[8];
    for (int i = 0; i < n; ++i) {
      int b = read_byte();
      if (b == EOF) report(lcm::F413);
      bytes[i] = static_cast<uint8_t>(b);
    }
    int first = 0;
    while (first < n && bytes[first] == 0) ++first;
    int significant = n - first;
    if (significant == 0) return 0;
    // A value of 0x80 or more keeps its length code, since the bare byte would look like a code
    // itself.
    if (significant == 1 && bytes[first] < 0x80) return bytes[first];
    raw_buffer[0] = static_cast<uint8_t>(0x80 + significant);
    std::memcpy(raw_buffer + 1, bytes + first, static_cast<size_t>(significant));
    raw_count = significant;
    raw_position = 1;
    return raw_buffer[0];
  }
  if (c <= 0x8F) bad_byte(lcm::F404);
  // The byte goes back to the stream, so object_lexer can read it as the start of the next token.
  std::ungetc(c, in());
  return -1;
}

std::string object_read_bytes(uint64_t length) {
  std::string bytes;
  // Read in pieces: a length from the file is no promise of data.
  char piece[4096];
  while (length > 0) {
    size_t want = length < sizeof piece ? static_cast<size_t>(length) : sizeof piece;
    // A short read is kept and the loop asks for the rest; 10000 bytes are requested as 4096, 4096
    // and 1808. A read that yields nothing is the failure.
    size_t got = std::fread(piece, 1, want, in());
    if (got == 0) {
      lc_check_abort();
      report(lcm::F413);
    }
    bytes.append(piece, got);
    length -= got;
  }
  return bytes;
}

void object_malformed() {
  report(lcm::F412, static_cast<unsigned long>(in() ? object_offset() : 0));
  throw LcExit{lc.exit_code};  // not reached: F messages end the run
}

void object_syntax_error(const char*) {
  report(lcm::F413);
  throw LcExit{lc.exit_code};
}

const char* lc_token_name(int token) {
  static constexpr const char* kNames[] = {
      "NUMBER", "OMITTED", "LETTER", "OP", "[", "]", "{", "}", "(", ")", "MB", "ME", "AS",
      "IR", "LR", "SB", "ST", "SA", "NI", "NX", "CO", "DT", "AD", "LD", "REC_EE", "REC_EF",
      "NN", "AT", "TY", "WX", "REC_F6", "RE", "REC_FB", "BB0", "BB1", "BB2", "BB3", "BB4",
      "BB5", "BB6", "BB10", "BB11", "BE"};
  if (token == T_END) return "END";
  if (token < T_NUMBER || token > T_BE) return "?";
  // The names stand in the order of LcToken; a token added there needs its name at the same place
  // here.
  return kNames[token - T_NUMBER];
}
