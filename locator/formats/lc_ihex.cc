// Output format 3: the located image as Intel hexadecimal records. No data
// record crosses a 64 KB boundary, so that the extended linear address
// record (type 04) always comes before the first byte above it.
#include <cstdio>
#include <string>

#include "locator/formats/lc_format.h"
#include "locator/formats/lc_records.h"
#include "locator/lc_expr.h"
#include "locator/lc_job.h"

namespace {

// A record's count is one byte.
constexpr int kMaxRecord = 255;

LcRecordRun run;
uint32_t upper = 0;  // bits 31-16 of the last extended linear address

// Writes one line: count, address, type, data and checksum, each byte as two hex digits.
void record(int type, uint16_t address, const uint8_t* data, size_t count) {
  std::string line = ":";
  // The checksum covers the count, both address bytes and the type as well; the loop below adds
  // the data.
  unsigned sum = static_cast<unsigned>(count) + (address >> 8) + (address & 0xFF) + type;
  char hex[3];
  auto put = [&](unsigned byte) {
    std::snprintf(hex, sizeof hex, "%02X", byte & 0xFF);
    line += hex;
  };
  put(static_cast<unsigned>(count));
  put(address >> 8);
  put(address);
  put(static_cast<unsigned>(type));
  for (size_t i = 0; i < count; ++i) {
    put(data[i]);
    sum += data[i];
  }
  // The two's complement of the sum: 04 00 00 05 00 00 01 00 adds up to 0A, which gives F6. For a
  // sum of 0 the value is 0x100, and put cuts it to 00.
  put(0x100 - (sum & 0xFF));
  line += '\n';
  std::fputs(line.c_str(), lc.output_stream);
}

void data_record(uint64_t address, const uint8_t* bytes, size_t count) {
  uint32_t high = static_cast<uint32_t>(address >> 16) & 0xFFFF;
  // Any change counts, so data that returns below 64 KB gets a new type 04 record with 0000.
  if (high != upper) {
    const uint8_t field[2] = {static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(high)};
    record(0x04, 0, field, 2);
    upper = high;
  }
  record(0x00, static_cast<uint16_t>(address), bytes, count);
}

void ihex_setup(const char* sub) {
  lc_format_state.buffer_size = lc_buffer_option(sub, lc_format_ihex.name, 32, 0);
}

const char* text_mode() { return "w"; }

void ihex_begin() {
  // A size that is not positive falls back to 32; one above 255, such as b300, is cut to 255.
  int size = lc_format_state.buffer_size > 0 ? lc_format_state.buffer_size : 32;
  run.start(static_cast<size_t>(size < kMaxRecord ? size : kMaxRecord), 0x10000, data_record);
  // Readers start from an upper half of 0, so data below 64 KB needs no type 04 record.
  upper = 0;
}

void no_step() {}

void ihex_write(size_t length, const uint8_t* bytes, int section, int raw) {
  lc_text_write(run, length, bytes, section, raw);
}

void ihex_end() {
  // The buffered bytes must go out before the start and end records.
  run.flush();
  uint64_t start = 0;
  // A start label that does not fold to a number gives no type 05 record.
  if (lc_fold_value(lc_format_start, &start)) {
    const uint8_t field[4] = {static_cast<uint8_t>(start >> 24), static_cast<uint8_t>(start >> 16),
                              static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start)};
    record(0x05, 0, field, 4);
  }
  record(0x01, 0, nullptr, 0);
  lc_check_stream(lc.output_stream, lc.output_name);
}

}  // namespace

const LcFormat lc_format_ihex = {"Intel hex", ihex_setup, text_mode, ihex_begin, no_step,
                                 ihex_write, ihex_end, "a.hex"};
