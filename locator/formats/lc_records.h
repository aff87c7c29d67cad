// The record buffer of the text formats (Intel hex, Motorola S): bytes at
// consecutive addresses gather until the record size is reached, the
// addresses break, or a boundary (a multiple of `boundary` when non-zero)
// is reached; each run then goes to the flush function as one record. Also
// the write step both formats share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class LcRecordRun {
 public:
  using Flush = void (*)(uint64_t address, const uint8_t* bytes, size_t count);

  void start(size_t record_size, uint64_t boundary, Flush flush);
  void append(uint64_t address, const uint8_t* bytes, size_t count);
  // Writes what the buffer holds, if anything.
  void flush();

 private:
  std::vector<uint8_t> buffer_;
  size_t size_ = 32;
  uint64_t boundary_ = 0;
  uint64_t first_ = 0;  // address of the buffer's first byte
  uint64_t next_ = 0;   // the address the next byte must have to join
  Flush flush_ = nullptr;
};

// The write step of a text format: the item's bytes (reordered when the
// objects are least significant first) at the section's current address,
// in bytes.
void lc_text_write(LcRecordRun& run, size_t length, const uint8_t* bytes, int section, int raw);
