// The record scanner of the debugger's IEEE-695 reader: cuts the open
// absolute file into records, gives each its internal record number,
// checks its fields against the record's syntax template, decodes them
// and reports every fault as a numbered diagnostic ("(07) 01A4 AT: ...").
// A bad file never ends the debugger: the scanner refuses the record and
// the reader gives up its pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// One decoded field of the current record.
struct IeeeField {
  char kind = 0;       // the template letter: n l c s x d a
  bool given = false;  // false: an optional field left out, value its default
  int32_t value = 0;   // n, l (the letter), c, x (folded value), a (offset in the record)
  std::string text;    // s (the string), d (the date as text)
  uint8_t date[8] = {};  // d: year (2 bytes, high first), month, day, hour, minute, second
};

constexpr int kIeeeMaxFields = 16;
constexpr size_t kIeeeStringMax = 255;  // room of a string field, its NUL included

// Error codes 1-18 and warning codes 1-3 of the diagnostics.
enum : int {
  kIeeeErrHeader = 1, kIeeeErrAttribute = 2, kIeeeErrSelector = 3, kIeeeErrBlock = 4,
  kIeeeErrBlockUnsupported = 5, kIeeeErrStringLong = 6, kIeeeErrMissing = 7,
  kIeeeErrRange = 8, kIeeeErrIndex = 9, kIeeeErrNoAsn = 10, kIeeeErrExtraAsn = 11,
  kIeeeErrValue = 12, kIeeeErrRepeat = 13, kIeeeErrNumber = 14, kIeeeErrString = 15,
  kIeeeErrExpr = 16, kIeeeErrBuffer = 17, kIeeeErrRead = 18,
  kIeeeWarnExtra = 1, kIeeeWarnRange = 2, kIeeeWarnTruncated = 3,
};

// Record headers.
enum : uint8_t {
  kRecMB = 0xE0, kRecME = 0xE1, kRecAS = 0xE2, kRecIR = 0xE3, kRecLR = 0xE4, kRecSB = 0xE5,
  kRecST = 0xE6, kRecSA = 0xE7, kRecNI = 0xE8, kRecNX = 0xE9, kRecAD = 0xEC, kRecLD = 0xED,
  kRecNN = 0xF0, kRecAT = 0xF1, kRecTY = 0xF2, kRecWX = 0xF4, kRecRE = 0xF7, kRecBB = 0xF8,
  kRecBE = 0xF9, kRecLT = 0xFA,
};

// The letter bytes of variables and selectors: 0xC0 | (letter & 0x1F).
constexpr uint8_t IeeeLetter(char c) { return uint8_t(0xC0 | (c & 0x1F)); }

struct IeeeRecord {
  uint8_t header = 0;     // 0xE0..0xFA
  int selector = -1;      // AS and AT: the letter ('W', 'N', ...); BB: the block number
  int number = 0;         // the internal record number (0: none)
  uint32_t start = 0;     // file offset of the header byte
  int nfields = 0;
  IeeeField field[kIeeeMaxFields];
  const uint8_t* bytes = nullptr;  // the whole record, header first; valid until the next read
  size_t size = 0;
  int error = 0, warning = 0;
};

// Drops the buffer state and the held-back byte and reads from stream
// (null: nothing) from its current position on. Called at every load.
void ieee_reset_scanner(FILE* stream);
// Reads, numbers and checks the next record: 1 sound, 0 usable with a
// warning, -1 refused (the diagnostic printed) or at the end of the file
// (error 0). In raw mode the record is only cut and the result is 1.
int ieee_read_record();
void ieee_set_raw_mode(bool raw);
// Whether warnings are printed (a second pass over the same records keeps
// them to itself); they are still counted in the record.
void ieee_set_warnings_shown(bool shown);
// Positions the reader at an offset and drops the held-back byte; nonzero
// on failure, also for an offset past the end of the file.
int ieee_seek(long offset);
// The reader's position: the offset of the next record's header byte.
long ieee_tell();
// The current record.
const IeeeRecord& ieee_record();
// True once the reader met the end of the file.
bool ieee_at_end();

// The two-letter name of a header byte ("XX" for codes without one, "??"
// outside 0xE0-0xFA).
const char* ieee_mnemonic(int header);
// A printable form of the current record: mnemonic and fields.
void ieee_dump_record(char* buffer, size_t size);

// The check of the current record's bytes (done by ieee_read_record).
int ieee_check_record();
// Applies a template to the record's bytes from offset pos on, appending
// the fields it decodes; returns the offset after them, or -1 after a
// diagnostic. limit gives the room of "*s" fields.
long ieee_scan_fields(const char* tmpl, long pos, size_t limit = kIeeeStringMax);
