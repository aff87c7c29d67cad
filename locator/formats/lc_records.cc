// The record buffer and the write step of the text formats.
#include "locator/formats/lc_records.h"

#include "locator/formats/lc_format.h"
#include "locator/lc_gram.h"

void LcRecordRun::start(size_t record_size, uint64_t boundary, Flush flush) {
  // A size of 0 counts as 1, which gives each byte a record of its own.
  size_ = record_size ? record_size : 1;
  boundary_ = boundary;
  flush_ = flush;
  buffer_.clear();
  buffer_.reserve(size_);
  first_ = next_ = 0;
}

void LcRecordRun::flush() {
  if (!buffer_.empty()) flush_(first_, buffer_.data(), buffer_.size());
  buffer_.clear();
}

void LcRecordRun::append(uint64_t address, const uint8_t* bytes, size_t count) {
  if (!buffer_.empty() && address != next_) flush();
  for (size_t i = 0; i < count; ++i) {
    // Taken anew after a flush within the loop, so each record carries its own address.
    if (buffer_.empty()) first_ = address;
    buffer_.push_back(bytes[i]);
    next_ = ++address;
    // The address already points past the byte: storing the one at 0xFFFF gives 0x10000, and the
    // run ends there.
    if (buffer_.size() >= size_ || (boundary_ && address % boundary_ == 0)) flush();
  }
}

void lc_text_write(LcRecordRun& run, size_t length, const uint8_t* bytes, int section, int raw) {
  std::vector<uint8_t> item(bytes, bytes + length);
  if (!raw && lc_target.order == 'L') lc_order_item(item.data(), item.size());
  uint64_t address = 0;
  lc_section_address(section, &address);
  uint64_t mau_bytes = lc_target.mau_bits > 8 ? static_cast<uint64_t>(lc_target.mau_bits) / 8 : 1;
  // Section addresses count MAUs: with 16-bit MAUs, 0x100 becomes byte address 0x200.
  run.append(address * mau_bytes, item.data(), item.size());
}
