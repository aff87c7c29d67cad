// Output format 2: the located image as Motorola S records. The record
// types follow the address width of the objects (S1/S9, S2/S8, S3/S7); a
// record whose address does not fit its type is written in the next type
// that holds it, never with a cut address.
#include <cstdio>
#include <cstring>
#include <string>

#include "locator/formats/lc_format.h"
#include "locator/formats/lc_records.h"
#include "locator/lc_expr.h"
#include "locator/lc_gram.h"
#include "locator/lc_job.h"

namespace {

// The count (data, address and checksum) is one byte: 250 data bytes
// still fit a record with a 4-byte address.
constexpr int kMaxRecord = 250;

LcRecordRun run;
int data_type = 1;  // 1, 2 or 3; the end record is 10 - data_type

int address_bytes(int type) { return type == 0 || type == 1 || type == 9 ? 2 : type == 2 || type == 8 ? 3 : 4; }

void record(int type, uint64_t address, const uint8_t* data, size_t count) {
  int width = address_bytes(type);
  std::string line = "S" + std::to_string(type);
  char hex[3];
  unsigned sum = 0;
  auto put = [&](unsigned byte) {
    std::snprintf(hex, sizeof hex, "%02X", byte & 0xFF);
    line += hex;
    sum += byte & 0xFF;
  };
  put(static_cast<unsigned>(count + static_cast<size_t>(width) + 1));
  for (int i = width - 1; i >= 0; --i) put(static_cast<unsigned>(address >> (8 * i)));
  for (size_t i = 0; i < count; ++i) put(data[i]);
  std::snprintf(hex, sizeof hex, "%02X", ~sum & 0xFF);
  line += hex;
  line += '\n';
  std::fputs(line.c_str(), lc.output_stream);
}

// The chosen data type, or a wider one when an address up to `last` needs
// it: a record's last byte must be addressable in its type too.
int data_type_for(uint64_t last) {
  int type = data_type;
  if (type == 1 && last > 0xFFFF) type = 2;
  if (type == 2 && last > 0xFFFFFF) type = 3;
  return type;
}

void data_record(uint64_t address, const uint8_t* bytes, size_t count) {
  record(data_type_for(address + (count ? count - 1 : 0)), address, bytes, count);
}

void srec_setup(const char* sub) {
  lc_format_state.buffer_size = lc_buffer_option(sub, lc_format_srec.name, 32, 0);
}

const char* text_mode() { return "w"; }

void srec_begin() {
  int size = lc_format_state.buffer_size > 0 ? lc_format_state.buffer_size : 32;
  run.start(static_cast<size_t>(size < kMaxRecord ? size : kMaxRecord), 0, data_record);
  int maus = lc_target.address_maus;
  data_type = maus == 1 || maus == 2 ? 1 : maus == 3 ? 2 : 3;
  static const char header[] = "MCS251 locator";
  record(0, 0, reinterpret_cast<const uint8_t*>(header), std::strlen(header));
}

void no_step() {}

void srec_write(size_t length, const uint8_t* bytes, int section, int raw) {
  lc_text_write(run, length, bytes, section, raw);
}

void srec_end() {
  run.flush();
  uint64_t start = 0;
  if (!lc_fold_value(lc_format_start, &start)) start = 0;
  record(10 - data_type_for(start), start, nullptr, 0);
  lc_check_stream(lc.output_stream, lc.output_name);
}

}  // namespace

const LcFormat lc_format_srec = {"Motorola S records", srec_setup, text_mode, srec_begin, no_step,
                                 srec_write, srec_end, "a.sre"};
